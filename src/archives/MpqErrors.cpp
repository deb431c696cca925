// The MPQ library's result codes in words. The library reports the system's own codes (errno here,
// Win32 codes on Windows) and a few of its own.
#include "archives/MpqErrors.h"

#include <StormLib.h>

#include <cerrno>
#include <cstring>

namespace ostrel {

namespace {

// Returns a fixed sentence for each code the switch lists, or nullptr for any other code. The null
// result tells MpqErrorText to build its own text instead.
const char* Meaning(uint32_t code) {
    switch (code) {
        case ERROR_FILE_NOT_FOUND: return "The file was not found";
        case ERROR_ACCESS_DENIED: return "Access was denied";
        case ERROR_INVALID_HANDLE: return "The archive is not open";
        case ERROR_NOT_ENOUGH_MEMORY: return "There is not enough memory";
        case ERROR_NOT_SUPPORTED: return "The MPQ library does not support this kind of archive";
        case ERROR_INVALID_PARAMETER: return "The MPQ library was given a value it cannot use";
        case ERROR_DISK_FULL: return "There is not enough space on the disk";
        case ERROR_ALREADY_EXISTS: return "A file of that name is already in the archive";
        case ERROR_BAD_FORMAT: return "The file is not an MPQ archive";
        case ERROR_HANDLE_EOF: return "The data ends too early";
        case ERROR_CAN_NOT_COMPLETE: return "The MPQ library could not complete the operation";
        case ERROR_FILE_CORRUPT: return "The archive is damaged";
        case ERROR_AVI_FILE: return "The file is a video, not an MPQ archive";
        case ERROR_UNKNOWN_FILE_KEY: return "A file of the archive is encrypted with a key that cannot be found";
        case ERROR_CHECKSUM_ERROR: return "A file of the archive is damaged: its checksum does not match";
        case ERROR_INTERNAL_FILE: return "The name belongs to the archive's own bookkeeping";
        case ERROR_BASE_FILE_MISSING: return "The file is a patch of a file that is missing";
        case ERROR_MARKED_FOR_DELETE: return "The file is marked as deleted in the archive";
        case ERROR_FILE_INCOMPLETE: return "A part of the file is missing from the archive";
        case ERROR_UNKNOWN_FILE_NAMES: return "The archive holds files that its file list does not name";
        case ERROR_CANT_FIND_PATCH_PREFIX: return "The archive's patch prefix cannot be found";
#ifndef _WIN32
        // System codes that the library passes on from the file system.
        case EACCES: return "Access was denied";
        // Compiled only outside Windows. There these errno values get their own sentences before
        // MpqErrorText would fall back to strerror.
        case EROFS: return "The disk is read-only";
        case EIO: return "The disk could not be read or written";
        case EISDIR: return "The path names a folder, not a file";
        case ENOTDIR: return "A part of the path is not a folder";
        case ENAMETOOLONG: return "The path is too long";
        case EMFILE: return "Too many files are open";
        case EFBIG: return "The file is too large";
#endif
        // Null means there is no sentence for the code, so a caller must test the result before
        // using it, as MpqErrorText does.
        default: return nullptr;
    }
}

}  // namespace

// Every result ends with the code in brackets and a full stop. A listed code gives its sentence
// followed by " (error N)." An unlisted code 5000 gives "The MPQ library reported an unknown error
// (error 5000)."
std::string MpqErrorText(uint32_t code) {
    // Built once and appended in whichever branch answers, so the three forms end alike.
    std::string number = " (error " + std::to_string(code) + ").";
    if (const char* meaning = Meaning(code)) return meaning + number;
#ifndef _WIN32
    // Other system codes: the system's own words.
    if (code > 0 && code < 1000) return std::string(std::strerror(static_cast<int>(code))) + number;
#endif
    // Reached on Windows for every unlisted code. Elsewhere it is reached for 0 and for codes of
    // 1000 and above, which skip the strerror branch.
    return "The MPQ library reported an unknown error" + number;
}

}  // namespace ostrel
