/*
 * Registers the program as the opener of DAT files, one way per platform chosen at compile time.
 * On Windows, AssociateDatFiles writes the default value of six keys under HKEY_CLASSES_ROOT
 * through WriteDefaultValue, which converts text to UTF-16 and turns any failure into an Error
 * carrying the system's message. Elsewhere it builds three texts (a desktop entry, a MIME package
 * and an updated mimeapps.list), writes them into the XDG data and config folders, then runs the
 * desktop's database tools found on PATH when they exist. The text builders only return strings;
 * every file and registry write happens in AssociateDatFiles.
 */
#include "tools/DatAssociation.h"

#include "util/Error.h"
#include "util/Paths.h"

#ifdef _WIN32
#include <windows.h>

#include <vector>
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "util/FileIo.h"
#include "util/Lines.h"
#include "util/Text.h"

extern char** environ;
#endif

namespace ostrel {

// %1 is the placeholder the shell replaces with the opened file's path; quoting both parts keeps
// paths with spaces whole.
std::string RegistryOpenCommand(const std::string& executable) {
    return "\"" + NormalizeSeparators(executable) + "\" \"%1\"";
}

#ifdef _WIN32

namespace {

// The first call measures the length including the terminating zero (the -1 input length asks for
// that); the string is sized for it, filled, then the zero is cut off, so a failed conversion
// (length 0) yields an empty string.
std::wstring Wide(const std::string& text) {
    int length = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    std::wstring wide(static_cast<size_t>(length > 0 ? length : 1), L'\0');
    if (length > 0) MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, wide.data(), length);
    wide.resize(wide.size() - 1);
    return wide;
}

// The text the system gives for an error code, with its trailing line break removed; a code it has
// no text for leaves the zeroed buffer and gives "".
std::string SystemMessage(LONG code) {
    char buffer[512] = {};
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, static_cast<DWORD>(code), 0,
                   buffer, sizeof buffer, nullptr);
    std::string text = buffer;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

// Creates the key or opens an existing one with set-value access only, then writes its unnamed
// default value (the nullptr name). The REG_SZ size is in bytes and counts the terminating zero,
// hence (size + 1) * sizeof(wchar_t). The handle is closed before the check, and either failing
// call reports through the same result.
void WriteDefaultValue(const std::string& key, const std::string& value) {
    HKEY handle = nullptr;
    LONG result = RegCreateKeyExW(HKEY_CLASSES_ROOT, Wide(key).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                  KEY_SET_VALUE, nullptr, &handle, nullptr);
    if (result == ERROR_SUCCESS) {
        const std::wstring data = Wide(value);
        result = RegSetValueExW(handle, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                                static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(handle);
    }
    if (result != ERROR_SUCCESS) throw Error("HKEY_CLASSES_ROOT\\" + key + ": " + SystemMessage(result));
}

}  // namespace

// The extension key names the file type; the type's keys give its description, its icon (",0"
// picks the executable's first icon), its default verb "open", that verb's menu text and its
// command. A failed write throws and leaves the later keys unwritten.
void AssociateDatFiles(const std::string& executable) {
    WriteDefaultValue(".dat", "StarCraft.DATfile");
    WriteDefaultValue("StarCraft.DATfile", "StarCraft data source file");
    WriteDefaultValue("StarCraft.DATfile\\DefaultIcon", NormalizeSeparators(executable) + ",0");
    WriteDefaultValue("StarCraft.DATfile\\shell", "open");
    WriteDefaultValue("StarCraft.DATfile\\shell\\open", "&Open");
    WriteDefaultValue("StarCraft.DATfile\\shell\\open\\command", RegistryOpenCommand(executable));
}

#else

namespace {

// An unset variable reads as "", the same as an empty one.
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// An XDG folder: the variable when it holds an absolute path, else the home folder's fallback.
std::string XdgFolder(const char* variable, const char* homeRelative) {
    // Example: XDG_DATA_HOME="data" is relative, so with HOME="/home/a" the folder is
    // "/home/a/.local/share/"; with HOME unset too the result is "".
    std::string folder = Env(variable);
    if (folder.empty() || folder.front() != '/') {
        const std::string home = Env("HOME");
        if (home.empty()) return "";
        folder = home + "/" + homeRelative;
    }
    // The trailing slash lets callers append names directly, as AssociateDatFiles does with
    // "applications" and "mimeapps.list".
    if (folder.back() != '/') folder += '/';
    return folder;
}

// The program `name` as found on PATH, or "" when it is not installed.
std::string FindOnPath(const std::string& name) {
    const std::string path = Env("PATH");
    size_t start = 0;
    // The <= bound lets the entry after the last colon be read; empty entries, as in "a::b" or a
    // trailing colon, are skipped.
    while (start <= path.size()) {
        size_t end = path.find(':', start);
        if (end == std::string::npos) end = path.size();
        const std::string folder = path.substr(start, end - start);
        if (!folder.empty()) {
            const std::string candidate = folder + "/" + name;
            // The candidate must be both executable and a regular file, so a folder of that name
            // is passed over.
            if (access(candidate.c_str(), X_OK) == 0 && std::filesystem::is_regular_file(candidate)) return candidate;
        }
        start = end + 1;
    }
    return "";
}

// Runs a tool with one argument and waits for it; its output is not shown. No shell is involved.
void RunTool(const std::string& tool, const std::string& argument) {
    // A tool that is not installed is skipped silently, so its absence never fails the
    // association.
    const std::string program = FindOnPath(tool);
    if (program.empty()) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Both output streams of the child go to /dev/null through the file actions.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv = {const_cast<char*>(program.c_str()), const_cast<char*>(argument.c_str()), nullptr};
    pid_t child = 0;
    // The wait repeats only when a signal interrupts it; a failed spawn waits for nothing, and the
    // action set is destroyed in either case.
    if (posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
    posix_spawn_file_actions_destroy(&actions);
}

std::string ReadTextIfAny(const std::string& path) {
    // A missing file reads as "", so WithDefaultApplication then builds its section from nothing.
    if (!FileExists(path)) return "";
    Bytes bytes = ReadWholeFile(path);
    return std::string(bytes.begin(), bytes.end());
}

std::string Trimmed(const std::string& text) {
    // Only spaces and tabs count as blanks: " [A] \t" gives "[A]".
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool IsSectionHeader(const std::string& line) {
    const std::string trimmed = Trimmed(line);
    return !trimmed.empty() && trimmed.front() == '[';
}

}  // namespace

XdgFolders UserXdgFolders() { return {XdgFolder("XDG_DATA_HOME", ".local/share"), XdgFolder("XDG_CONFIG_HOME", ".config")}; }

std::string DesktopExecValue(const std::string& executable) {
    // Inside double quotes the Exec key takes ", `, $ and \ only behind a backslash; the value as a
    // whole then doubles every backslash, and % stands for itself only when doubled.
    std::string quoted = "\"";
    // Worked example: the path /a$b becomes "/a\$b" here, then the second loop doubles the
    // backslash to "/a\\$b", giving the value "/a\\$b" %f; a path 50% becomes "50%%".
    for (char c : executable) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            throw Error("The path " + executable + " cannot be written into a desktop entry.");
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    std::string value;
    for (char c : quoted) {
        if (c == '\\') value += '\\';
        if (c == '%') value += '%';
        value += c;
    }
    // The launcher replaces %f with the path of one file.
    return value + " %f";
}

std::string DesktopEntryText(const std::string& executable) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Ostrel\n"
           "Comment=Editor of StarCraft DAT files\n"
           "Exec=" + DesktopExecValue(executable) + "\n"
           "Terminal=false\n"
           "Categories=Development;\n"
           "MimeType=" + std::string(DatMimeType) + ";\n";
}

std::string MimePackageText() {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
           "  <mime-type type=\"" + std::string(DatMimeType) + "\">\n"
           "    <comment>StarCraft data source file</comment>\n"
           "    <glob pattern=\"*.dat\"/>\n"
           "  </mime-type>\n"
           "</mime-info>\n";
}

std::string WithDefaultApplication(const std::string& mimeapps, const std::string& mimeType,
                                   const std::string& desktopId) {
    // The section name is matched exactly after trimming, letter case included.
    constexpr const char* Section = "[Default Applications]";
    const std::string entry = mimeType + "=" + desktopId + ";";
    Lines lines = SplitLines(mimeapps);
    bool inSection = false;
    // Ends up after the last nonblank line of the last [Default Applications] section seen, so
    // blank lines after its entries stay after the inserted one.
    size_t sectionEnd = std::string::npos;  // the line after the section's last entry
    for (size_t i = 0; i < lines.size(); ++i) {
        if (IsSectionHeader(lines[i])) {
            inSection = Trimmed(lines[i]) == Section;
            if (inSection) sectionEnd = i + 1;
            continue;
        }
        if (!inSection) continue;
        const size_t equals = lines[i].find('=');
        // A line of that type in the section is replaced whole by the new entry and the text
        // returned at once; a key found outside the section is left as it is.
        if (equals != std::string::npos && Trimmed(lines[i].substr(0, equals)) == mimeType) {
            lines[i] = entry;
            return JoinLines(lines, "\n");
        }
        if (!Trimmed(lines[i]).empty()) sectionEnd = i + 1;
    }
    if (sectionEnd != std::string::npos) {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(sectionEnd), entry);
    } else {
        // Without any section one is appended, preceded by a blank line unless the text is empty
        // or already ends with one.
        if (!lines.empty() && !Trimmed(lines.back()).empty()) lines.push_back("");
        lines.push_back(Section);
        lines.push_back(entry);
    }
    return JoinLines(lines, "\n");
}

void AssociateDatFiles(const std::string& executable) {
    const XdgFolders folders = UserXdgFolders();
    // Both folders must be nameable before anything is written.
    if (folders.DataHome.empty() || folders.ConfigHome.empty())
        throw Error("The user's data folder is unknown: neither XDG_DATA_HOME nor HOME is set.");
    const std::string applications = folders.DataHome + "applications";
    const std::string packages = folders.DataHome + "mime/packages";
    // The folders are made first, since the writes that follow expect them.
    MakeFolder(applications);
    MakeFolder(packages);
    MakeFolder(folders.ConfigHome);
    WriteFileSafely(applications + "/" + DesktopEntryName, DesktopEntryText(executable));
    WriteFileSafely(packages + "/" + MimePackageName, MimePackageText());
    const std::string mimeapps = folders.ConfigHome + "mimeapps.list";
    // mimeapps.list is read and rewritten whole, so its other lines survive the change.
    WriteFileSafely(mimeapps, WithDefaultApplication(ReadTextIfAny(mimeapps), DatMimeType, DesktopEntryName));
    // The tools run last, after the files they index exist; whether they succeed is not checked.
    RunTool("update-mime-database", folders.DataHome + "mime");
    RunTool("update-desktop-database", applications);
}

#endif

}  // namespace ostrel
