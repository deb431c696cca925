/*
 * Probes an archive for the files an import takes, and tells which editor pages depend on the
 * string tables and on the command icons. ProbeImport and ImportedNames walk the same order:
 * string tables by kind, then the icons, then the DAT kinds from the last down to the first.
 */
#include "archives/Import.h"

#include <algorithm>

#include "archives/ArchiveNames.h"
#include "util/Text.h"

namespace ostrel {

bool ImportProbe::AnyDat() const { return std::find(Dat.begin(), Dat.end(), true) != Dat.end(); }

int ImportProbe::Divisor() const {
    // DAT kinds count whether they were found or not: 3 tables and the icons found give 3 + 1 +
    // DatKindCount.
    return static_cast<int>(std::count(Tbl.begin(), Tbl.end(), true)) + (Icons ? 1 : 0) + DatKindCount;
}

ImportProbe ProbeImport(const MpqArchive& archive) {
    ImportProbe probe;
    for (int k = 0; k < TblKindCount; ++k) probe.Tbl[static_cast<size_t>(k)] = archive.HasFile(TblInternalName(k));
    probe.Icons = archive.HasFile(IconsInternalName);
    for (int kind = DatKindCount - 1; kind >= 0; --kind)
        probe.Dat[static_cast<size_t>(kind)] = archive.HasFile(DatInternalName(kind));
    return probe;
}

const std::vector<std::pair<std::string, std::string>>& ImportedNames() {
    // Built once, on the first call; every later call returns the same list.
    static const std::vector<std::pair<std::string, std::string>> names = [] {
        std::vector<std::pair<std::string, std::string>> list;
        for (int k = 0; k < TblKindCount; ++k) list.emplace_back(TblInternalName(k), TblFileName(k) + ".tbl");
        list.emplace_back(IconsInternalName, IconsFileName);
        for (int kind = DatKindCount - 1; kind >= 0; --kind)
            list.emplace_back(DatInternalName(kind), DatFileName(kind) + ".dat");
        return list;
    }();
    return names;
}

bool ListsName(const std::vector<std::string>& fileList, const std::string& internalName) {
    for (const std::string& name : fileList)
        if (EqualsNoCase(InternalName(name), internalName)) return true;
    return false;
}

const std::vector<int>& PagesUsingTbl(int tblKind) {
    static const std::array<std::vector<int>, TblKindCount> pages = {
        std::vector<int>{KindUnits, KindWeapons, KindUpgrades, KindTechdata, KindOrders},
        std::vector<int>{KindImages},
        std::vector<int>{KindPortdata},
        std::vector<int>{KindSfxdata},
        std::vector<int>{KindMapdata},
    };
    // at() throws std::out_of_range for a kind outside 0 to TblKindCount - 1.
    return pages.at(static_cast<size_t>(tblKind));
}

const std::vector<int>& PagesUsingIcons() {
    static const std::vector<int> pages = {KindWeapons, KindUpgrades, KindTechdata};
    return pages;
}

}  // namespace ostrel
