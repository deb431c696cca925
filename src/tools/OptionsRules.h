#pragma once
#include <optional>
#include <string>

#include "dat/Kinds.h"

namespace ostrel {

// The rules behind the options dialog's custom files: the five string tables (by TblKind) and the
// command-icon graphic, which the dialog numbers after them.
inline constexpr int CustomIconsFile = TblKindCount;
inline constexpr int CustomFileCount = TblKindCount + 1;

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
