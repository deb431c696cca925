#pragma once
// Between classic and extended tables of one kind: where a classic variable's values lie in an
// extended table, and whole tables turned from one form into the other.
#include <cstdint>
#include <vector>

#include "dat/ExtDat.h"
#include "dat/FileData.h"

namespace ostrel {

// One classic value's place in an extended table: integer `Part` of entry `Entry` of field `Id`,
// bits [Shift, Shift + Bits) of the classic value (Bits 0: the whole value).
struct ClassicPlace {
    uint16_t Id = 0;
    uint8_t Part = 0;
    uint8_t Shift = 0;
    uint8_t Bits = 0;
    uint32_t Entry = 0;
};

// Where entry e of classic variable v lies in an extended table of the kind (one place, or two for
// a value that an extended table splits).
std::vector<ClassicPlace> ClassicPlaces(int kind, int v, int e);
// The entry count of an extended table of the kind that holds a classic one of `classicEntries`.
uint32_t ExtendedEntries(int kind, int classicEntries);

// The classic table as an extended one: the same values at the classic widths, every subset
// widened to cover every entry (with 0 where the classic table has no value).
ExtTable ExtendClassic(const FileData& classic);

// Fills `classic` (a table of the kind with its format read) from the extended table. Throws Error
// naming the first value that a classic table cannot hold: an entry beyond the classic count, a
// value too wide, a value outside a variable's classic entries, a field classic tables lack.
void MakeClassic(const ExtTable& extended, FileData& classic);

}  // namespace ostrel
