#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>

#include "dat/FileData.h"
#include "util/FileIo.h"

namespace ostrel {

// The clipboard record of one entry, shared with every running copy of the program:
// 32-bit little-endian signed numbers, the kind at byte 0, the entry ID at byte 4, then the entry's
// values of variables 0, 1, ... one number each. The record is 244 bytes (room for 59 values);
// only a format with more variables makes it longer, so the game's tables always travel in 244 bytes.
constexpr size_t ClipRecordSize = 244;
// The clipboard format: registered under this name on Windows, a MIME type elsewhere.
constexpr const char* ClipFormatName = "ClipDAT";
constexpr const char* ClipMimeType = "application/x-ostrel-clipdat";

// The window's clipboard cannot fail to open or to be emptied; what can go wrong is that the system
// does not take the record, or that the clipboard holds none.
constexpr const char* ClipCopyFailedMessage = "Failed to copy to the clipboard, copying aborted!";
constexpr const char* ClipPasteNothingMessage = "Failed to find an object in the clipboard, pasting aborted!";

// The record of entry `id` of `table`, which is a table of `kind`. Bytes after the last value are 0.
Bytes MakeClipRecord(const FileData& table, int kind, int id);

// The kind a record names, nullopt when it is too short to name one. Any number may come back:
// the record may come from anywhere.
std::optional<int32_t> ClipRecordKind(const Bytes& record);

// True when the record names a kind of the program (0..10) and holds a value for every variable of
// `table`.
bool ClipRecordFits(const Bytes& record, const FileData& table);

// Writes the record's values into entry `id` of `table`; the record must fit the table.
void PasteClipRecord(const Bytes& record, FileData& table, int id);

}  // namespace ostrel
