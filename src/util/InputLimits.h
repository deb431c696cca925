#pragma once
#include <cstdint>
#include <string>

namespace ostrel {

// How large a file of each kind may be before it is refused unread. Every limit lies far above any
// such file of the game or of a mod, and far below what a file of that size could cost once read:
// what a file holds is kept at most a few times its size, so a limit here bounds the memory too.
struct FileLimit {
    uint64_t MaxBytes;
    const char* What;  // "a string table", as the message names the kind of file
};

// String tables: every string starts in the first 64 KB, only the last one may run on.
inline constexpr FileLimit StringTableLimit{1u << 20, "a string table"};
// The command-icon graphic and other GRP graphics read whole from disk.
inline constexpr FileLimit GraphicLimit{16u << 20, "a GRP graphic"};
// Entry lists, value lists and the other text files of the Data folder.
inline constexpr FileLimit ListFileLimit{4u << 20, "a list file"};
inline constexpr FileLimit FormatFileLimit{1u << 20, "a DAT format file"};
inline constexpr FileLimit ConfigFileLimit{16u << 20, "a configuration file"};

// A list names at most this many values, each in at most this many characters (a name cut there
// ends at a whole character); what lies beyond is not shown.
inline constexpr size_t MaxListItems = 65536;
inline constexpr size_t ListItemLimit = 255;

// "{path} is too large for a string table: it has 4294967296 bytes, the limit is 1048576."
std::string TooLargeMessage(const std::string& path, uint64_t size, const FileLimit& limit);

// What an allocation that failed is reported as: "Ostrel could not get the memory for {what}; it goes
// on without it."
std::string OutOfMemoryMessage(const std::string& what);

// A readable size: "1 MB", "16 MB", "512 KB", "100 bytes".
std::string SizeText(uint64_t bytes);

}  // namespace ostrel
