#pragma once
// Extended tables as comma-separated text: a header line "entry" followed by the columns' names,
// then one line per entry with its number and its cells (lists as "a;b;c").
#include <string>
#include <vector>

#include "dat/ExtDat.h"
#include "dat/ExtDatColumns.h"
#include "util/Lines.h"

namespace ostrel {

std::string ExtTableCsvHeader(const std::vector<ExtColumn>& columns);
std::string ExtTableCsvLine(const ExtTable& table, const std::vector<ExtColumn>& columns, uint32_t entry);

// Reads text of that form into `table`: any of its entries, each once, and any of its columns by
// name, in any order. A column may also be a caption of the kind's classic format file
// (`classicFormat`, `classicVarcount` variables), as a classic table's dump has it; its values go
// where the classic variable lies in the extended table, its entries counted as the classic table
// counts them. Throws Error naming the line and column of the first fault; the table is then
// unchanged. Returns the number of entries read.
int LoadExtTableCsv(ExtTable& table, const Lines& classicFormat, int classicVarcount, const std::string& text);

}  // namespace ostrel
