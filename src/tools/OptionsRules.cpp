#include "tools/OptionsRules.h"

#include "util/Paths.h"
#include "util/Text.h"

namespace ostrel {

namespace {
// The pages with lists filled from stat_txt.
std::vector<int> StatTxtLists() { return {KindUnits, KindWeapons, KindUpgrades, KindTechdata, KindOrders}; }
}  // namespace

ChangeMarks MarksForFileChange(int file, FileChangeWay way) {
    switch (file) {
        case TblStatTxt:
            if (way == FileChangeWay::HandEdit) return {StatTxtLists(), KindsNamedFromStatTxt()};
            return {StatTxtLists(), {}};
        case TblImages: return {{KindImages}, {}};
        case TblPortdata: return {{KindPortdata}, {}};
        case TblSfxdata: return {{KindSfxdata}, {}};
        case TblMapdata: return {{KindMapdata}, {}};
        case CustomIconsFile: return {{KindWeapons, KindUpgrades, KindTechdata}, {}};
        default: return {};
    }
}

std::vector<int> KindsNamedFromStatTxt() { return {KindUnits, KindWeapons, KindUpgrades, KindTechdata}; }

std::string CustomFileName(int file) { return file == CustomIconsFile ? "cmdicons.grp" : TblFileName(file) + ".tbl"; }

std::optional<std::string> CustomFileChoiceError(int file, const std::string& path) {
    const std::string name = FileNameOf(path);
    if (file == CustomIconsFile) {
        if (!EqualsNoCase(name, "cmdicons.grp")) return NotIconsMessage;
        return std::nullopt;
    }
    if (!EqualsNoCase(ExtensionOf(path), ".tbl")) return NotTblMessage;
    if (!EqualsNoCase(name, CustomFileName(file))) return "File is not \"" + CustomFileName(file) + "\".";
    return std::nullopt;
}

}  // namespace ostrel
