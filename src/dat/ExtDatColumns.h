#pragma once
// An extended table as rows and columns, the way listings and scripts see it: one row per entry,
// one column per integer of an entry (a box's parts each a column of their own), one per
// requirement buffer (the entry's opcodes) and one per list buffer (the entry's items). Lists are
// written "a;b;c".
#include <string>
#include <vector>

#include "dat/ExtDat.h"

namespace ostrel {

enum class ColumnShape { Integer, Requirements, List };

struct ExtColumn {
    std::string Name;
    uint16_t Id = 0;
    uint8_t Part = 0;
    ColumnShape Shape = ColumnShape::Integer;
};

// The kind's known fields in id order, whether the table has them or not, then the unknown fields
// that hold one integer per entry ("Field 0x4a").
std::vector<ExtColumn> ExtColumns(const ExtTable& table);
// The column named by its number or its name (letter case aside); -1 for none.
int FindExtColumn(const std::vector<ExtColumn>& columns, const std::string& numberOrName);

std::string ExtCellText(const ExtTable& table, const ExtColumn& column, uint32_t e);
// Sets entry e's cell from text in the form ExtCellText writes (negative numbers allowed down to the
// lowest signed number of the field's width). A cell set to what it holds changes nothing. Throws
// Error naming the column.
void SetExtCell(ExtTable& table, const ExtColumn& column, uint32_t e, const std::string& text);

}  // namespace ostrel
