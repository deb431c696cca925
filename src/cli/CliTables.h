#pragma once
#include <array>
#include <string>

#include "dat/FileData.h"
#include "dat/Kinds.h"
#include "util/Lines.h"

namespace ostrel::cli {

// The eleven formats of the program folder, one table of each kind to read files into.
struct Formats {
    std::array<FileData, DatKindCount> tables;
    std::array<Lines, DatKindCount> lines;
};

Formats LoadFormats(const std::string& programDir);
int KindOfSize(const Formats& formats, uint64_t size);
// Reads a DAT file into the table of the kind its length identifies (the lowest that fits) and
// returns the kind; throws the editor's messages for a missing, unreadable or unknown file.
int LoadDat(Formats& formats, const std::string& path);
// Data/<kind>.txt, or no names when it is missing.
Lines EntryList(const std::string& programDir, int kind);

}  // namespace ostrel::cli
