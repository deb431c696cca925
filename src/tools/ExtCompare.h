#pragma once
// Comparing and merging extended tables (a classic table takes part as its extended form): rows as
// the compare tool lists them, cell by cell, lists and requirement lists as their text.
#include <vector>

#include "dat/ExtDat.h"
#include "util/Lines.h"
#include "tools/Compare.h"

namespace ostrel {

// Rows of the cells in which two tables of one kind differ, one header per entry (named from
// `entryList` where it names the entry); an entry only one table has is one row "Entry" with
// "missing" on the side that lacks it. Returns the number of differences.
size_t CompareExtTables(const ExtTable& file1, const ExtTable& file2, const Lines& entryList,
                        std::vector<CompareRow>& rows);

// file1's table with every differing cell of the entries both have taken as `source` says: File1
// keeps file1's value unless it is the default one (then file2's), File2 likewise, Default takes
// the default's (where `defaults` has the entry; otherwise file1's). Entries only file1 has stay;
// entries only file2 has are not taken. Returns the number of differing cells.
size_t MergeExtTables(const ExtTable& file1, const ExtTable& file2, const ExtTable* defaults, MergeSource source,
                      ExtTable& result);

}  // namespace ostrel
