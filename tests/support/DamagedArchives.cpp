/*
 * Edits archives on disk in place: each helper reads the whole file, changes some bytes and writes
 * it back through WriteFileSafely, so each call sees the result of the one before it.
 * EditBlockEntry decrypts the block table, hands one four-word entry to a callback and encrypts
 * the table again. EditSectorTable and ReplaceStoredData build on EditBlockEntry, while
 * BlockIndexOf asks the MPQ library which entry a name uses. RenameInHashTable works the same way
 * on the hash table, using the name hashes to find and place entries.
 */
#include "support/DamagedArchives.h"

#include <vector>

#include "archives/MpqCheck.h"
#include "archives/StormLibrary.h"
#include "util/FileIo.h"

namespace ostrel::test {

namespace {

// Little-endian: the loop starts at the highest byte and shifts each lower one in, so bytes 01 02
// 03 04 give 0x04030201; at() throws when the four bytes run past the end.
uint32_t GetU32(const Bytes& bytes, uint64_t offset) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | bytes.at(offset + static_cast<uint64_t>(i));
    return value;
}

void SetU32(Bytes& bytes, uint64_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes.at(offset + static_cast<uint64_t>(i)) = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

void PutU16(const std::string& path, uint64_t offset, uint16_t value) {
    Bytes bytes = ReadWholeFile(path);
    bytes.at(offset) = static_cast<uint8_t>(value);
    bytes.at(offset + 1) = static_cast<uint8_t>(value >> 8);
    WriteFileSafely(path, bytes);
}

void PutU32(const std::string& path, uint64_t offset, uint32_t value) {
    Bytes bytes = ReadWholeFile(path);
    SetU32(bytes, offset, value);
    WriteFileSafely(path, bytes);
}

uint32_t BlockIndexOf(const std::string& path, const std::string& name) {
    const StormFunctions& storm = RequireStorm();
    HANDLE archive = nullptr;
    HANDLE file = nullptr;
    // Stays 0xFFFFFFFF when the archive or the file cannot be opened.
    DWORD index = 0xFFFFFFFF;
    if (storm.SFileOpenArchive(path.c_str(), 0, MPQ_OPEN_READ_ONLY, &archive)) {
        if (storm.SFileOpenFileEx(archive, name.c_str(), 0, &file)) {
            storm.SFileGetFileInfo(file, SFileInfoFileIndex, &index, sizeof(index), nullptr);
            storm.SFileCloseFile(file);
        }
        storm.SFileCloseArchive(archive);
    }
    return index;
}

void EditBlockEntry(const std::string& path, uint32_t index, const std::function<void(std::array<uint32_t, 4>&)>& edit) {
    Bytes bytes = ReadWholeFile(path);
    // Header words at 20 and 28 are the block table's position and entry count; the table is
    // decrypted and encrypted as one run of words with the block table key.
    const uint32_t tableAt = GetU32(bytes, 20);
    const uint32_t count = GetU32(bytes, 28);
    std::vector<uint32_t> table(count * 4);
    for (size_t i = 0; i < table.size(); ++i) table[i] = GetU32(bytes, tableAt + 4 * i);
    DecryptMpqWords(table, MpqBlockTableKey);
    std::array<uint32_t, 4> entry{};
    // at() throws for an index past the table, before the file is touched.
    for (size_t i = 0; i < 4; ++i) entry[i] = table.at(index * 4 + i);
    edit(entry);
    for (size_t i = 0; i < 4; ++i) table[index * 4 + i] = entry[i];
    EncryptMpqWords(table, MpqBlockTableKey);
    for (size_t i = 0; i < table.size(); ++i) SetU32(bytes, tableAt + 4 * i, table[i]);
    WriteFileSafely(path, bytes);
}

void EditSectorTable(const std::string& path, uint32_t index, uint32_t word, uint32_t value) {
    uint32_t position = 0;
    // The callback only reads the entry's file position, so the table is written back unchanged;
    // the sector table starts there, so word 2 lies 8 bytes in.
    EditBlockEntry(path, index, [&position](std::array<uint32_t, 4>& entry) { position = entry[0]; });
    PutU32(path, position + 4ull * word, value);
}

void ReplaceStoredData(const std::string& path, uint32_t index, const Bytes& stored, uint32_t fileSize) {
    Bytes bytes = ReadWholeFile(path);
    // The new data goes at the old end of the file, and that position is cut to 32 bits as the
    // block entry holds it.
    const auto position = static_cast<uint32_t>(bytes.size());
    bytes.insert(bytes.end(), stored.begin(), stored.end());
    WriteFileSafely(path, bytes);
    EditBlockEntry(path, index, [&](std::array<uint32_t, 4>& entry) {
        entry[0] = position;
        entry[1] = static_cast<uint32_t>(stored.size());
        entry[2] = fileSize;
        // Every flag other than the compression bits is cleared and the exists flag is set.
        entry[3] = MpqFlagExists | (entry[3] & MpqFlagCompressMask);
    });
}

void RenameInHashTable(const std::string& path, const std::string& from, const std::string& to) {
    Bytes bytes = ReadWholeFile(path);
    const uint32_t tableAt = GetU32(bytes, 16);
    const uint32_t count = GetU32(bytes, 24);
    // The table key is the type 3 hash of "(hash table)"; type 1 and type 2 hashes give a name's
    // two check hashes, and the type 0 hash gives its first slot.
    const uint32_t key = MpqHashString("(hash table)", 3);
    std::vector<uint32_t> table(count * 4);
    for (size_t i = 0; i < table.size(); ++i) table[i] = GetU32(bytes, tableAt + 4 * i);
    DecryptMpqWords(table, key);
    // An entry is the name's two hashes, its language and platform, and its block index.
    constexpr uint32_t Empty = 0xFFFFFFFF, Deleted = 0xFFFFFFFE;
    uint32_t block = Empty, language = 0;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t* entry = &table[i * 4];
        // Block indexes at or above Deleted mark empty or deleted slots, so only a live entry of
        // `from` matches; it is turned into a deleted slot rather than an empty one.
        if (entry[0] == MpqHashString(from, 1) && entry[1] == MpqHashString(from, 2) && entry[3] < Deleted) {
            block = entry[3];
            language = entry[2];
            entry[0] = entry[1] = entry[2] = Empty;
            entry[3] = Deleted;
            break;
        }
    }
    // Linear probing from the name's first slot; the mask needs a power-of-two count (count 16
    // masks with 15). The first empty or deleted slot is taken, which can be the one `from` just
    // left.
    uint32_t slot = MpqHashString(to, 0) & (count - 1);
    while (table[slot * 4 + 3] < Deleted) slot = (slot + 1) & (count - 1);
    table[slot * 4] = MpqHashString(to, 1);
    table[slot * 4 + 1] = MpqHashString(to, 2);
    table[slot * 4 + 2] = language;
    table[slot * 4 + 3] = block;
    EncryptMpqWords(table, key);
    for (size_t i = 0; i < table.size(); ++i) SetU32(bytes, tableAt + 4 * i, table[i]);
    WriteFileSafely(path, bytes);
}

}  // namespace ostrel::test
