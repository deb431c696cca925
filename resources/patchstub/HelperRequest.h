// What the patch program and the helper library it loads into the game hand each other. Both files
// lie beside the helper in the private folder the patch program makes for one run of the game:
//
//   request  UTF-16: the path of the game's storm.dll, a line break ('\n'), the path of the patch
//            whose archive the game is to read
//   result   written by the helper: u32 HelperResult, u32 the system's error code
#pragma once
#include <cstdint>

namespace ostrel::patchstub {

constexpr wchar_t HelperFileName[] = L"OstrelPatch.dll";
constexpr wchar_t RequestFileName[] = L"request";
constexpr wchar_t ResultFileName[] = L"result";

// The game's archive library opens an archive with the function of this ordinal:
// BOOL SFileOpenArchive(const char* name, DWORD priority, DWORD flags, HANDLE* archive).
constexpr uint16_t OpenArchiveOrdinal = 266;

// Files are looked up in the archives from the highest priority down. The game opens its own with
// small numbers; the patch's archive comes far above them, clear of the sign bit.
constexpr uint32_t PatchArchivePriority = 0x7F000000;

enum HelperResult : uint32_t {
    HelperOpenedArchive = 1,
    HelperNoRequest = 2,         // the request could not be read
    HelperNoStorm = 3,           // the game's storm.dll could not be loaded
    HelperNoOpenFunction = 4,    // storm.dll lacks the ordinal
    HelperArchiveRefused = 5,    // storm.dll did not open the archive
};

}  // namespace ostrel::patchstub
