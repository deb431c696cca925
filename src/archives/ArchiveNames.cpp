#include "archives/ArchiveNames.h"

#include "dat/Kinds.h"

namespace ostrel {

std::string TblInternalName(int tblKind) {
    return (tblKind == TblStatTxt ? "rez\\" : "arr\\") + TblFileName(tblKind) + ".tbl";
}

std::string DatInternalName(int kind) { return "arr\\" + DatFileName(kind) + ".dat"; }

std::optional<std::string> ExportInternalName(const std::string& name) {
    // Names handed over may be Windows paths: either separator ends a folder here.
    size_t separator = name.find_last_of("\\/");
    std::string file = separator == std::string::npos ? name : name.substr(separator + 1);
    auto has = [&file](const char* part) { return file.find(part) != std::string::npos; };
    if (has(".dat")) return "arr\\" + file;
    if (has(".tbl")) return (has("txt") ? "rez\\" : "arr\\") + file;
    if (has("cmdicons")) return std::string(IconsInternalName);
    return std::nullopt;
}

}  // namespace ostrel
