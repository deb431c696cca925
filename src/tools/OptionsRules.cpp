/*
 * Names the custom files of the options dialog and checks a browsed path against them: index
 * CustomIconsFile stands for the command-icon graphic, every other index for a string table named
 * by TblFileName plus ".tbl".
 */
#include "tools/OptionsRules.h"

#include "util/Paths.h"
#include "util/Text.h"

namespace ostrel {

std::string CustomFileName(int file) { return file == CustomIconsFile ? "cmdicons.grp" : TblFileName(file) + ".tbl"; }

std::optional<std::string> CustomFileChoiceError(int file, const std::string& path) {
    const std::string name = FileNameOf(path);
    if (file == CustomIconsFile) {
        if (!EqualsNoCase(name, "cmdicons.grp")) return NotIconsMessage;
        return std::nullopt;
    }
    // The extension is checked first, so a file that is no TBL gets the general message rather
    // than the wrong-name one.
    if (!EqualsNoCase(ExtensionOf(path), ".tbl")) return NotTblMessage;
    if (!EqualsNoCase(name, CustomFileName(file))) return "File is not \"" + CustomFileName(file) + "\".";
    return std::nullopt;
}

}  // namespace ostrel
