/*
 * Packs one table entry into a clipboard record and unpacks it again. MakeClipRecord sets the kind
 * and ID words, lets the table fill the value words, and writes each word little-endian into a
 * buffer of at least ClipRecordSize. PasteClipRecord reads words without bounds checks, so
 * ClipRecordFits must accept the record first.
 */
#include "editor/Clipboard.h"

#include <algorithm>
#include <vector>

#include "dat/Kinds.h"

namespace ostrel {

namespace {

constexpr size_t HeaderWords = 2;  // kind, entry ID

size_t RecordSizeFor(const FileData& table) {
    // Two header words plus one word per variable, at 4 bytes each: a table of 59 variables gives
    // (2 + 59) * 4 = 244 bytes.
    return (HeaderWords + static_cast<size_t>(table.Varcount())) * 4;
}

uint32_t ReadWord(const Bytes& bytes, size_t word) {
    size_t at = word * 4;
    return uint32_t{bytes[at]} | uint32_t{bytes[at + 1]} << 8 | uint32_t{bytes[at + 2]} << 16 |
           uint32_t{bytes[at + 3]} << 24;
}

void WriteWord(Bytes& bytes, size_t word, uint32_t value) {
    size_t at = word * 4;
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

Bytes MakeClipRecord(const FileData& table, int kind, int id) {
    std::vector<uint32_t> words(RecordSizeFor(table) / 4, 0);
    words[0] = static_cast<uint32_t>(kind);
    words[1] = static_cast<uint32_t>(id);
    table.EntryToRecord(id, words.data());

    // Padding to ClipRecordSize keeps smaller tables at the fixed size, and the bytes after the
    // last value stay 0.
    Bytes record(std::max(ClipRecordSize, words.size() * 4), 0);
    for (size_t w = 0; w < words.size(); ++w) WriteWord(record, w, words[w]);
    return record;
}

std::optional<int32_t> ClipRecordKind(const Bytes& record) {
    if (record.size() < 4) return std::nullopt;
    return static_cast<int32_t>(ReadWord(record, 0));
}

bool ClipRecordFits(const Bytes& record, const FileData& table) {
    auto kind = ClipRecordKind(record);
    return kind && *kind >= 0 && *kind < DatKindCount && record.size() >= RecordSizeFor(table);
}

void PasteClipRecord(const Bytes& record, FileData& table, int id) {
    std::vector<uint32_t> words(RecordSizeFor(table) / 4);
    for (size_t w = 0; w < words.size(); ++w) words[w] = ReadWord(record, w);
    table.RecordToEntry(id, words.data());
}

}  // namespace ostrel
