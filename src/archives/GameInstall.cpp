// Finding the game's installation and opening its base archives.
#include "archives/GameInstall.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include <cctype>
#include <cstdlib>

#include "util/Error.h"
#include "util/FileIo.h"
#include "util/Lines.h"
#include "util/Paths.h"
#include "util/Text.h"

namespace ostrel {

namespace {

// Returns -1 for any non-hex character, which ends a \x escape.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The text of a registry file from `start` up to `end` with its escapes undone: "\\", "\"", "\n",
// "\r", "\t" and "\x" with up to four hex digits.
std::string Unescape(const std::string& text, size_t start, size_t end) {
    std::string out;
    for (size_t i = start; i < end; ++i) {
        char c = text[i];
        // A backslash as the last character of the range is kept as it is.
        if (c != '\\' || i + 1 >= end) {
            out += c;
            continue;
        }
        char next = text[++i];
        if (next == 'n') {
            out += '\n';
        } else if (next == 'r') {
            out += '\r';
        } else if (next == 't') {
            out += '\t';
        } else if (next == 'x') {
            unsigned code = 0;
            int digits = 0;
            // Reads at most four hex digits and stops at the first non-hex one, so "\x41z" gives
            // code 0x41 and keeps the "z" as text.
            while (digits < 4 && i + 1 < end && HexDigit(text[i + 1]) >= 0) {
                code = code * 16 + static_cast<unsigned>(HexDigit(text[++i]));
                ++digits;
            }
            // The collected code is passed to AppendUtf8 rather than added as a single byte.
            AppendUtf8(out, code);
        } else {
            // Any other escape, such as "\\" or "\"", drops the backslash and keeps the character.
            out += next;
        }
    }
    return out;
}

// The position of the closing quote of a string that starts after `open`, or npos.
size_t ClosingQuote(const std::string& line, size_t open) {
    for (size_t i = open + 1; i < line.size(); ++i) {
        // Skips the escaped character, so an escaped quote does not close the string.
        if (line[i] == '\\') {
            ++i;
        } else if (line[i] == '"') {
            return i;
        }
    }
    return std::string::npos;
}

// The key of a section line "[key] timestamp", or nullopt for any other line.
std::optional<std::string> SectionKey(const std::string& line) {
    if (line.empty() || line[0] != '[') return std::nullopt;
    // The key ends at the first ']'; the timestamp after it is ignored.
    size_t close = line.find(']');
    if (close == std::string::npos) return std::nullopt;
    return Unescape(line, 1, close);
}

// The string of a value line "\"name\"=\"text\"" (or str(2):"text") when its name is `value`.
std::optional<std::string> ValueString(const std::string& line, const std::string& value) {
    if (line.empty() || line[0] != '"') return std::nullopt;
    size_t nameEnd = ClosingQuote(line, 0);
    // The name is unescaped before it is compared, and letter case is ignored.
    if (nameEnd == std::string::npos || !EqualsNoCase(Unescape(line, 1, nameEnd), value)) return std::nullopt;
    std::string rest = line.substr(nameEnd + 1);
    // Only plain and str(1)/str(2) strings are accepted; any other value type, such as dword,
    // gives nullopt. For "\"InstallPath\"=str(2):\"C:\\\\Games\"", the opening quote sits 9
    // characters after the name's closing quote, which is where `open` points.
    for (const char* prefix : {"=\"", "=str(2):\"", "=str(1):\""}) {
        std::string start = prefix;
        if (rest.compare(0, start.size(), start) != 0) continue;
        size_t open = nameEnd + start.size();
        size_t close = ClosingQuote(line, open);
        if (close == std::string::npos) return std::nullopt;
        return Unescape(line, open + 1, close);
    }
    return std::nullopt;
}

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    // An unset HOME gives "", which the caller treats as no Wine prefix.
    return home ? home : "";
}

}  // namespace

std::optional<std::string> WineRegistryString(const std::string& registryText, const std::string& key,
                                              const std::string& value) {
    bool inKey = false;
    bool keyFound = false;
    for (std::string line : SplitLines(registryText)) {
        // Drops a trailing carriage return so files with CRLF line ends parse the same.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (auto section = SectionKey(line)) {
            // Each section line sets inKey afresh, so a following section with another name ends
            // the search within the key.
            inKey = EqualsNoCase(*section, key);
            // Remembers that the key was seen, so a key without the value gives "" rather than
            // nullopt.
            keyFound = keyFound || inKey;
            continue;
        }
        if (!inKey) continue;
        // The first matching value inside the key wins.
        if (auto text = ValueString(line, value)) return text;
    }
    return keyFound ? std::optional<std::string>("") : std::nullopt;
}

std::string WineToLocalPath(const std::string& prefix, const std::string& windowsPath) {
    // Anything without a drive letter and colon, such as "/opt/game" or a UNC path, is returned
    // unchanged.
    if (windowsPath.size() < 2 || windowsPath[1] != ':' || !std::isalpha(static_cast<unsigned char>(windowsPath[0])))
        return windowsPath;
    // The drive is lowercased, so "C:" and "c:" both give "dosdevices/c:/".
    std::string drive = ToLower(windowsPath.substr(0, 2));
    std::string devices = prefix;
    if (!devices.empty() && devices.back() != '/') devices += '/';
    devices += "dosdevices/" + drive + "/";
    std::string rest = windowsPath.substr(2);
    while (!rest.empty() && (rest.front() == '\\' || rest.front() == '/')) rest.erase(0, 1);
    while (!rest.empty() && (rest.back() == '\\' || rest.back() == '/')) rest.pop_back();
    // A bare drive such as "C:\" maps to the drive link folder itself.
    if (rest.empty()) return devices;
    // For prefix "/home/u/.wine" and "C:\Games\Starcraft", this resolves "Games/Starcraft" below
    // "/home/u/.wine/dosdevices/c:/".
    return ResolveNoCase(devices, ReplaceAll(rest, "\\", "/"));
}

std::optional<std::string> WineInstallPath(const std::string& prefix) {
    // A separator is added only when the prefix does not already end with one.
    std::string registryFile = prefix + (prefix.empty() || prefix.back() == '/' ? "" : "/") + "system.reg";
    if (!FileExists(registryFile)) return std::nullopt;
    std::string text;
    try {
        Bytes bytes = ReadWholeFile(registryFile);
        text.assign(bytes.begin(), bytes.end());
    } catch (const Error&) {
        // An unreadable registry file counts as an absent key.
        return std::nullopt;
    }
    // A 32-bit setup in a 64-bit prefix writes below Wow6432Node.
    const std::string keys[] = {"Software\\Blizzard Entertainment\\Starcraft",
                                "Software\\Wow6432Node\\Blizzard Entertainment\\Starcraft"};
    std::optional<std::string> found;
    for (const std::string& key : keys) {
        found = WineRegistryString(text, key, GameRegistryValue);
        // The first key with a non-empty value wins; otherwise `found` keeps the result of the
        // last key tried.
        if (found && !found->empty()) break;
    }
    // Both nullopt and "" are passed on without path conversion.
    if (!found || found->empty()) return found;
    return WineToLocalPath(prefix, *found);
}

#ifdef _WIN32
std::optional<std::string> RegistryInstallPath() {
    HKEY key = nullptr;
    // The game's setup is a 32-bit program; its key lives in the 32-bit view of the registry.
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, GameRegistryKey, 0, KEY_READ | KEY_WOW64_32KEY, &key) != ERROR_SUCCESS)
        return std::nullopt;
    char buffer[1024] = {};
    // One byte less than the buffer, so the zeroed last byte still ends the string when the stored
    // value has no terminator.
    DWORD size = sizeof(buffer) - 1;
    DWORD type = 0;
    LONG result = RegQueryValueExA(key, GameRegistryValue, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(key);
    // The key exists, so a missing value or a value that is not a string gives "" rather than
    // nullopt.
    if (result != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return std::string();
    return std::string(buffer);
}
#else
std::optional<std::string> RegistryInstallPath() {
    const char* prefix = std::getenv("WINEPREFIX");
    // A non-empty WINEPREFIX takes precedence over ~/.wine.
    if (prefix && *prefix) return WineInstallPath(prefix);
    std::string home = HomeFolder();
    if (home.empty()) return std::nullopt;
    return WineInstallPath(home + "/.wine");
}
#endif

namespace {

constexpr const char* GameProgramName = "StarCraft.exe";

std::string AsFolder(const std::string& dir) {
    std::string folder = dir;
    // Adds a separator so that file names can be appended directly.
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += PathSeparator();
    return folder;
}

}  // namespace

bool HoldsGame(const std::string& dir) {
    if (dir.empty() || !DirectoryExists(dir)) return false;
    const std::string folder = AsFolder(dir);
    // Any one base archive is enough, checked before the program file.
    for (const char* name : BaseArchiveNames)
        if (FileExists(ResolveNoCase(folder, name))) return true;
    return FileExists(ResolveNoCase(folder, GameProgramName));
}

std::string NoGameInFolderMessage(const std::string& dir) {
    // The names are listed in reverse slot order: StarDat, BrooDat, then Patch_rt.
    return "\"" + dir + "\" does not hold StarCraft: none of " + BaseArchiveNames[2] + ", " + BaseArchiveNames[1] +
           ", " + BaseArchiveNames[0] + " or " + GameProgramName + " is in it.";
}

BaseArchiveSlots OpenBaseArchives(const std::string& gameDir) {
    BaseArchiveSlots slots;
    const std::string folder = AsFolder(gameDir);
    for (size_t i = 0; i < BaseArchiveNames.size(); ++i) {
        std::string path = ResolveNoCase(folder, BaseArchiveNames[i]);
        // Priority falls with the slot index, so Patch_rt.mpq in slot 0 ranks highest; a file that
        // is absent leaves its slot empty.
        if (FileExists(path)) slots[i] = MpqArchive::Open(path, PriorityPatchRt - static_cast<int>(i));
    }
    return slots;
}

}  // namespace ostrel
