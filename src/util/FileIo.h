#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "util/InputLimits.h"

namespace ostrel {

using Bytes = std::vector<uint8_t>;

// Reads a whole file. Throws Error with the system's reason when it cannot be read.
Bytes ReadWholeFile(const std::string& path);
// The same for a file of a kind with a size limit: a larger file is refused before anything is
// allocated, with TooLargeMessage.
Bytes ReadWholeFile(const std::string& path, const FileLimit& limit);
// Throws Error with TooLargeMessage when the file at `path` is larger than the limit; a file whose
// size cannot be told passes (reading it reports the reason).
void CheckFileSize(const std::string& path, const FileLimit& limit);

// Writes a file so that a failure never leaves a half-written target: the bytes go to a temporary
// file in the target's folder, flushed to the disk, which then replaces the target (and the folder
// is flushed too). A symbolic link is written through to its target; a read-only target is refused.
// Throws Error naming the path and the system's reason; the old file is then untouched.
void WriteFileSafely(const std::string& path, const Bytes& bytes);
void WriteFileSafely(const std::string& path, const std::string& text);

// A path for a temporary file beside `path`: in its folder, so that it can take its place in one
// step, named so that one left by a writer that was killed is known as such (util/TempFiles.h).
std::string TemporaryPathBeside(const std::string& path);
// Moves the temporary file over `target` in one step, with the permissions of the file it replaces.
std::error_code ReplaceWithTemporary(const std::string& temporary, const std::string& target);
// Copies a whole file, creating or emptying `to`. Where the file system can, the copy shares the
// blocks of the original, which costs nothing whatever the size.
std::error_code CopyWholeFile(const std::string& from, const std::string& to);

// The file that `path` leads to through symbolic links: writers write there and keep the link.
std::string FollowLinks(const std::string& path);
// Why the existing file at `path` may not be written (the system's reason, "Permission denied"),
// also where the system would let this user write anyway (as root): read-only is how a person
// protects a file. nullopt when it may be, or does not exist.
std::optional<std::string> WhyNotWritable(const std::string& path);

bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
// Creates a folder and the folders above it. Throws Error when it cannot.
void MakeFolder(const std::string& folder);

}  // namespace ostrel
