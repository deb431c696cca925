/*
 * Compares and merges two extended tables column by column, using the column set and cell texts
 * from ExtDatColumns. Comparison appends the same header, property and empty rows as the plain
 * table comparison; merging writes the chosen cell texts into a copy of the first table.
 */
#include "tools/ExtCompare.h"

#include "dat/ExtDatColumns.h"

namespace ostrel {

size_t CompareExtTables(const ExtTable& file1, const ExtTable& file2, const Lines& entryList,
                        std::vector<CompareRow>& rows) {
    size_t differences = 0;
    // Columns come from the table with more entries (File 1 on a tie), and every entry up to the
    // larger count is visited.
    const std::vector<ExtColumn> columns = ExtColumns(file1.Entries() >= file2.Entries() ? file1 : file2);
    const uint32_t entries = std::max(file1.Entries(), file2.Entries());
    auto header = [&](uint32_t e) {
        // An empty row separates each header from the rows before it, except at the very start.
        if (!rows.empty()) rows.push_back(CompareRow{});
        CompareRow row;
        row.Type = CompareRowType::Header;
        row.Caption = EntryHeaderCaption(entryList, static_cast<int>(e));
        rows.push_back(row);
    };
    auto property = [&](const std::string& caption, const std::string& one, const std::string& two) {
        CompareRow row;
        row.Type = CompareRowType::Property;
        row.Caption = caption;
        row.File1 = one;
        row.File2 = two;
        rows.push_back(row);
        ++differences;
    };
    for (uint32_t e = 0; e < entries; ++e) {
        // An entry only one file has gets a header and a single "Entry" row, present against
        // missing, counted as one difference instead of cell rows.
        if (e >= file1.Entries() || e >= file2.Entries()) {
            header(e);
            const bool first = e < file1.Entries();
            property("Entry", first ? "present" : "missing", first ? "missing" : "present");
            continue;
        }
        bool headed = false;
        for (const ExtColumn& column : columns) {
            std::string one = ExtCellText(file1, column, e), two = ExtCellText(file2, column, e);
            if (one == two) continue;
            if (!headed) header(e);
            headed = true;
            property(column.Name, one, two);
        }
    }
    return differences;
}

size_t MergeExtTables(const ExtTable& file1, const ExtTable& file2, const ExtTable* defaults, MergeSource source,
                      ExtTable& result) {
    // The result starts as File 1, so entries only File 1 has stay and those only File 2 has are
    // dropped; only shared entries are merged, over File 1's columns.
    result = file1;
    size_t differences = 0;
    const uint32_t entries = std::min(file1.Entries(), file2.Entries());
    for (const ExtColumn& column : ExtColumns(file1)) {
        for (uint32_t e = 0; e < entries; ++e) {
            const std::string one = ExtCellText(file1, column, e), two = ExtCellText(file2, column, e);
            if (one == two) continue;
            ++differences;
            const bool hasDefault = defaults && e < defaults->Entries();
            // Without a default entry the fallback is File 1's text: File1 and Default then keep
            // it, File2 keeps File 2's, and any other source such as Ask keeps File 1's. Example:
            // File 1 "5", File 2 "7", default "5", source File1 gives "7".
            const std::string fallback = hasDefault ? ExtCellText(*defaults, column, e) : one;
            std::string chosen = one;
            if (source == MergeSource::File1) chosen = hasDefault && one == fallback ? two : one;
            if (source == MergeSource::File2) chosen = hasDefault && two == fallback ? one : two;
            if (source == MergeSource::Default) chosen = fallback;
            SetExtCell(result, column, e, chosen);
        }
    }
    return differences;
}

}  // namespace ostrel
