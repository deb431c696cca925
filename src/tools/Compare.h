#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "dat/FileData.h"
#include "util/Lines.h"

namespace ostrel {

// The comparison of two tables of one kind, cell by cell, as rows of a result list: for every entry
// with a difference a header row, then one property row per differing variable (one per differing
// bit of a flag variable), and an empty row between two entries.

// A number in the general floating-point format with at most 15 significant digits: 2560 / 256 is
// "10", 384 / 256 is "1.5". The decimal separator is the caller's (the window passes its locale's).
std::string GeneralNumberText(double value, char decimalSeparator = '.');

enum class CompareRowType { Header, Property, Empty };

struct CompareRow {
    CompareRowType Type = CompareRowType::Empty;
    std::string Caption;
    std::string File1, File2;
    int Entry = -1;
    int Variable = -1;
    int Bit = -1;  // the bit of a flag row, -1 otherwise
    // Property rows are indented under their header.
    bool Indented() const { return Type == CompareRowType::Property; }
    bool operator==(const CompareRow&) const = default;
};

// What the rows are captioned with: the kind's format lines (variable captions and flag names) and
// its entry list.
struct CompareCaptions {
    int Kind = -1;
    Lines FormatLines;
    Lines EntryList;
};

// "Entry #5:Terran Marine"; "Entry #300" for an entry beyond the list.
std::string EntryHeaderCaption(const Lines& entryList, int entry);
// The caption of bit j of a flag variable: its flag name, or "Bit j" where the list names none.
std::string FlagCaption(const Lines& flagNames, int bit);

// One variable of one entry that differs, after its rows were added.
struct CellDifference {
    int Entry = -1;
    int Variable = -1;
    int32_t File1 = 0, File2 = 0;
    // The numbers of the last row added, as the merge question shows them: the bit values of the
    // highest differing bit of a flag variable, else the values as the row shows them.
    double Number1 = 0, Number2 = 0;
    // Shows a third value of this cell (the default's) the way the row shows the other two.
    std::function<double(int32_t)> NumberOf;
};

// Walks every cell of two tables of one format (entries of OutputEntrycount, variables of Varcount)
// and appends the rows of the differences to `rows`. `onDifference`, when given, runs after the
// rows of each differing variable were added. Returns the number of differing cells.
size_t CompareTables(const FileData& file1, const FileData& file2, const CompareCaptions& captions,
                     std::vector<CompareRow>& rows,
                     const std::function<void(const CellDifference&)>& onDifference = {});

// Which value a merge keeps where the two files differ.
enum class MergeSource { File1, File2, Default, Ask };

// The merged value of a differing cell for the three fixed sources (x File 1's, y File 2's, d the
// default table's): File1 keeps x unless x is the default, File2 likewise with y, Default keeps d.
int32_t MergedValue(MergeSource source, int32_t x, int32_t y, int32_t d);

// Asked once per differing variable when the source is Ask: `row` is the last row added for it
// (for a flag variable the highest differing bit), `defaultNumber` the default table's value in the
// row's form, `rows` every row so far. Answers File1, File2 or Default.
using MergeQuestion = std::function<MergeSource(const CompareRow& row, double file1, double file2,
                                                double defaultNumber, const std::vector<CompareRow>& rows)>;

// Compares two tables and merges them into a private table of their format: the cells where they
// agree hold that value, the differing cells the value `source` chooses (the default table's cell
// is `defaults`'). Appends the comparison's rows to `rows`; returns the number of differing cells
// through `differences`.
FileData MergeTables(const FileData& file1, const FileData& file2, const FileData& defaults,
                     const CompareCaptions& captions, MergeSource source, const MergeQuestion& ask,
                     std::vector<CompareRow>& rows, size_t& differences);

// A private table of a kind: the format read from `formatLines`, values unset.
FileData PrivateTable(int kind, const Lines& formatLines);
// A private table holding a copy of every value of `source` in storage of its own.
FileData PrivateCopy(const FileData& source, const Lines& formatLines);

}  // namespace ostrel
