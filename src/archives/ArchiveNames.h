#pragma once
#include <optional>
#include <string>

namespace ostrel {

// Where the game keeps the files Ostrel reads from and writes into archives.

// "rez\stat_txt.tbl" for the first string table, "arr\<name>.tbl" for the others.
std::string TblInternalName(int tblKind);
// "arr\<kind>.dat".
std::string DatInternalName(int kind);
inline constexpr const char* IconsInternalName = "unit\\cmdbtns\\cmdicons.grp";
inline constexpr const char* IconsFileName = "cmdicons.grp";

// The internal name an exported file goes under, chosen from the last component of `name`
// (letter case counted, tested in this order): ".dat" -> "arr\" + name; ".tbl" that holds the name
// of the images, portdata, sfxdata or mapdata string table and no "txt" -> "arr\" + name; any other
// ".tbl" -> "rez\" + name (stat_txt.tbl, network.tbl, ...); "cmdicons" -> the icons' name. nullopt
// for anything else.
std::optional<std::string> ExportInternalName(const std::string& name);

}  // namespace ostrel
