// The comparison of two tables: rows, captions, scaled numbers, and the merge of their differences.
#include "tools/Compare.h"

#include <algorithm>
#include <charconv>

#include "dat/FormatFiles.h"
#include "dat/Kinds.h"
#include "util/Error.h"

namespace ostrel {

std::string GeneralNumberText(double value, char decimalSeparator) {
    // to_chars, unlike printf, does not follow the process's locale: the separator is ours to set.
    char buffer[64];
    // General format with 15 significant digits, so 0.1 prints as "0.1" and 1e20 as "1e+20".
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    // If the conversion fails, the text is empty.
    std::string text(buffer, ec == std::errc() ? end : buffer);
    // The conversion always writes '.', so swapping it afterwards yields the caller's separator;
    // for example 2.5 with ',' gives "2,5".
    std::replace(text.begin(), text.end(), '.', decimalSeparator);
    return text;
}

std::string EntryHeaderCaption(const Lines& entryList, int entry) {
    std::string caption = "Entry #" + std::to_string(entry);
    // The name is added only when the entry has a line in the list, so "Entry #7:Marine" or just
    // "Entry #7".
    if (entry >= 0 && static_cast<size_t>(entry) < entryList.size()) caption += ":" + entryList[static_cast<size_t>(entry)];
    return caption;
}

std::string FlagCaption(const Lines& flagNames, int bit) {
    // A bit without a name falls back to "Bit 5" and so on.
    if (bit >= 0 && static_cast<size_t>(bit) < flagNames.size()) return flagNames[static_cast<size_t>(bit)];
    return "Bit " + std::to_string(bit);
}

namespace {

bool BitOf(int32_t value, int bit) { return (static_cast<uint32_t>(value) >> bit) & 1u; }

// The captions of every variable, read once per comparison rather than once per cell.
std::vector<FormatVariable> VariablesOf(const Lines& formatLines, int varcount) {
    std::vector<FormatVariable> variables;
    for (int v = 0; v < varcount; ++v) variables.push_back(VariableOf(formatLines, v));
    return variables;
}

}  // namespace

size_t CompareTables(const FileData& file1, const FileData& file2, const CompareCaptions& captions,
                     std::vector<CompareRow>& rows, const std::function<void(const CellDifference&)>& onDifference) {
    // Both tables must have the same variable count and the same output entry count, because cells
    // are paired by entry and variable index.
    if (file1.Varcount() != file2.Varcount() || file1.OutputEntrycount() != file2.OutputEntrycount())
        throw Error("Incompatible DAT files!");
    const int varcount = file1.Varcount();
    const std::vector<FormatVariable> variables = VariablesOf(captions.FormatLines, varcount);
    // Counts differing variables, not differing bits, so a flag variable with three changed bits
    // counts once.
    size_t differences = 0;
    int lastHeader = -1;
    for (int e = 0; e < file1.OutputEntrycount(); ++e) {
        for (int n = 0; n < varcount; ++n) {
            const int32_t x = file1.Value(e, n), y = file2.Value(e, n);
            if (x == y) continue;
            ++differences;
            if (lastHeader != e) {
                // A blank row separates the block of one entry from the next; the first header has
                // none before it.
                if (lastHeader >= 0) rows.push_back(CompareRow{});
                rows.push_back({CompareRowType::Header, EntryHeaderCaption(captions.EntryList, e), "", "", e, -1, -1});
                lastHeader = e;
            }
            CellDifference difference{e, n, x, y, 0, 0, {}};
            const FormatVariable& variable = variables[static_cast<size_t>(n)];
            if (variable.IsFlags) {
                // Ends as the highest differing bit. Because x differs from y, at least one bit
                // differs, so the loop sets it at least once.
                int highest = 0;
                for (int j = 0; j < 32; ++j) {
                    if (BitOf(x, j) == BitOf(y, j)) continue;
                    rows.push_back({CompareRowType::Property, FlagCaption(variable.Flags, j),
                                    BitOf(x, j) ? "1" : "0", BitOf(y, j) ? "1" : "0", e, n, j});
                    highest = j;
                }
                // A flag variable is reported through its highest differing bit, as 0 or 1 for
                // each file.
                difference.Number1 = BitOf(x, highest);
                difference.Number2 = BitOf(y, highest);
                // NumberOf lets the caller read any value, such as the default, in the same terms
                // as Number1 and Number2.
                difference.NumberOf = [highest](int32_t d) { return static_cast<double>(BitOf(d, highest)); };
            } else {
                // Shown as stored: the format files' captions name the stored unit ("Hit points (x256)",
                // "Build time (frames)"), so a value scaled here would contradict its own caption.
                auto number = [](int32_t value) { return static_cast<double>(FileValue(value)); };
                rows.push_back({CompareRowType::Property, variable.Caption, ValueText(x), ValueText(y), e, n, -1});
                difference.Number1 = number(x);
                difference.Number2 = number(y);
                difference.NumberOf = number;
            }
            // Called once per differing variable, after that variable's rows are pushed, so
            // rows.back() is its last property row.
            if (onDifference) onDifference(difference);
        }
    }
    return differences;
}

int32_t MergedValue(MergeSource source, int32_t x, int32_t y, int32_t d) {
    switch (source) {
    // The chosen file wins unless its value equals the default, and then the other file's value is
    // used. For example x=5, y=7, d=5 gives 7 for File1.
    case MergeSource::File1: return x != d ? x : y;
    case MergeSource::File2: return y != d ? y : x;
    case MergeSource::Default:
    case MergeSource::Ask: break;
    }
    // Default and Ask both return the default here; MergeTables asks the question itself before
    // this would be reached for Ask.
    return d;
}

FileData MergeTables(const FileData& file1, const FileData& file2, const FileData& defaults,
                     const CompareCaptions& captions, MergeSource source, const MergeQuestion& ask,
                     std::vector<CompareRow>& rows, size_t& differences) {
    // The result starts as a copy of file1, so cells that do not differ keep file1's values.
    FileData result = PrivateCopy(file1, captions.FormatLines);
    differences = CompareTables(file1, file2, captions, rows, [&](const CellDifference& cell) {
        // The default is read at the same entry and variable as the differing cell.
        const int32_t x = cell.File1, y = cell.File2, d = defaults.Value(cell.Entry, cell.Variable);
        int32_t value = 0;
        if (source == MergeSource::Ask) {
            // The answer decides the whole variable, also every other differing bit of a flag variable.
            const MergeSource answer = ask ? ask(rows.back(), cell.Number1, cell.Number2, cell.NumberOf(d), rows)
                                           : MergeSource::File1;
            // An answer other than File1 or File2 takes the default. Unlike MergedValue, the
            // chosen file's value is used even when it equals the default.
            value = answer == MergeSource::File1 ? x : answer == MergeSource::File2 ? y : d;
        } else {
            value = MergedValue(source, x, y, d);
        }
        result.SetValue(cell.Entry, cell.Variable, value);
    });
    return result;
}

FileData PrivateTable(int kind, const Lines& formatLines) {
    FileData table;
    table.SetKind(kind);
    // The kind is set before the format is read.
    table.ReadFormat(formatLines);
    return table;
}

FileData PrivateCopy(const FileData& source, const Lines& formatLines) {
    FileData copy = PrivateTable(source.Kind(), formatLines);
    // Copies every output entry's values in one block, Varcount values per entry.
    const size_t count = static_cast<size_t>(source.OutputEntrycount()) * static_cast<size_t>(source.Varcount());
    std::copy_n(source.Values(), count, copy.Values());
    return copy;
}

}  // namespace ostrel
