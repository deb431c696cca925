#pragma once
#include <string>
#include <vector>

#include "util/FileIo.h"

namespace ostrel {

// Stand-ins for the game's own files in Default/, which are not ours to ship: the eleven DAT
// tables of their exact sizes with every value 0, the five string tables with generated strings,
// a command-icon graphic whose frames show their numbers, and the three palettes. They let the
// program start anywhere until the person puts the game's files there.

struct PlaceholderFile {
    std::string Name;  // below Default/
    Bytes Data;
};

// The name of the record of what was generated, below Default/.
inline constexpr const char* PlaceholderRecordName = "Placeholders.txt";
inline constexpr const char* PlaceholderReadmeName = "README.txt";

// Every placeholder file, made from the format files (for the DAT sizes) and, when present, the
// entry lists (for the names in the string tables) below `programDir`. Throws Error when a format
// file cannot be read.
std::vector<PlaceholderFile> MakePlaceholderDefaults(const std::string& programDir);

// Writes every placeholder that Default/ lacks (names compared without regard to letter case)
// and README.txt when it is missing; a file already there is never touched. Notes each file
// written in Default/Placeholders.txt. Returns the names written. Throws Error.
std::vector<std::string> WriteMissingPlaceholders(const std::string& programDir);

// Whether Default/<name> is still the placeholder that was generated there (so replacing it with
// the game's file loses nothing of the person's).
bool IsPlaceholderDefault(const std::string& programDir, const std::string& name);

}  // namespace ostrel
