// Where the game is: the folder its installer wrote into the registry, else the patch's own folder,
// else the one the person picks. The folder must hold the game's program.
#include "Stub.h"

namespace ostrel::patchstub {

namespace {

const wchar_t* const GameKey = L"SOFTWARE\\Blizzard Entertainment\\Starcraft";
const wchar_t* const Caption = L"StarCraft not found";

bool HoldsGame(const std::wstring& folder) { return !folder.empty() && IsFile(Join(folder, GameProgram)); }

// InstallPath in one view of the registry (32-bit programs such as the game's installer write to
// their own); empty when it is not there.
std::wstring InstallPath(REGSAM view) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, GameKey, 0, KEY_QUERY_VALUE | view, &key) != ERROR_SUCCESS) return {};
    std::wstring value;
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExW(key, L"InstallPath", nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ) && size > 0) {
        value.resize(size / sizeof(wchar_t) + 1);
        if (RegQueryValueExW(key, L"InstallPath", nullptr, &type, reinterpret_cast<BYTE*>(value.data()), &size) ==
            ERROR_SUCCESS)
            value.resize(size / sizeof(wchar_t));
        else
            value.clear();
    }
    RegCloseKey(key);
    while (!value.empty() && value.back() == L'\0') value.pop_back();
    if (type == REG_EXPAND_SZ && !value.empty()) {
        wchar_t expanded[32768];
        DWORD length = ExpandEnvironmentStringsW(value.c_str(), expanded, 32768);
        if (length > 0 && length <= 32768) value = expanded;
    }
    while (value.size() > 3 && (value.back() == L'\\' || value.back() == L'/')) value.pop_back();
    return value;
}

}  // namespace

std::wstring FindGameFolder(const std::wstring& self) {
    for (REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY})
        if (std::wstring folder = InstallPath(view); HoldsGame(folder)) return folder;
    if (std::wstring own = FolderOf(self); HoldsGame(own)) return own;

    std::wstring chosen = AskFolder(L"StarCraft was not found. Choose the game's folder, the one that holds StarCraft.exe.");
    if (chosen.empty()) {
        Say(Caption,
            L"StarCraft was not found, so the patch cannot start it. Install the game, or put the patch into the "
            L"game's folder (the one that holds StarCraft.exe) and run it again.",
            Icon::Error);
        return {};
    }
    if (!HoldsGame(chosen)) {
        Say(Caption, chosen + L" is not StarCraft's folder: it holds no StarCraft.exe.", Icon::Error);
        return {};
    }
    return chosen;
}

}  // namespace ostrel::patchstub
