#include "archives/MpqCheck.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <fstream>
#include <system_error>
#include <filesystem>

#include "util/Paths.h"

namespace ostrel {

namespace {

constexpr uint32_t HeaderSignature = 0x1A51504D;  // "MPQ\x1A"
constexpr uint32_t HeaderSize = 32;
constexpr uint64_t HeaderAlignment = 512;
constexpr uint32_t TableEntrySize = 16;  // of a hash or block table entry

uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

ArchiveCheck Damaged(std::string reason) {
    ArchiveCheck check;
    check.Outcome = ArchiveCheck::Damaged;
    check.Reason = std::move(reason);
    return check;
}

bool IsPowerOfTwo(uint32_t n) { return n != 0 && (n & (n - 1)) == 0; }

// A table of `count` entries at `position` (from the start of the file) lies inside the file.
bool TableInside(uint64_t position, uint32_t count, uint64_t fileSize) {
    return position <= fileSize && uint64_t{count} * TableEntrySize <= fileSize - position;
}

const std::array<uint32_t, 0x500>& CryptTable() {
    static const std::array<uint32_t, 0x500> table = [] {
        std::array<uint32_t, 0x500> t{};
        uint32_t seed = 0x00100001;
        for (uint32_t first = 0; first < 0x100; ++first) {
            for (uint32_t i = 0, index = first; i < 5; ++i, index += 0x100) {
                seed = (seed * 125 + 3) % 0x2AAAAB;
                uint32_t high = (seed & 0xFFFF) << 16;
                seed = (seed * 125 + 3) % 0x2AAAAB;
                t[index] = high | (seed & 0xFFFF);
            }
        }
        return t;
    }();
    return table;
}

}  // namespace

void DecryptMpqWords(std::span<uint32_t> words, uint32_t key) {
    const auto& table = CryptTable();
    uint32_t seed = 0xEEEEEEEE;
    for (uint32_t& word : words) {
        seed += table[0x400 + (key & 0xFF)];
        uint32_t plain = word ^ (key + seed);
        key = ((~key << 0x15) + 0x11111111) | (key >> 0x0B);
        seed = plain + seed + (seed << 5) + 3;
        word = plain;
    }
}

void EncryptMpqWords(std::span<uint32_t> words, uint32_t key) {
    const auto& table = CryptTable();
    uint32_t seed = 0xEEEEEEEE;
    for (uint32_t& word : words) {
        seed += table[0x400 + (key & 0xFF)];
        uint32_t plain = word;
        word = plain ^ (key + seed);
        key = ((~key << 0x15) + 0x11111111) | (key >> 0x0B);
        seed = plain + seed + (seed << 5) + 3;
    }
}

uint32_t MpqHashString(std::string_view name, uint32_t type) {
    const auto& table = CryptTable();
    uint32_t seed1 = 0x7FED7FED, seed2 = 0xEEEEEEEE;
    for (char c : name) {
        uint32_t ch = static_cast<uint8_t>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c == '/' ? '\\' : c);
        seed1 = table[(type << 8) + ch] ^ (seed1 + seed2);
        seed2 = ch + seed1 + seed2 + (seed2 << 5) + 3;
    }
    return seed1;
}

namespace {

// Whether a sound header starts at `at`, a damaged one, or none.
ArchiveCheck CheckHeaderAt(uint64_t at, uint64_t fileSize, const ReadAt& read);

// Where the archive of a self-executing patch starts, when the file is laid out as one: the
// program's length at offset 24, "VORK" there, the plugin blocks, then the archive at the next
// multiple of 512. nullopt for any other file.
std::optional<uint64_t> PatchArchiveOffset(uint64_t fileSize, const ReadAt& read) {
    // No patch carries more; a count beyond it is some other file's bytes.
    constexpr uint32_t mostBlocks = 4096;
    auto u32 = [&read](uint64_t at, uint32_t& value) {
        uint8_t bytes[4];
        if (!read(at, bytes, 4)) return false;
        value = U32(bytes);
        return true;
    };
    uint32_t stubLength = 0, plugins = 0;
    uint8_t magic[4];
    if (!u32(24, stubLength) || !read(stubLength, magic, 4) || std::memcmp(magic, "VORK", 4) != 0 ||
        !u32(uint64_t{stubLength} + 4, plugins) || plugins > mostBlocks)
        return std::nullopt;
    uint64_t at = uint64_t{stubLength} + 12;
    for (uint32_t p = 0; p < plugins; ++p) {
        uint32_t length = 0, modules = 0;
        if (!u32(at + 4, length) || !u32(at + 8, modules) || modules > mostBlocks) return std::nullopt;
        at += 12 + uint64_t{length};
        for (uint32_t m = 0; m < modules && at <= fileSize; ++m) {
            if (!u32(at + 4, length)) return std::nullopt;
            at += 8 + uint64_t{length};
        }
        if (at > fileSize) return std::nullopt;
    }
    return (at + HeaderAlignment - 1) / HeaderAlignment * HeaderAlignment;
}

// Calls `visit` with each offset where an archive header can start, in file order, until it
// returns true. An archive starts the file, or follows a program: the one a self-executing patch
// names, or, after another program ("MZ"), any multiple of 512. The search through a program reads
// the file in large pieces, so a file that is no archive costs one read of it at most; `progress`
// hears of each piece and may give the search up (then false).
bool ForEachHeaderPlace(uint64_t fileSize, const ReadAt& read, const SearchProgress& progress,
                        const std::function<bool(uint64_t)>& visit) {
    if (visit(0)) return true;
    if (std::optional<uint64_t> patch = PatchArchiveOffset(fileSize, read)) {
        if (*patch > 0 && *patch < fileSize) visit(*patch);
        return true;
    }
    uint8_t mark[2];
    if (!read(0, mark, 2) || mark[0] != 'M' || mark[1] != 'Z') return true;
    constexpr uint64_t piece = 1u << 20;  // a multiple of the alignment
    std::vector<uint8_t> buffer;
    for (uint64_t start = HeaderAlignment; start < fileSize; start += piece) {
        if (progress && !progress(start, fileSize)) return false;
        const uint64_t length = std::min<uint64_t>(piece, fileSize - start);
        buffer.resize(static_cast<size_t>(length));
        if (!read(start, buffer.data(), buffer.size())) return true;
        for (uint64_t at = 0; at + 4 <= length; at += HeaderAlignment)
            if (U32(buffer.data() + at) == HeaderSignature && visit(start + at)) return true;
    }
    return true;
}

}  // namespace

ArchiveCheck CheckArchiveHeader(uint64_t fileSize, const ReadAt& read, const SearchProgress& progress) {
    // The first header found, as the library and the game look for it.
    ArchiveCheck found;
    const bool ended = ForEachHeaderPlace(fileSize, read, progress, [&](uint64_t at) {
        found = CheckHeaderAt(at, fileSize, read);
        return found.Outcome != ArchiveCheck::NoArchive;
    });
    if (!ended) found = {ArchiveCheck::GivenUp, "", {}};
    return found;
}

namespace {

ArchiveCheck CheckHeaderAt(uint64_t at, uint64_t fileSize, const ReadAt& read) {
    {
        uint8_t header[HeaderSize];
        if (!read(at, header, sizeof(header))) return {};
        if (U32(header) != HeaderSignature || U32(header + 4) < HeaderSize) return {};

        const uint16_t shift = U16(header + 14);
        if (shift > 11 || (512u << shift) > MaxSectorSize)
            return Damaged("its sector size (field 14 of the header, " + std::to_string(shift) + ") is impossible.");
        // Table positions count from the header, in 32 bits, as the format's first version has them.
        const uint64_t hashAt = static_cast<uint32_t>(static_cast<uint32_t>(at) + U32(header + 16));
        const uint64_t blockAt = static_cast<uint32_t>(static_cast<uint32_t>(at) + U32(header + 20));
        const uint32_t hashCount = U32(header + 24);
        const uint32_t blockCount = U32(header + 28);
        if (!IsPowerOfTwo(hashCount))
            return Damaged("its hash table has " + std::to_string(hashCount) + " entries, which is no power of two.");
        if (!TableInside(hashAt, hashCount, fileSize)) return Damaged("its hash table lies outside the file.");
        if (!TableInside(blockAt, blockCount, fileSize)) return Damaged("its block table lies outside the file.");

        ArchiveCheck check;
        check.Outcome = ArchiveCheck::Sound;
        check.Facts = {at, 512u << shift, fileSize};
        return check;
    }
}

}  // namespace

ArchiveCheck CheckArchiveFile(const std::string& path, const SearchProgress& progress) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(NativePath(path), ec)) return {};
    std::ifstream in(NativePath(path), std::ios::binary);
    uint64_t size = std::filesystem::file_size(NativePath(path), ec);
    if (!in || ec) return {};
    return CheckArchiveHeader(size, ReaderOf(in), progress);
}

ReadAt ReaderOf(std::ifstream& in) {
    return [&in](uint64_t offset, void* into, size_t count) {
        in.clear();
        in.seekg(static_cast<std::streamoff>(offset));
        return in.read(static_cast<char*>(into), static_cast<std::streamsize>(count)) &&
               in.gcount() == static_cast<std::streamsize>(count);
    };
}

std::optional<std::string> CheckArchivedFile(const ArchivedFileFacts& file, const MpqHeaderFacts& archive,
                                             uint32_t maxSize, const ReadAt& read) {
    if (!(file.Flags & MpqFlagExists)) return "it is marked as deleted.";
    if (file.Flags & MpqFlagPatchFile) return "it is stored as a patch of another file.";
    if (file.FileSize > maxSize)
        return "it claims to be " + std::to_string(file.FileSize) + " bytes long, more than the " +
               std::to_string(maxSize) + " it can have.";
    if (file.RawPosition > archive.FileSize || file.StoredSize > archive.FileSize - file.RawPosition)
        return "its data lies outside the archive.";

    const bool compressed = (file.Flags & MpqFlagCompressMask) != 0;
    if (!compressed) {
        if (file.FileSize > file.StoredSize) return "it claims more bytes than the archive stores for it.";
        return std::nullopt;
    }
    // One compressed block, unpacked into a buffer of the claimed size.
    if ((file.Flags & MpqFlagSingleUnit) || file.FileSize == 0) return std::nullopt;

    // In sectors: a table of sector positions comes first, and the library copies by it.
    const uint64_t sectors = (uint64_t{file.FileSize} + archive.SectorSize - 1) / archive.SectorSize;
    const uint64_t entries = sectors + 1 + ((file.Flags & MpqFlagSectorCrc) ? 1 : 0);
    if (entries * 4 > file.StoredSize) return "its sector table is larger than its data.";
    std::vector<uint32_t> offsets(static_cast<size_t>(entries));
    std::vector<uint8_t> raw(offsets.size() * 4);
    if (!read(file.RawPosition, raw.data(), raw.size())) return "its sector table cannot be read.";
    for (size_t i = 0; i < offsets.size(); ++i) offsets[i] = U32(raw.data() + 4 * i);
    if (file.Flags & MpqFlagEncrypted) DecryptMpqWords(offsets, file.Key - 1);

    const std::string damaged = "its sector table is damaged.";
    if (offsets[0] != entries * 4) return damaged;
    for (uint64_t s = 0; s < sectors; ++s) {
        uint32_t start = offsets[s];
        uint32_t end = offsets[s + 1];
        uint64_t bytes = std::min<uint64_t>(archive.SectorSize, file.FileSize - s * archive.SectorSize);
        if (end <= start || end > file.StoredSize || end - start > bytes) return damaged;
    }
    if ((file.Flags & MpqFlagSectorCrc) &&
        (offsets[sectors + 1] < offsets[sectors] || offsets[sectors + 1] > file.StoredSize))
        return damaged;
    return std::nullopt;
}

}  // namespace ostrel
