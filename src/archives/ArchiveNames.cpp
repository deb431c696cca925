#include "archives/ArchiveNames.h"

#include "dat/Kinds.h"
#include "util/Paths.h"

namespace ostrel {

std::string TblInternalName(int tblKind) {
    return (tblKind == TblStatTxt ? "rez\\" : "arr\\") + TblFileName(tblKind) + ".tbl";
}

std::string DatInternalName(int kind) { return "arr\\" + DatFileName(kind) + ".dat"; }

std::optional<std::string> ExportInternalName(const std::string& name) {
    std::string file = FileNameOf(name);
    auto has = [&file](const char* part) { return file.find(part) != std::string::npos; };
    if (has(".dat")) return "arr\\" + file;
    if (has(".tbl")) return (has("txt") ? "rez\\" : "arr\\") + file;
    if (has("cmdicons")) return std::string(IconsInternalName);
    return std::nullopt;
}

}  // namespace ostrel
