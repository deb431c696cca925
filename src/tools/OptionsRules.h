#pragma once
#include <optional>
#include <string>
#include <vector>

#include "dat/Kinds.h"

namespace ostrel {

// The rules behind the options dialog's custom files: the five string tables (by TblKind) and the
// command-icon graphic, which the dialog numbers after them.
inline constexpr int CustomIconsFile = TblKindCount;
inline constexpr int CustomFileCount = TblKindCount + 1;

// How a custom file was changed: its browse button, its "Default" button, or typing in its box.
enum class FileChangeWay { Browse, Default, HandEdit };

// The kinds whose lists are refilled and whose entry trees are rebuilt after a change.
struct ChangeMarks {
    std::vector<int> RefillLists;
    std::vector<int> RebuildTree;
};

// The marks a change of custom file `file` sets. Only stat_txt typed by hand also rebuilds the
// trees of the kinds that may take their entry names from it.
ChangeMarks MarksForFileChange(int file, FileChangeWay way);
// The trees rebuilt when UseCustomLabels is toggled: the kinds named from stat_txt.
std::vector<int> KindsNamedFromStatTxt();

// "stat_txt.tbl", ..., "cmdicons.grp".
std::string CustomFileName(int file);

// Why a file chosen by browsing cannot be custom file `file` (the message to show), or nullopt
// when it is accepted. Names are compared without regard to letter case.
std::optional<std::string> CustomFileChoiceError(int file, const std::string& path);

inline constexpr const char* NotTblMessage = "The selected file is not a TBL file. Please choose a TBL file.";
inline constexpr const char* NotIconsMessage = "File is not \"cmdicons.grp\".\nYou must choose a \"cmdicons.grp\" file.";
inline constexpr const char* NotMpqMessage = "File is not an MPQ archive.\nYou must choose an MPQ archive.";
inline constexpr const char* RemoveAllLinksQuestion = "Are you sure you want to remove all external links?";

}  // namespace ostrel
