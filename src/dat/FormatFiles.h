#pragma once
#include <string>

#include "dat/FileData.h"

namespace ostrel {

// "Formats/<kind>.def" below the program folder, found without regard to letter case.
std::string FormatFilePath(const std::string& programDir, int kind);

// Reads a kind's format file into `table` (sets its Kind first). Returns the lines read.
// Throws Error when the file cannot be read or is refused.
Lines LoadFormatFile(FileData& table, int kind, const std::string& programDir);

// What the "<v>Name" line of a format file says of variable v.
struct FormatVariable {
    std::string Caption;   // the text before the first ":" ("" when the line is absent)
    bool IsFlags = false;  // a ":" in the name, even with no flag names after it
    Lines Flags;           // the comma text after the first ":", empty otherwise
};
FormatVariable VariableOf(const Lines& formatLines, int v);

// VariableOf's caption and flag names alone.
std::string VariableCaption(const Lines& formatLines, int v);
Lines VariableFlagNames(const Lines& formatLines, int v);

}  // namespace ostrel
