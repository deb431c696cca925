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
    if (has(".tbl")) {
        // The game keeps the string tables of the image, portrait, sound and map tables beside them
        // in arr\, and every other one (stat_txt.tbl, network.tbl, gluAll.tbl, ...) in rez\.
        bool beside = false;
        for (int k = 0; k < TblKindCount; ++k) beside = beside || (k != TblStatTxt && has(TblFileName(k).c_str()));
        return (beside && !has("txt") ? "arr\\" : "rez\\") + file;
    }
    if (has("cmdicons")) return std::string(IconsInternalName);
    return std::nullopt;
}

}  // namespace ostrel
