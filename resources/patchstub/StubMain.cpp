// The program at the front of a self-executing patch that Ostrel writes. Run, it starts StarCraft
// with the archive the patch carries; with --extract it writes that archive beside itself as
// <name>.mpq instead (--replace: over one that is there, without asking).
//
// It finds the archive from the layout that follows it (PatchLayout.h). MPQDraft plugins the patch
// may carry are not run: it says so and starts the game without them.
#include "Stub.h"

#include <shellapi.h>

namespace ostrel::patchstub {

namespace {

const wchar_t* const DamagedCaption = L"Patch damaged";

std::wstring FileName(const std::wstring& path) {
    size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

int Usage(const std::wstring& self) {
    Say(L"Usage",
        FileName(self) + L" [--extract [--replace]]\n\nRun without options, the patch starts StarCraft with its mod. "
                         L"With --extract it writes its archive beside itself as an .mpq file instead; with --replace "
                         L"too, over one that is there without asking.",
        Icon::Information);
    return 2;
}

// The layout, with an archive where it says; false after saying what is wrong.
bool ReadOwnLayout(const std::wstring& self, OwnFile& file, Layout& layout) {
    std::string error;
    if (!file.Open()) {
        Say(DamagedCaption, L"The patch cannot read its own file " + self + L": " + SystemMessage(GetLastError()),
            Icon::Error);
        return false;
    }
    if (!ReadLayout(file, layout, error)) {
        Say(DamagedCaption, L"The patch is damaged: " + Widen(error), Icon::Error);
        return false;
    }
    if (!StartsLikeArchive(file, layout.archiveOffset)) {
        Say(DamagedCaption,
            L"The patch is damaged: no MPQ archive starts at offset " + Number(layout.archiveOffset) + L".",
            Icon::Error);
        return false;
    }
    return true;
}

int Run(const std::wstring& self) {
    Layout layout;
    {
        OwnFile file(self);
        if (!ReadOwnLayout(self, file, layout)) return 1;
    }
    if (layout.pluginCount > 0)
        Say(L"Plugins not run",
            L"This patch carries " + Number(layout.pluginCount) +
                (layout.pluginCount == 1 ? L" MPQDraft plugin, which is" : L" MPQDraft plugins, which are") +
                L" not run. StarCraft starts with the patch's archive alone.",
            Icon::Warning);
    std::wstring gameFolder = FindGameFolder(self);
    if (gameFolder.empty()) return 1;
    return RunGameWithArchive(self, gameFolder);
}

int Extract(const std::wstring& self, bool replace) {
    OwnFile file(self);
    Layout layout;
    if (!ReadOwnLayout(self, file, layout)) return 1;
    return ExtractArchive(self, file, layout, replace);
}

}  // namespace

}  // namespace ostrel::patchstub

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    using namespace ostrel::patchstub;
    // Patches run from download folders, where any library may lie beside them: the libraries the
    // program loads later (the folder dialog's) come from Windows' own folder only. Windows
    // versions before 8 without the update that brought this keep their usual search.
    using SetDirectories = BOOL(WINAPI*)(DWORD);
    if (auto set = reinterpret_cast<SetDirectories>(reinterpret_cast<void*>(
            GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories"))))
        set(LOAD_LIBRARY_SEARCH_SYSTEM32);
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    bool extract = false;
    bool replace = false;
    bool unknown = false;
    for (int i = 1; i < count; ++i) {
        std::wstring argument = arguments[i];
        if (argument == L"--extract")
            extract = true;
        else if (argument == L"--replace")
            replace = true;
        else
            unknown = true;
    }
    if (arguments) LocalFree(arguments);

    const std::wstring self = OwnPath();
    if (unknown || (replace && !extract)) return Usage(self);
    return extract ? Extract(self, replace) : Run(self);
}
