#include "cli/CliTables.h"

#include "dat/FormatFiles.h"
#include "strings/ListFill.h"
#include "util/Error.h"
#include "util/FileIo.h"

namespace ostrel::cli {

Formats LoadFormats(const std::string& programDir) {
    Formats formats;
    for (int k = 0; k < DatKindCount; ++k) formats.lines[k] = LoadFormatFile(formats.tables[k], k, programDir);
    return formats;
}

int KindOfSize(const Formats& formats, uint64_t size) {
    for (int k = 0; k < DatKindCount; ++k)
        if (formats.tables[k].FileSize() == size) return k;
    return -1;
}

int LoadDat(Formats& formats, const std::string& path) {
    if (!FileExists(path)) throw Error("Target file does not exist!");
    Bytes bytes;
    try {
        bytes = ReadWholeFile(path);
    } catch (const Error&) {
        throw Error("\"" + path + "\" cannot be opened.");
    }
    int kind = KindOfSize(formats, bytes.size());
    if (kind < 0) throw Error(InvalidDatMessage(path, bytes.size(), formats.tables));
    formats.tables[kind].Decode(bytes);
    return kind;
}

Lines EntryList(const std::string& programDir, int kind) {
    std::string path = ListFilePath(programDir, DatFileName(kind));
    if (!FileExists(path)) return {};
    return LoadLines(path);
}

}  // namespace ostrel::cli
