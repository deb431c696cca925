#pragma once
#include <string>

namespace ostrel {

// A table imported from an archive has no file of its own: its file name is the description
// "#units.dat imported from: /mods/mod.mpq#", whose marks tell it from a path. The marks are the
// program's own; the person reads the description without them.

std::string ImportDescription(const std::string& datFileName, const std::string& archive);
bool IsImportDescription(const std::string& fileName);
// The archive a description names; "" for a path.
std::string ImportedArchive(const std::string& fileName);
// What the person reads for a table's file name: a path as it is, a description without its marks.
std::string ShownTableName(const std::string& fileName);

}  // namespace ostrel
