/* Prints the program name of every running process, one a line: what the tests use to see that
   no game was left behind. */
#include <windows.h>
#include <tlhelp32.h>
#include <stdio.h>

int main(void) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32 entry;
    if (snapshot == INVALID_HANDLE_VALUE) return 1;
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry))
        printf("%s\n", entry.szExeFile);
    CloseHandle(snapshot);
    return 0;
}
