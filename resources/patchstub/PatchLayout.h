// The layout of a self-executing patch, as its stub reads it; shared with the tests that feed it
// damaged patches. Layout after the stub (little-endian): the stub's own length S at offset 24; at
// S "VORK", the plugin count P and 1; P plugin blocks (u32 id, u32 L, u32 M, L bytes, then M times
// u32 id, u32 N, N bytes); zero bytes up to the next multiple of 512; the archive up to the end.
//
// The stub reads its own file through Windows handles, the tests through PatchFile: ReadLayout
// takes any file with Read(at, buffer, count) and Size().
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace ostrel::patchstub {

constexpr uint64_t LengthOffset = 24;
constexpr uint64_t Alignment = 512;

struct Layout {
    uint64_t stubLength = 0;
    uint32_t pluginCount = 0;
    uint32_t version = 0;
    uint64_t archiveOffset = 0;
    uint64_t archiveSize = 0;
};

// The file, read piece by piece; every read is checked against its length.
class PatchFile {
public:
    explicit PatchFile(const std::string& path) : file_(std::fopen(path.c_str(), "rb")) {
        if (file_ && std::fseek(file_, 0, SEEK_END) == 0) {
            long end = std::ftell(file_);
            size_ = end < 0 ? 0 : static_cast<uint64_t>(end);
        }
    }
    ~PatchFile() {
        if (file_) std::fclose(file_);
    }
    PatchFile(const PatchFile&) = delete;
    PatchFile& operator=(const PatchFile&) = delete;

    bool Open() const { return file_ != nullptr; }
    uint64_t Size() const { return size_; }

    bool Read(uint64_t at, void* buffer, uint64_t count) {
        if (at > size_ || count > size_ - at) return false;
        if (std::fseek(file_, static_cast<long>(at), SEEK_SET) != 0) return false;
        return std::fread(buffer, 1, static_cast<size_t>(count), file_) == count;
    }

private:
    std::FILE* file_;
    uint64_t size_ = 0;
};

template <class File>
bool ReadU32(File& file, uint64_t at, uint32_t& value) {
    unsigned char b[4];
    if (!file.Read(at, b, 4)) return false;
    value = static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
            static_cast<uint32_t>(b[3]) << 24;
    return true;
}

// Reads the layout; on failure `error` says what is wrong.
template <class File>
bool ReadLayout(File& file, Layout& layout, std::string& error) {
    uint32_t stubLength = 0;
    if (!ReadU32(file, LengthOffset, stubLength)) {
        error = "The file is too short to be a patch.";
        return false;
    }
    layout.stubLength = stubLength;
    char magic[4];
    if (!file.Read(layout.stubLength, magic, 4) || std::memcmp(magic, "VORK", 4) != 0) {
        error = "No patch data follows the program (\"VORK\" is missing at offset " + std::to_string(stubLength) + ").";
        return false;
    }
    if (!ReadU32(file, layout.stubLength + 4, layout.pluginCount) || !ReadU32(file, layout.stubLength + 8, layout.version)) {
        error = "The patch data ends early.";
        return false;
    }
    uint64_t at = layout.stubLength + 12;
    for (uint32_t p = 0; p < layout.pluginCount; ++p) {
        uint32_t id = 0, length = 0, modules = 0;
        if (!ReadU32(file, at, id) || !ReadU32(file, at + 4, length) || !ReadU32(file, at + 8, modules)) {
            error = "Plugin " + std::to_string(p + 1) + " ends early.";
            return false;
        }
        at += 12 + uint64_t{length};
        for (uint32_t m = 0; m < modules; ++m) {
            uint32_t moduleLength = 0;
            if (!ReadU32(file, at + 4, moduleLength)) {
                error = "A module of plugin " + std::to_string(p + 1) + " ends early.";
                return false;
            }
            at += 8 + uint64_t{moduleLength};
        }
        if (at > file.Size()) {
            error = "Plugin " + std::to_string(p + 1) + " ends early.";
            return false;
        }
    }
    layout.archiveOffset = (at + Alignment - 1) / Alignment * Alignment;
    if (layout.archiveOffset >= file.Size()) {
        error = "The patch holds no archive.";
        return false;
    }
    layout.archiveSize = file.Size() - layout.archiveOffset;
    return true;
}

// Whether an archive header (or the header of an archive's user data) starts at `at`.
template <class File>
bool StartsLikeArchive(File& file, uint64_t at) {
    unsigned char header[4];
    if (!file.Read(at, header, 4)) return false;
    // Compared piece by piece, so the stub itself holds no archive signature that a search could find.
    return header[0] == 'M' && header[1] == 'P' && header[2] == 'Q' && (header[3] == 0x1A || header[3] == 0x1B);
}

}  // namespace ostrel::patchstub
