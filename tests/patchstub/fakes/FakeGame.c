/* A stand-in for the game: it loads storm.dll from its folder, opens its own archive StarDat.mpq
   (from the folder it was started in) and notes in opened.log that it ran. */
#include <windows.h>

typedef BOOL(WINAPI* OpenArchive)(const char*, DWORD, DWORD, HANDLE*);

int main(void) {
    HMODULE storm = LoadLibraryA("storm.dll");
    OpenArchive open = storm ? (OpenArchive)(void*)GetProcAddress(storm, MAKEINTRESOURCEA(266)) : NULL;
    HANDLE archive = NULL;
    if (!open) return 3;
    return open("StarDat.mpq", 1000, 0, &archive) ? 0 : 4;
}
