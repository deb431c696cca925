// The library the patch program loads into the game before the game runs any code of its own. As it
// loads, it opens the patch's archive through the game's storm.dll at a priority above the game's
// own archives, so that every file the patch holds is read from it. It answers in the result file
// beside it (HelperRequest.h) and refuses to load when the archive is not open.
//
// The work is done while the library loads: the game's main thread has not started, so nothing in
// the process can be waiting for the loader meanwhile. The archive stays open for the game's life.
#include <windows.h>

#include "HelperRequest.h"

using namespace ostrel::patchstub;

namespace {

using OpenArchiveFunction = BOOL(WINAPI*)(const char* name, DWORD priority, DWORD flags, HANDLE* archive);

// The longest path Windows takes, in characters; the request holds two.
constexpr DWORD LongestPath = 32768;
constexpr DWORD MaxRequestBytes = 2 * LongestPath * sizeof(wchar_t);

wchar_t folder[MAX_PATH];  // the helper's folder, with its final backslash
wchar_t* request;          // MaxRequestBytes and a terminating zero
wchar_t* shortPath;        // LongestPath
char* archiveName;         // the archive's path in the game's code page, 2 * LongestPath

// The buffers, taken from the heap: in the library's image they would make it larger by their size.
bool AllocateBuffers() {
    HANDLE heap = GetProcessHeap();
    request = static_cast<wchar_t*>(HeapAlloc(heap, 0, MaxRequestBytes + sizeof(wchar_t)));
    shortPath = static_cast<wchar_t*>(HeapAlloc(heap, 0, LongestPath * sizeof(wchar_t)));
    archiveName = static_cast<char*>(HeapAlloc(heap, 0, 2 * LongestPath));
    return request && shortPath && archiveName;
}

void FreeBuffers() {
    HANDLE heap = GetProcessHeap();
    if (request) HeapFree(heap, 0, request);
    if (shortPath) HeapFree(heap, 0, shortPath);
    if (archiveName) HeapFree(heap, 0, archiveName);
}

// "<folder><name>" into `path`.
bool InFolder(const wchar_t* name, wchar_t* path, DWORD size) {
    if (lstrlenW(folder) + lstrlenW(name) + 1 > static_cast<int>(size)) return false;
    lstrcpyW(path, folder);
    lstrcatW(path, name);
    return true;
}

bool FindFolder(HMODULE self) {
    DWORD length = GetModuleFileNameW(self, folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return false;
    while (length > 0 && folder[length - 1] != L'\\' && folder[length - 1] != L'/') --length;
    folder[length] = 0;
    return length > 0;
}

void Answer(HelperResult result, DWORD error) {
    wchar_t path[MAX_PATH];
    if (!InFolder(ResultFileName, path, MAX_PATH)) return;
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    uint32_t answer[2] = {result, static_cast<uint32_t>(error)};
    DWORD written = 0;
    WriteFile(file, answer, sizeof answer, &written, nullptr);
    CloseHandle(file);
}

// Reads the request; afterwards `stormPath` and `archivePath` point into it.
bool ReadRequest(const wchar_t*& stormPath, const wchar_t*& archivePath) {
    wchar_t path[MAX_PATH];
    if (!InFolder(RequestFileName, path, MAX_PATH)) return false;
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD read = 0;
    BOOL ok = ReadFile(file, request, MaxRequestBytes, &read, nullptr);
    CloseHandle(file);
    if (!ok) return false;
    request[read / sizeof(wchar_t)] = 0;
    wchar_t* lineBreak = request;
    while (*lineBreak && *lineBreak != L'\n') ++lineBreak;
    if (*lineBreak != L'\n') return false;
    *lineBreak = 0;
    stormPath = request;
    archivePath = lineBreak + 1;
    return *stormPath && *archivePath;
}

// The archive library takes a name in the code page of the game. A path that code page cannot spell
// is given in its short form, which is plain ASCII where the volume keeps short names.
bool ArchiveNameForStorm(const wchar_t* path) {
    BOOL lossy = FALSE;
    int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, path, -1, archiveName, 2 * LongestPath, nullptr,
                                     &lossy);
    if (length > 0 && !lossy) return true;
    DWORD shortLength = GetShortPathNameW(path, shortPath, LongestPath);
    if (shortLength == 0 || shortLength >= LongestPath) return false;
    lossy = FALSE;
    length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, shortPath, -1, archiveName, 2 * LongestPath, nullptr,
                                 &lossy);
    return length > 0 && !lossy;
}

bool OpenPatchArchive(HMODULE self) {
    if (!FindFolder(self)) return false;  // nowhere to answer
    const wchar_t* stormPath = nullptr;
    const wchar_t* archivePath = nullptr;
    if (!AllocateBuffers() || !ReadRequest(stormPath, archivePath)) {
        Answer(HelperNoRequest, GetLastError());
        return false;
    }
    // The game's own copy: already loaded when the game links it, else from the game's folder.
    HMODULE storm = LoadLibraryW(stormPath);
    if (!storm) {
        Answer(HelperNoStorm, GetLastError());
        return false;
    }
    auto open = reinterpret_cast<OpenArchiveFunction>(
        reinterpret_cast<void*>(GetProcAddress(storm, MAKEINTRESOURCEA(OpenArchiveOrdinal))));
    if (!open) {
        Answer(HelperNoOpenFunction, GetLastError());
        return false;
    }
    if (!ArchiveNameForStorm(archivePath)) {
        Answer(HelperArchiveRefused, ERROR_INVALID_NAME);
        return false;
    }
    HANDLE archive = nullptr;
    SetLastError(ERROR_SUCCESS);
    if (!open(archiveName, PatchArchivePriority, 0, &archive) || !archive) {
        Answer(HelperArchiveRefused, GetLastError());
        return false;
    }
    Answer(HelperOpenedArchive, ERROR_SUCCESS);
    return true;
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
    if (reason != DLL_PROCESS_ATTACH) return TRUE;
    DisableThreadLibraryCalls(self);
    bool opened = OpenPatchArchive(self);
    FreeBuffers();
    return opened ? TRUE : FALSE;
}
