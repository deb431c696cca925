#include "tools/OptionsRules.h"

#include "archives/Import.h"
#include "util/Paths.h"
#include "util/Text.h"

namespace ostrel {

ChangeMarks MarksForFileChange(int file, FileChangeWay way) {
    if (file == CustomIconsFile) return {{KindWeapons, KindUpgrades, KindTechdata}, {}};
    if (file < 0 || file >= TblKindCount) return {};
    if (file == TblStatTxt && way == FileChangeWay::HandEdit) return {PagesUsingTbl(file), KindsNamedFromStatTxt()};
    return {PagesUsingTbl(file), {}};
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
