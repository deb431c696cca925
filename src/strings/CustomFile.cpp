/*
 * Loads one whole file image into memory, either from disk, where the size is checked against a
 * limit before anything is read, or by taking over a buffer already read from an archive.
 */
#include "strings/CustomFile.h"

#include <fstream>

#include "util/Error.h"
#include "util/Paths.h"

namespace ostrel {

void CustomFile::LoadFile(const std::string& path, const FileLimit& limit) {
    // Name is set first, so it holds the path even when one of the throws below fires.
    Name = path;
    // A folder opens as a stream on some systems; it is no file to load either.
    std::ifstream in;
    if (FileExists(path)) in.open(NativePath(path), std::ios::binary);
    // Stays -1 when the stream never opened, and tellg also gives -1 on failure; either way the
    // not-found error follows.
    std::streamoff size = -1;
    if (in) {
        in.seekg(0, std::ios::end);
        size = in.tellg();
        in.seekg(0, std::ios::beg);
    }
    if (!in || size < 0) throw Error(path + " was not found. Ostrel may not work properly.");
    // Checked before Data is touched, so a refused file leaves the old contents in place.
    if (static_cast<uint64_t>(size) > limit.MaxBytes) throw Error(TooLargeMessage(path, static_cast<uint64_t>(size), limit));

    // Zero-filling to the full size first means a short read leaves the missing tail as zeros
    // rather than shrinking Data.
    Data.assign(static_cast<size_t>(size), 0);
    if (size > 0) in.read(reinterpret_cast<char*>(Data.data()), size);
    // Also true for an empty file, where gcount is 0 and size is 0, so an empty file loads without
    // error.
    if (in.gcount() < size) throw Error("Failed to load " + path + ". Ostrel may not work properly.");
}

void CustomFile::LoadBuffer(Bytes buffer) {
    // Taking the buffer by value and moving it in avoids a second copy when the caller passes a
    // temporary.
    Name = MpqImportName;
    Data = std::move(buffer);
}

}  // namespace ostrel
