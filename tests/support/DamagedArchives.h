#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "util/FileIo.h"

namespace ostrel::test {

// Damage done to an archive written by WriteArchive (header at offset 0), one structure at a time,
// as it is found in archives passed around between modders.

// Little-endian numbers at a byte offset of the file.
void PutU16(const std::string& path, uint64_t offset, uint16_t value);
void PutU32(const std::string& path, uint64_t offset, uint32_t value);

// The position of `name` in the archive's block table.
uint32_t BlockIndexOf(const std::string& path, const std::string& name);

// Changes block table entry `index` (file position, stored size, file size, flags), decrypted for
// the change and encrypted again.
void EditBlockEntry(const std::string& path, uint32_t index, const std::function<void(std::array<uint32_t, 4>&)>& edit);

// Sets word `word` of the sector table of the (unencrypted) file at block `index`.
void EditSectorTable(const std::string& path, uint32_t index, uint32_t word, uint32_t value);

// Gives the file at block `index` new stored data, appended to the archive: `stored` as the
// archive keeps it (sector table and sectors of a compressed file), `fileSize` bytes once read.
void ReplaceStoredData(const std::string& path, uint32_t index, const Bytes& stored, uint32_t fileSize);

// Gives the file `from` of the archive the name `to` in the hash table (the file list stays as it
// was), for names the MPQ library refuses to write, such as "(signature)".
void RenameInHashTable(const std::string& path, const std::string& from, const std::string& to);

}  // namespace ostrel::test
