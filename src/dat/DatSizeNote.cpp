// Saying which sizes the tables take, for a file whose size fits none: real mods ship tables
// extended beyond the game's own, and a modder needs to see that this is the reason.
#include <string>

#include "dat/FileData.h"
#include "dat/Kinds.h"
#include "util/Paths.h"
#include "util/Text.h"

namespace ostrel {

namespace {

std::string TableWithArticle(int kind) {
    std::string name = DatFileName(kind);
    // "an images table", "an upgrades table", but "a units table".
    bool vowelSound = (!name.empty() && std::string("aeio").find(name[0]) != std::string::npos) || name.rfind("up", 0) == 0;
    return (vowelSound ? "an " : "a ") + name + " table";
}

}  // namespace

std::string DatSizeNote(const std::string& fileName, uint64_t size, const FileData& table) {
    return fileName + " is " + std::to_string(size) + " bytes; " + TableWithArticle(table.Kind()) + " is " +
           std::to_string(table.FileSize()) + " bytes.";
}

std::string DatSizeNote(const std::string& path, uint64_t size, std::span<const FileData> tables) {
    std::string name = FileNameOf(path);
    for (const FileData& table : tables)
        if (table.FormatLoaded() && EqualsNoCase(name, DatFileName(table.Kind()) + ".dat"))
            return DatSizeNote(name, size, table);
    std::string sizes;
    for (const FileData& table : tables) {
        if (!table.FormatLoaded()) continue;
        if (!sizes.empty()) sizes += ", ";
        sizes += DatFileName(table.Kind()) + " " + std::to_string(table.FileSize());
    }
    return name + " is " + std::to_string(size) + " bytes; the tables are " + sizes + " bytes.";
}

std::string InvalidDatMessage(const std::string& path, uint64_t size, std::span<const FileData> tables) {
    return InvalidDatMessage(path) + "\n" + DatSizeNote(path, size, tables);
}

}  // namespace ostrel
