// Tables as comma-separated text, written and read back.
#include "tools/TableCsv.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "dat/FormatFiles.h"
#include "dat/Kinds.h"
#include "util/Error.h"

namespace ostrel {

// Text without a comma, quote, carriage return or line feed is returned as is; otherwise it is
// wrapped in quotes with each quote doubled, so a"b becomes "a""b".
std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string out = "\"";
    for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

std::string TableCsvHeader(const Lines& formatLines, int varcount) {
    std::string line = "entry";
    // Captions are written in variable order, so column v + 1 of each data line holds variable v.
    for (int v = 0; v < varcount; ++v) line += "," + CsvField(VariableCaption(formatLines, v));
    return line;
}

std::string TableCsvLine(const FileData& table, int entry) {
    std::string line = std::to_string(entry);
    for (int v = 0; v < table.Varcount(); ++v) line += "," + ValueText(table.Value(entry, v));
    return line;
}

namespace {

using Record = CsvRecord;

[[noreturn]] void Fault(int line, int column, const std::string& what) {
    // A column of 0 or less leaves the column out, for faults that concern a whole line.
    throw Error("line " + std::to_string(line) + (column > 0 ? ", column " + std::to_string(column) : "") + ": " + what);
}

// Splits comma-separated text into records: fields in double quotes may hold commas, line breaks
// and doubled quotes; "\r\n" ends a line like "\n"; empty lines are skipped.
std::vector<Record> ReadRecords(const std::string& text) {
    std::vector<Record> records;
    Record record;
    std::string field;
    int line = 1;
    // quoted: inside a quoted field now; wasQuoted: the current field was quoted, so only a comma
    // or a line end may follow its closing quote; any: the record has content, so a blank line
    // yields no record.
    bool quoted = false, wasQuoted = false, any = false;
    record.Line = line;
    auto endField = [&] {
        record.Fields.push_back(field);
        field.clear();
        wasQuoted = false;
    };
    auto endRecord = [&] {
        // A line holding only "," sets any and gives two empty fields, while a wholly empty line
        // adds nothing.
        if (any) {
            endField();
            records.push_back(std::move(record));
        }
        record = Record{};
        // line was already advanced past the break, so the next record starts on the new line.
        record.Line = line;
        field.clear();
        any = false;
        wasQuoted = false;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // A doubled quote inside quotes stands for one quote and does not close the field.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                // A line break inside quotes stays in the field but is still counted, so later
                // records report their true line.
                if (c == '\n') ++line;
                field += c;
            }
            continue;
        }
        if (c == '"') {
            // A quote may only open a field: after text, as in ab"c, or after a quoted field has
            // closed, it is a fault at that field's column.
            if (!field.empty() || wasQuoted)
                Fault(line, static_cast<int>(record.Fields.size()) + 1, "a quote inside a field that is not quoted");
            quoted = wasQuoted = any = true;
        } else if (c == ',') {
            endField();
            any = true;
        } else if (c == '\n' || (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
            if (c == '\r') ++i;
            ++line;
            endRecord();
        } else {
            if (wasQuoted) Fault(line, static_cast<int>(record.Fields.size()) + 1, "text after the closing quote");
            field += c;
            any = true;
        }
    }
    // The fault names the line where the record with the unclosed quote began, not the line of the
    // quote itself.
    if (quoted) Fault(record.Line, static_cast<int>(record.Fields.size()) + 1, "a quote that is never closed");
    // Ends the last record when the text has no line break at its end.
    endRecord();
    return records;
}

// Accepts only the whole text as a decimal number with an optional leading minus; "", "+5", " 5",
// "5x" and numbers beyond long long give nullopt.
std::optional<long long> WholeNumber(const std::string& text) {
    long long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::vector<CsvRecord> ReadCsvRecords(const std::string& text) {
    // Spreadsheets save UTF-8 text with a byte-order mark in front.
    static constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    const bool marked = std::string_view(text).starts_with(ByteOrderMark);
    return ReadRecords(marked ? text.substr(ByteOrderMark.size()) : text);
}

int LoadTableCsv(FileData& table, const Lines& formatLines, const std::string& text) {
    const std::vector<Record> records = ReadCsvRecords(text);
    // Text that is empty or holds only blank lines has no header.
    if (records.empty()) Fault(1, 0, "the text is empty; it needs a header line \"entry,...\"");
    const std::string kind = DatFileName(table.Kind());

    // Columns: "entry" and the variables by caption, in any order; several variables with one
    // caption are taken in order.
    const Record& header = records.front();
    // The header cell must be exactly "entry"; the match is case-sensitive.
    const auto entryField = std::find(header.Fields.begin(), header.Fields.end(), "entry");
    if (entryField == header.Fields.end()) Fault(header.Line, 0, "no column is named \"entry\"");
    if (std::find(entryField + 1, header.Fields.end(), "entry") != header.Fields.end())
        Fault(header.Line, 0, "two columns are named \"entry\"");
    const size_t entryColumn = static_cast<size_t>(entryField - header.Fields.begin());
    std::map<std::string, std::vector<int>> byCaption;
    // Variables are pushed from last to first, so back() yields the lowest: variables 4 and 7
    // sharing one caption go to that caption's first and second columns.
    for (int v = table.Varcount() - 1; v >= 0; --v) byCaption[VariableCaption(formatLines, v)].push_back(v);
    std::vector<int> columns(header.Fields.size(), -1);  // the variable of each column; -1 for "entry"
    for (size_t c = 0; c < header.Fields.size(); ++c) {
        if (c == entryColumn) continue;
        auto found = byCaption.find(header.Fields[c]);
        // A caption that is known but whose list is already used up appears in more columns than
        // there are variables with it.
        if (found == byCaption.end() || found->second.empty()) {
            bool known = found != byCaption.end();
            Fault(header.Line, static_cast<int>(c) + 1,
                  "\"" + header.Fields[c] + "\" " + (known ? "is named more often than the table has it" : "is no variable of the " + kind + " table"));
        }
        columns[c] = found->second.back();
        found->second.pop_back();
    }

    // Every value is checked before the first one is taken.
    struct Value {
        int Entry, Variable;
        int32_t Number;
    };
    std::vector<Value> values;
    // The line each entry was first given on, for the message about an entry given twice.
    std::map<int, int> entryLine;
    for (size_t r = 1; r < records.size(); ++r) {
        const Record& record = records[r];
        if (record.Fields.size() != header.Fields.size())
            Fault(record.Line, 0, std::to_string(record.Fields.size()) + " fields where the header has " +
                                      std::to_string(header.Fields.size()));
        const std::string& entryText = record.Fields[entryColumn];
        const int entryAt = static_cast<int>(entryColumn) + 1;
        std::optional<long long> entry = WholeNumber(entryText);
        if (!entry) Fault(record.Line, entryAt, "\"" + entryText + "\" is not an entry number");
        // Entries run from 0 to OutputEntrycount() - 1.
        if (*entry < 0 || *entry >= table.OutputEntrycount())
            Fault(record.Line, entryAt, "entry " + entryText + " does not exist: " + kind + " has entries 0 to " +
                                            std::to_string(table.OutputEntrycount() - 1));
        const int e = static_cast<int>(*entry);
        if (auto [at, fresh] = entryLine.emplace(e, record.Line); !fresh)
            Fault(record.Line, entryAt, "entry " + std::to_string(e) + " is given twice (first on line " + std::to_string(at->second) + ")");
        for (size_t c = 0; c < record.Fields.size(); ++c) {
            if (c == entryColumn) continue;
            const int v = columns[c];
            const int column = static_cast<int>(c) + 1;
            const std::string& field = record.Fields[c];
            const std::string caption = header.Fields[c];
            std::optional<long long> number = WholeNumber(field);
            if (!number) Fault(record.Line, column, "\"" + field + "\" is not a whole number (" + caption + ")");
            // Sizes are clamped to 1..4 bytes; the accepted range runs from the signed minimum to
            // the unsigned maximum, so 1 byte allows -128 to 255 and 2 bytes -32768 to 65535.
            const int bytes = std::clamp(table.Size(v), 1, 4);
            const long long highest = (1LL << (8 * bytes)) - 1, lowest = -(1LL << (8 * bytes - 1));
            if (*number < lowest || *number > highest)
                Fault(record.Line, column, field + " does not fit " + caption + " (" + std::to_string(bytes) +
                                               (bytes == 1 ? " byte: " : " bytes: ") + std::to_string(lowest) + " to " +
                                               std::to_string(highest) + ")");
            // Entries outside VarStart..VarEnd have no value of the variable; only 0, the number
            // the written form holds there, is accepted for them.
            if (!table.HasValue(e, v) && *number != 0)
                Fault(record.Line, column, "entry " + std::to_string(e) + " has no value of " + caption + " (only entries " +
                                               std::to_string(table.VarStart(v)) + " to " + std::to_string(table.VarEnd(v)) +
                                               " have it); it can only be 0");
            // Kept as the file keeps it: the variable's bytes, zero-extended.
            const uint32_t mask = bytes == 4 ? 0xFFFFFFFFu : (1u << (8 * bytes)) - 1;
            values.push_back({e, v, static_cast<int32_t>(static_cast<uint32_t>(*number) & mask)});
        }
    }
    // Values are set only after every line has passed, so any fault above leaves the table as it
    // was.
    for (const Value& value : values) table.SetValue(value.Entry, value.Variable, value.Number);
    // Counts the data records; the header is not one of them.
    return static_cast<int>(records.size()) - 1;
}

}  // namespace ostrel
