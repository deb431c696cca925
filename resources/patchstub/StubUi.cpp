// Messages, questions and the folder dialog of the patch program.
//
// Automation hook: when the environment variable OSTREL_PATCH_MESSAGES names a file, nothing modal
// is shown. Each message is appended to that file as one UTF-8 line "caption: text" (line breaks
// inside a text become spaces), questions take their safe answer No, and the folder dialog takes
// the folder in OSTREL_PATCH_FOLDER, or is cancelled when that is not set. The tests run the
// program this way; so can scripts that install mods.
#include "Stub.h"

#include <shlobj.h>

namespace ostrel::patchstub {

namespace {

std::wstring Environment(const wchar_t* name) {
    wchar_t buffer[32768];
    DWORD length = GetEnvironmentVariableW(name, buffer, 32768);
    return length > 0 && length < 32768 ? std::wstring(buffer, length) : std::wstring();
}

// The file messages go to instead of boxes; empty when boxes are shown.
const std::wstring& MessageFile() {
    static const std::wstring file = Environment(L"OSTREL_PATCH_MESSAGES");
    return file;
}

void AppendLine(const std::wstring& line) {
    std::wstring flat = line;
    for (wchar_t& c : flat)
        if (c == L'\r' || c == L'\n') c = L' ';
    flat += L'\n';
    int size = WideCharToMultiByte(CP_UTF8, 0, flat.c_str(), static_cast<int>(flat.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, flat.c_str(), static_cast<int>(flat.size()), utf8.data(), size, nullptr, nullptr);
    HANDLE file = CreateFileW(MessageFile().c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
    CloseHandle(file);
}

UINT IconStyle(Icon icon) {
    switch (icon) {
    case Icon::Error: return MB_ICONERROR;
    case Icon::Warning: return MB_ICONWARNING;
    case Icon::Information: return MB_ICONINFORMATION;
    }
    return 0;
}

// Enables OK in the folder dialog only on a folder that holds the game.
int CALLBACK FolderDialogEvent(HWND dialog, UINT message, LPARAM parameter, LPARAM) {
    if (message == BFFM_SELCHANGED) {
        wchar_t path[MAX_PATH] = {};
        bool game = SHGetPathFromIDListW(reinterpret_cast<LPCITEMIDLIST>(parameter), path) &&
                    IsFile(Join(path, GameProgram));
        SendMessageW(dialog, BFFM_ENABLEOK, 0, game ? 1 : 0);
    }
    return 0;
}

}  // namespace

void Say(const std::wstring& caption, const std::wstring& text, Icon icon) {
    if (!MessageFile().empty()) {
        AppendLine(caption + L": " + text);
        return;
    }
    MessageBoxW(nullptr, text.c_str(), caption.c_str(), MB_OK | MB_SETFOREGROUND | IconStyle(icon));
}

bool Ask(const std::wstring& caption, const std::wstring& text) {
    if (!MessageFile().empty()) {
        AppendLine(caption + L": " + text + L" [No]");
        return false;
    }
    return MessageBoxW(nullptr, text.c_str(), caption.c_str(),
                       MB_YESNO | MB_DEFBUTTON2 | MB_SETFOREGROUND | MB_ICONQUESTION) == IDYES;
}

std::wstring AskFolder(const std::wstring& title) {
    if (!MessageFile().empty()) {
        std::wstring answer = Environment(L"OSTREL_PATCH_FOLDER");
        AppendLine(L"Folder dialog: " + title + L" [" + (answer.empty() ? std::wstring(L"cancelled") : answer) + L"]");
        return answer;
    }
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    BROWSEINFOW info = {};
    info.lpszTitle = title.c_str();
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE | BIF_NONEWFOLDERBUTTON;
    info.lpfn = FolderDialogEvent;
    std::wstring chosen;
    if (LPITEMIDLIST item = SHBrowseForFolderW(&info)) {
        wchar_t path[MAX_PATH] = {};
        if (SHGetPathFromIDListW(item, path)) chosen = path;
        CoTaskMemFree(item);
    }
    CoUninitialize();
    return chosen;
}

}  // namespace ostrel::patchstub
