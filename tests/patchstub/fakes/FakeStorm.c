/* A stand-in for the game's storm.dll: its archive function (exported by ordinal only, as the
   game's is) opens a file that holds an archive at a multiple of 512 bytes, and appends a line
   "<name>\t<priority>\t<opened|refused>" to opened.log beside the library for every call.
   Built without the function (NO_OPEN_FUNCTION), it stands for a library the patch cannot use. */
#include <windows.h>
#include <string.h>

static char logPath[MAX_PATH];

#ifndef NO_OPEN_FUNCTION
static void Log(const char* name, DWORD priority, BOOL opened) {
    char line[2 * MAX_PATH];
    wsprintfA(line, "%s\t%lu\t%s\n", name, (unsigned long)priority, opened ? "opened" : "refused");
    HANDLE log = CreateFileA(logPath, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, NULL);
    DWORD written;
    if (log == INVALID_HANDLE_VALUE) return;
    WriteFile(log, line, (DWORD)strlen(line), &written, NULL);
    CloseHandle(log);
}

static BOOL HoldsArchive(HANDLE file) {
    unsigned char header[4];
    DWORD read;
    LARGE_INTEGER at;
    for (at.QuadPart = 0; SetFilePointerEx(file, at, NULL, FILE_BEGIN); at.QuadPart += 512) {
        if (!ReadFile(file, header, 4, &read, NULL) || read < 4) return FALSE;
        if (header[0] == 'M' && header[1] == 'P' && header[2] == 'Q' && header[3] == 0x1A) return TRUE;
    }
    return FALSE;
}

BOOL WINAPI SFileOpenArchive(const char* name, DWORD priority, DWORD flags, HANDLE* archive) {
    HANDLE file = CreateFileA(name, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    BOOL opened = file != INVALID_HANDLE_VALUE && HoldsArchive(file);
    (void)flags;
    Log(name, priority, opened);
    if (!opened) {
        if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
        SetLastError(ERROR_FILE_CORRUPT);
        return FALSE;
    }
    *archive = file;
    return TRUE;
}
#else
BOOL WINAPI SFileCloseArchive(HANDLE archive) { return CloseHandle(archive); }
#endif

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID unused) {
    (void)unused;
    if (reason == DLL_PROCESS_ATTACH) {
        DWORD length = GetModuleFileNameA(self, logPath, MAX_PATH - 16);
        while (length > 0 && logPath[length - 1] != '\\') --length;
        lstrcpyA(logPath + length, "opened.log");
    }
    return TRUE;
}
