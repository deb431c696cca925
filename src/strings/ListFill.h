#pragma once
#include <string>
#include <string_view>

#include "util/Lines.h"

namespace ostrel {

// The items of the editor's list controls. Item k always stands for value k (or entry k), so
// nothing here sorts, trims or skips a line. Workspace::FillFromListFile and FillFromTbl add the
// messages and the choice of the string table in use.

// "Data/<name>.txt" below the program folder, found without regard to letter case.
std::string ListFilePath(const std::string& programDir, const std::string& name);

// "The following list was not found: {name}.txt\n Ostrel will continue to operate, but it will
// probably explode at some point."
std::string MissingListMessage(const std::string& name);

// The lines of Data/<name>.txt. Throws Error with MissingListMessage when there is no such file,
// or the system's reason when it cannot be read.
Lines FillFromListFile(const std::string& programDir, const std::string& name);

// The items of a list file as the editor shows them: at most MaxListItems lines, each cut after
// ListItemLimit characters. Throws Error when the file cannot be read or is larger than a list
// file may be.
Lines LoadListFile(const std::string& path);

// A name cut after ListItemLimit characters, at a whole UTF-8 character.
std::string ListItemForm(std::string_view line);

// The string table whose file name is exactly `name` (letter case counted), or -1.
int TblKindNamed(const std::string& name);

}  // namespace ostrel
