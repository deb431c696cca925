#pragma once
#include <string>

#include "util/FileIo.h"
#include "util/InputLimits.h"

namespace ostrel {

// One whole file image (a string table or the command-icon graphic) with its name. It is kept
// unparsed; a CustomFile whose Length is 0 counts as not loaded.
struct CustomFile {
    std::string Name;
    Bytes Data;

    uint32_t Length() const { return static_cast<uint32_t>(Data.size()); }
    bool Empty() const { return Data.empty(); }
    bool Loaded() const { return !Data.empty(); }
    void Clear() {
        Name.clear();
        Data.clear();
    }

    // Reads a whole file. Name becomes `path` in every case. Throws Error:
    // "{path} was not found. Ostrel may not work properly." when the file cannot be opened (Data
    // keeps what it held), "Failed to load {path}. Ostrel may not work properly." when fewer bytes
    // arrive than the file's length (Data then has the file's length, the missing part zero).
    //
    // A file larger than `limit` is refused unread with TooLargeMessage; Data keeps what it held.
    void LoadFile(const std::string& path, const FileLimit& limit);

    // Takes over a buffer read from an archive; Name becomes "Mpq import".
    void LoadBuffer(Bytes buffer);
};

// The name an image taken from an archive carries.
inline constexpr const char* MpqImportName = "Mpq import";

}  // namespace ostrel
