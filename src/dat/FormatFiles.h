#pragma once
#include <string>

#include "dat/FileData.h"

namespace ostrel {

// "Formats/<kind>.def" below the program folder, found without regard to letter case.
std::string FormatFilePath(const std::string& programDir, int kind);

// Reads a kind's format file into `table` (sets its Kind first). Returns the lines read.
// Throws Error when the file cannot be read or is refused.
Lines LoadFormatFile(FileData& table, int kind, const std::string& programDir);

// The caption of variable v: the text of "<v>Name" before its first ":" ("" when absent).
std::string VariableCaption(const Lines& formatLines, int v);
// The flag names of a flag variable (the comma text after the first ":"), empty otherwise.
Lines VariableFlagNames(const Lines& formatLines, int v);

}  // namespace ostrel
