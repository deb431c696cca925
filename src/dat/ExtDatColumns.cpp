/*
 * Presents an extended table as named columns of text cells. ExtColumns lists the columns, and
 * FindExtColumn picks one by index or by name. ExtCellText and SetExtCell read and write one
 * entry's cell through the table's value, requirement and list accessors. Numbers are decimal, and
 * the items of a list are joined by ';'.
 */
#include "dat/ExtDatColumns.h"

#include <charconv>
#include <cstdio>

#include "dat/ExtDatFields.h"
#include "util/Error.h"
#include "util/Text.h"

namespace ostrel {

namespace {

// A whole number from the lowest signed to the highest unsigned eight-byte one, kept as its bits.
int64_t Number(std::string_view text, const ExtColumn& column) {
    // The signed parse is tried first, so "-1" reads as -1. Only text too large for it, such as
    // 18446744073709551615, falls to the unsigned parse, whose bits give that same -1. Empty text,
    // a leading '+', spaces or trailing characters throw.
    const char* end = text.data() + text.size();
    int64_t value = 0;
    auto [at, ec] = std::from_chars(text.data(), end, value);
    if (!text.empty() && ec == std::errc() && at == end) return value;
    uint64_t high = 0;
    auto [highAt, highEc] = std::from_chars(text.data(), end, high);
    if (!text.empty() && highEc == std::errc() && highAt == end) return static_cast<int64_t>(high);
    throw Error("\"" + std::string(text) + "\" is not a whole number (" + column.Name + ").");
}

std::vector<uint64_t> Items(const std::string& text, const ExtColumn& column) {
    std::vector<uint64_t> items;
    // Empty text is an empty list. Otherwise every piece between semicolons must be a number, so
    // "1;;2" or a trailing ';' throws.
    if (text.empty()) return items;
    size_t start = 0;
    while (true) {
        // When no ';' remains, end is npos and end - start reaches past the text; substr cuts that
        // to the rest of the text.
        size_t end = text.find(';', start);
        items.push_back(static_cast<uint64_t>(Number(std::string_view(text).substr(start, end - start), column)));
        if (end == std::string::npos) return items;
        start = end + 1;
    }
}

std::string Joined(const std::vector<uint64_t>& items) {
    std::string text;
    // Items are written unsigned, so a value of -1 shows as 18446744073709551615, which Number
    // reads back to the same bits.
    for (uint64_t item : items) text += (text.empty() ? "" : ";") + std::to_string(item);
    return text;
}

}  // namespace

std::vector<ExtColumn> ExtColumns(const ExtTable& table) {
    std::vector<ExtColumn> columns;
    // Catalogue fields come first, in the catalogue's order: a several field gives one column per
    // part, and each buffer gives one column.
    for (const FieldInfo& info : KnownFields(table.Kind())) {
        switch (info.Shape) {
        case FieldShape::Single: columns.push_back({info.Name, info.Id, 0, ColumnShape::Integer}); break;
        case FieldShape::Several:
            for (uint8_t p = 0; p < info.Count; ++p) columns.push_back({info.Parts[p], info.Id, p, ColumnShape::Integer});
            break;
        case FieldShape::RequirementBuffer: columns.push_back({info.Name, info.Id, 0, ColumnShape::Requirements}); break;
        case FieldShape::ListBuffer: columns.push_back({info.Name, info.Id, 0, ColumnShape::List}); break;
        }
    }
    for (const ExtField& field : table.Fields()) {
        // A field outside the catalogue appears only when it holds exactly one integer per entry;
        // any other has no column.
        if (FindField(table.Kind(), field.Id) || field.Count() != table.Entries()) continue;
        // "Field 0x", up to four hex digits and the terminator fit in the 16 bytes.
        char name[16];
        std::snprintf(name, sizeof name, "Field 0x%02x", field.Id);
        columns.push_back({name, field.Id, 0, ColumnShape::Integer});
    }
    return columns;
}

int FindExtColumn(const std::vector<ExtColumn>& columns, const std::string& numberOrName) {
    int number = -1;
    auto [end, ec] = std::from_chars(numberOrName.data(), numberOrName.data() + numberOrName.size(), number);
    // All-digit text is taken only as an index, so "7" past the end gives -1 rather than a column
    // named "7". Names match without regard to case, and the first match wins.
    if (!numberOrName.empty() && ec == std::errc() && end == numberOrName.data() + numberOrName.size())
        return number >= 0 && static_cast<size_t>(number) < columns.size() ? number : -1;
    for (size_t c = 0; c < columns.size(); ++c)
        if (EqualsNoCase(columns[c].Name, numberOrName)) return static_cast<int>(c);
    return -1;
}

std::string ExtCellText(const ExtTable& table, const ExtColumn& column, uint32_t e) {
    switch (column.Shape) {
    case ColumnShape::Requirements: return Joined(table.Requirements(column.Id, e));
    case ColumnShape::List: return Joined(table.List(column.Id, e));
    default: return std::to_string(table.Value(column.Id, e, column.Part));
    }
}

void SetExtCell(ExtTable& table, const ExtColumn& column, uint32_t e, const std::string& text) {
    switch (column.Shape) {
    case ColumnShape::Requirements: table.SetRequirements(column.Id, e, Items(text, column)); break;
    case ColumnShape::List: table.SetList(column.Id, e, Items(text, column)); break;
    default: {
        const int64_t value = Number(text, column);
        const ExtField* field = table.Field(column.Id);
        // Checking before the comparison makes text that does not fit an existing field throw
        // whatever the field holds. A missing field is checked by SetValue, at the kind's width.
        if (field) CheckFits(value, field->Width(), column.Name);
        // An unchanged value on an existing field leaves the table untouched. For a missing field
        // SetValue is always called, and it adds the field only when the value is not the default.
        if (static_cast<uint64_t>(value) != table.Value(column.Id, e, column.Part) || !field)
            table.SetValue(column.Id, e, column.Part, value);
    }
    }
}

}  // namespace ostrel
