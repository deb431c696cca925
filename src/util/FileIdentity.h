#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace ostrel {

// What tells one state of a file from another without reading it: the file itself (device and
// inode), its size and its time of last change. A file written again, or replaced by another, has
// a different identity.
struct FileIdentity {
    uint64_t Device = 0, Inode = 0, Size = 0;
    int64_t ChangedSeconds = 0, ChangedNanoseconds = 0;
    bool operator==(const FileIdentity&) const = default;
};

// nullopt when the file cannot be looked at (or on a system without inodes).
std::optional<FileIdentity> IdentityOf(const std::string& path);

}  // namespace ostrel
