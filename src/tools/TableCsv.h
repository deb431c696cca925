#pragma once
#include <string>
#include <vector>

#include "dat/FileData.h"
#include "util/Lines.h"

namespace ostrel {

// A table as comma-separated text, so that a mod can be kept and compared as text: a header line
// "entry" followed by the variables' captions, then one line per entry with its number and its
// values as unsigned decimal numbers (0 where the entry has no value of a variable).

// A field as comma-separated text writes it: quoted when it holds a comma, a quote or a line break.
std::string CsvField(const std::string& text);
std::string TableCsvHeader(const Lines& formatLines, int varcount);
std::string TableCsvLine(const FileData& table, int entry);

// The records of comma-separated text, a byte-order mark in front skipped: fields in double quotes
// may hold commas, line breaks and doubled quotes; empty lines are skipped. Throws Error naming the
// line and column of a quote out of place.
struct CsvRecord {
    int Line = 0;  // the line the record starts on, from 1
    std::vector<std::string> Fields;
};
std::vector<CsvRecord> ReadCsvRecords(const std::string& text);

// Reads text of that form into `table`. The lines may name any of the table's entries, each once,
// and the columns "entry" and any of the variables in any order, by caption (several variables
// with one caption are taken in order); a byte-order mark in front is skipped. Values are decimal
// numbers that fit the variable's bytes (negative ones down to the lowest signed number of that
// size). Throws Error naming the line and column of the first fault; the table is then unchanged.
// Returns the number of entries read.
int LoadTableCsv(FileData& table, const Lines& formatLines, const std::string& text);

}  // namespace ostrel
