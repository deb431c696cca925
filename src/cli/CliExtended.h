#pragma once
// The DAT commands on extended tables: what info, dump, set and load do when the file is one.
#include <string>

#include "cli/Cli.h"
#include "util/FileIo.h"

namespace ostrel::cli {

int InfoExtended(Context& c, const std::string& path, Bytes bytes);
int DumpExtended(Context& c, const std::string& path, Bytes bytes, const std::string& entryText, bool csv);
// c.args: FILE ENTRY VAR VALUE; VAR a column's number or name, VALUE a number or a list "a;b;c".
int SetExtended(Context& c, Bytes bytes, const std::string& output);
// c.args: FILE CSV.
int LoadExtended(Context& c, Bytes bytes, const std::string& output);

}  // namespace ostrel::cli
