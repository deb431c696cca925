/*
 * Splits, rebuilds and finds file paths with the separators of the system it runs on. The name
 * helpers cut a path at its last separator, which on Windows may be either slash. ResolveNoCase
 * walks a relative path one component at a time, matching each name without regard to case.
 * ProgramSubfolder and ProgramFolder build on it and on the environment to give folders with a
 * trailing separator.
 */
#include "util/Paths.h"

#include <cstdlib>
#include <system_error>
#include <vector>

#include "util/Text.h"

namespace fs = std::filesystem;

namespace ostrel {

char PathSeparator() {
#ifdef _WIN32
    return '\\';
#else
    return '/';
#endif
}

std::string NormalizeSeparators(const std::string& path) {
#ifdef _WIN32
    std::string out = path;
    for (char& c : out)
        if (c == '/') c = '\\';
    return out;
#else
    // A backslash is an ordinary character of a name here.
    return path;
#endif
}

std::string WindowsSeparatorsToNative(const std::string& path) {
    std::string out = path;
    for (char& c : out)
        if (c == '\\' || c == '/') c = PathSeparator();
    return out;
}

fs::path NativePath(const std::string& path) { return fs::path(NormalizeSeparators(path)); }

namespace {
#ifdef _WIN32
constexpr const char* Separators = "\\/";
#else
constexpr const char* Separators = "/";
#endif
size_t LastSeparator(const std::string& path) { return path.find_last_of(Separators); }
}  // namespace

std::string FolderOf(const std::string& path) {
    size_t pos = LastSeparator(path);
    // The separator stays on the folder, so FolderOf("a/b.dat") is "a/" and appending a name gives
    // a path again.
    return pos == std::string::npos ? std::string() : path.substr(0, pos + 1);
}

std::string FileNameOf(const std::string& path) {
    size_t pos = LastSeparator(path);
    return pos == std::string::npos ? path : path.substr(pos + 1);
}

std::string ExtensionOf(const std::string& path) {
    // Searching only the file name keeps a dot in a folder name out: "v1.2/readme" has no
    // extension.
    std::string name = FileNameOf(path);
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string ChangeExtension(const std::string& path, const std::string& extension) {
    // The old extension is cut from the end, so ChangeExtension("x.dat", ".bak") gives "x.bak",
    // and "x" also gives "x.bak".
    return path.substr(0, path.size() - ExtensionOf(path).size()) + extension;
}

std::string ResolveNoCase(const std::string& folder, const std::string& relative) {
    std::string normalized = NormalizeSeparators(relative);
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= normalized.size()) {
        size_t end = normalized.find(PathSeparator(), start);
        if (end == std::string::npos) end = normalized.size();
        // Empty components, from doubled, leading or trailing separators, are dropped.
        if (end > start) parts.push_back(normalized.substr(start, end - start));
        start = end + 1;
    }
    fs::path current = NativePath(folder);
    for (const std::string& part : parts) {
        std::error_code ec;
        // The exact name is tried first, so a folder is listed only for a component that does not
        // match as written.
        if (fs::exists(current / part, ec)) {
            current /= part;
            continue;
        }
        bool found = false;
        for (fs::directory_iterator it(current, ec), end; !ec && it != end; it.increment(ec)) {
            if (EqualsNoCase(it->path().filename().string(), part)) {
                current = it->path();
                found = true;
                break;
            }
        }
        // The input comes back as written, not the part found so far.
        if (!found) return folder + relative;
    }
    return current.string();
}

std::string ProgramSubfolder(const std::string& programDir, const std::string& name) {
    std::string folder = ResolveNoCase(programDir, name);
    if (folder.empty() || (folder.back() != '/' && folder.back() != '\\')) folder += PathSeparator();
    return folder;
}

std::string ProgramFolder(const char* argv0) {
    std::string dir;
    if (const char* home = std::getenv("OSTREL_HOME"); home && *home) {
        dir = home;
    } else {
        std::error_code ec;
        fs::path exe = fs::read_symlink("/proc/self/exe", ec);
        // When /proc/self/exe cannot be read, argv0 is made absolute against the current folder;
        // with a null argv0 the current folder itself is used.
        if (ec || exe.empty()) exe = fs::absolute(argv0 ? argv0 : ".", ec);
        dir = exe.parent_path().string();
    }
    if (dir.empty() || (dir.back() != '/' && dir.back() != '\\')) dir += PathSeparator();
    return dir;
}

}  // namespace ostrel
