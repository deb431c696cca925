#pragma once
#include <array>
#include <string>

#include "dat/ExtDat.h"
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
// The bytes of a DAT file, or the editor's messages for a missing or unreadable one.
Bytes ReadDatBytes(const std::string& path);
// The file as an extended table, its kind told by its name (units.dat ... buttons.dat). Throws Error
// saying that the file is an extended table and why it cannot be read.
ExtTable ReadExtended(const std::string& path, Bytes bytes);
// An extended table as it is, or a classic one (told by its size) in its extended form.
ExtTable ReadAsExtended(Formats& formats, const std::string& path);

// Data/<kind>.txt, or no names when it is missing.
Lines EntryList(const std::string& programDir, int kind);

}  // namespace ostrel::cli
