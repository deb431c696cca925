#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "strings/CustomFile.h"
#include "util/Lines.h"

namespace ostrel {

// TBL string tables: a 16-bit count n, n 16-bit start positions, then the string bytes. String i
// runs from its start to the byte before the start of string i + 1; the last one to the end of
// the file. Its terminating zero belongs to it.
//
// Images come from anywhere, so nothing is trusted: a start that lies outside the image, or whose
// entry in the position table lies outside it, gives an empty string. When the next start does not
// lie after a string's start (tables that share one copy of a text), the string runs to its first
// zero byte, that byte included.

// The longest display form; longer ones are cut at a whole character or escape.
inline constexpr size_t TblDisplayFormLimit = 255;

// The number of strings an image says it holds (0 for an image too short to say).
size_t TblStringCount(const Bytes& image);

// The raw bytes of every string of an image, in order (as many as the count says), as views into
// the image: strings that share their bytes cost nothing, however many there are.
std::vector<std::string_view> TblStrings(const Bytes& image);
std::vector<std::string_view> TblStrings(Bytes&&) = delete;  // the views would outlive the image

// The raw bytes of string `index` (counted from 0) as TblStrings gives them; nullopt when the
// image has no such string.
std::optional<std::string_view> TblString(const Bytes& image, size_t index);
std::optional<std::string_view> TblString(Bytes&&, size_t) = delete;

// Bytes 32..127 stand for themselves; every other byte, read as a signed 8-bit number, becomes
// "<" + number + ">": 0 is "<0>", 10 is "<10>", 233 is "<-23>".
std::string TblDisplayForm(std::string_view bytes);

// A string as a name: its first part (up to its first zero byte), without control bytes (colours,
// line breaks), bytes above 127 read as Latin-1, and no blanks at either end. "UED Soldier\0*\0
// Ground Units" gives "UED Soldier".
std::string TblLabel(std::string_view bytes);

// Whether a string-table list starts with the item "None" (so that item k stands for string k
// counted from 1): on the pages of weapons, images, upgrades, techdata, sfxdata, portdata and
// orders, and for the images string table on every page.
bool TblListHasNone(int currentKind, bool isImagesTable);

// The display forms of all strings of a loaded image, after "None" when `withNone`. Each is at
// most TblDisplayFormLimit characters, so the list costs at most that per string whatever the
// strings claim. Throws Error("Failed to load {Name}.") when the file is not loaded.
Lines TblToList(const CustomFile& file, bool withNone);

// The labels (TblLabel) of all strings of a loaded image, after "None" when `withNone`.
// Throws Error("Failed to load {Name}.") when the file is not loaded.
Lines TblLabels(const CustomFile& file, bool withNone);

// A TBL image of the given texts, each followed by its terminating zero. Throws Error when the
// texts do not fit the 16-bit count and positions.
Bytes MakeTbl(const Lines& texts);

}  // namespace ostrel
