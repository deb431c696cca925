#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "util/Lines.h"

namespace ostrel {

// Names of images, sprites, sounds, portraits, campaign maps and script IDs taken from the game's
// own tables: an image by its GRP file (images.tbl), a sprite by its image, a sound by its file
// (sfxdata.tbl), a portrait by its folder (portdata.tbl), a map by mapdata.tbl, a script ID by the
// first image that runs it. They replace only the numbered names the program ships with
// ("Image #12"); a line somebody wrote stays as it is.

// One list of Data/ and the names the tables give its lines ("" where they give none).
struct DerivedList {
    std::string ListName;             // "images" for Data/images.txt
    std::vector<std::string> Prefixes;  // a line of a prefix followed by a number is a shipped placeholder
    Lines Names;
};

// The readable form of a file name of a string table: up to its terminating zero, without
// control bytes, without a leading "unit\" and without the extension ("unit\terran\marine.grp"
// gives "terran\marine").
std::string ReadableFileName(std::string_view raw);

// Whether `line` is one of the numbered names shipped for the list.
bool IsPlaceholderName(const std::string& line, const std::vector<std::string>& prefixes);

// The names the tables in `tablesDir` give (images.dat, sprites.dat, sfxdata.dat, portdata.dat,
// mapdata.dat and the four string tables, found without regard to letter case), read with the
// format files of `programDir`. Sprites and script IDs are named after their image as
// `imageList` (the lines of Data/images.txt) names it once named. A table that is missing or of
// the wrong size gives no names for the lists that need it.
std::vector<DerivedList> DeriveNames(const std::string& programDir, const std::string& tablesDir,
                                     const Lines& imageList);

// A table or string table the names would come from that gives none, and why ("not in the
// folder", "100 bytes, where a sprites table has 4818").
struct SkippedTable {
    std::string FileName;  // "sprites.dat"
    std::string Reason;
    bool operator==(const SkippedTable&) const = default;
};
std::vector<SkippedTable> SkippedTables(const std::string& programDir, const std::string& tablesDir);
// How many tables and string tables the names come from: when all are skipped, nothing is named.
size_t NameSourceCount();

// `lines` with every placeholder line that has a derived name replaced by it.
Lines MergeDerivedNames(const Lines& lines, const DerivedList& derived, int* replaced = nullptr);

struct NamedListReport {
    std::string FileName;  // "images.txt"
    int Replaced = 0;      // placeholder lines given a name
    int Placeholders = 0;  // placeholder lines left, for want of a name
};

// Writes the derived names into the lists of Data/ below `programDir`. A list file that is
// missing is skipped; one that changes is written whole and safely. Throws Error when a file
// cannot be written.
std::vector<NamedListReport> WriteDerivedNames(const std::string& programDir, const std::string& tablesDir);

}  // namespace ostrel
