#pragma once
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel {

// Checks of an MPQ archive's structure, made before the MPQ library reads it. Mod archives come
// from anywhere, and the library trusts its tables: a sector size it divides by, positions and
// counts it reads and allocates by, a file's own sector table that it copies by. Each check here
// stands for a field the library would otherwise follow.
//
// The archive is read as the game reads it: format version 1 (a 32-byte header; later fields are
// not used), its header at the first multiple of 512 bytes that holds one.

// The header fields the checks rest on.
struct MpqHeaderFacts {
    uint64_t HeaderOffset = 0;  // where the header starts in the file
    uint32_t SectorSize = 0;
    uint64_t FileSize = 0;      // of the whole file
};

struct ArchiveCheck {
    enum Result {
        NoArchive,  // no archive header at all
        Sound,
        Damaged,    // a header, but fields that cannot be followed; Reason says which
        GivenUp,    // the search through the file was given up before it ended
    };
    Result Outcome = NoArchive;
    std::string Reason;
    MpqHeaderFacts Facts;
};

// Reads `size` bytes at `offset` of the file checked; false when they are not all there.
using ReadAt = std::function<bool(uint64_t offset, void* into, size_t size)>;
// Reads out of an open file stream.
ReadAt ReaderOf(std::ifstream& in);

// Told how far the search for a header has come through a long file (bytes of `total`); false
// gives the search up. Called between large pieces of the file, never for a short one.
using SearchProgress = std::function<bool(uint64_t done, uint64_t total)>;

ArchiveCheck CheckArchiveHeader(uint64_t fileSize, const ReadAt& read, const SearchProgress& progress = {});
ArchiveCheck CheckArchiveFile(const std::string& path, const SearchProgress& progress = {});

// The largest sector the checks accept (the game's archives use 4096 bytes).
inline constexpr uint32_t MaxSectorSize = 1u << 20;

// One file of the archive, as its table entry describes it.
struct ArchivedFileFacts {
    uint64_t RawPosition = 0;  // of its data, from the start of the file
    uint32_t StoredSize = 0;   // bytes of data in the archive
    uint32_t FileSize = 0;     // bytes once read
    uint32_t Flags = 0;        // the table's flags (below)
    uint32_t Key = 0;          // of an encrypted file
};

// The table flags the checks look at.
inline constexpr uint32_t MpqFlagImplode = 0x00000100;
inline constexpr uint32_t MpqFlagCompressMask = 0x0000FF00;
inline constexpr uint32_t MpqFlagEncrypted = 0x00010000;
inline constexpr uint32_t MpqFlagFixKey = 0x00020000;  // the key follows the file's position
inline constexpr uint32_t MpqFlagPatchFile = 0x00100000;
inline constexpr uint32_t MpqFlagSingleUnit = 0x01000000;
inline constexpr uint32_t MpqFlagSectorCrc = 0x04000000;
inline constexpr uint32_t MpqFlagExists = 0x80000000;

// Whether a file described so may be read: nullopt when it may, else the reason. Its data must lie
// inside the archive, and a file stored in sectors must have a sector table that describes that
// data; `maxSize` bounds the size the file claims.
std::optional<std::string> CheckArchivedFile(const ArchivedFileFacts& file, const MpqHeaderFacts& archive,
                                             uint32_t maxSize, const ReadAt& read);

// The archive format's cipher for tables and sector tables (the library keeps its own to itself).
// The block table's key is MpqBlockTableKey; a sector table's is its file's key minus one.
void DecryptMpqWords(std::span<uint32_t> words, uint32_t key);
void EncryptMpqWords(std::span<uint32_t> words, uint32_t key);
inline constexpr uint32_t MpqBlockTableKey = 0xEC83B3A3;

// The format's hash of a name (letter case ignored): of `type` 0 for its place in the hash table, 1
// and 2 for the two hashes that identify it, 3 for a key (as of "(hash table)", the hash table's).
uint32_t MpqHashString(std::string_view name, uint32_t type);

}  // namespace ostrel
