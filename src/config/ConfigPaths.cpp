#include "config/ConfigPaths.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <system_error>

#include "archives/GameInstall.h"
#include "util/FileIo.h"
#include "util/Paths.h"
#include "util/Text.h"

namespace fs = std::filesystem;

namespace ostrel {

namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string WithSeparator(std::string folder) {
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += PathSeparator();
    return folder;
}

bool IsRelative(const fs::path& path) { return !path.has_root_name() && !path.has_root_directory(); }

#ifndef _WIN32
bool HasDriveLetter(const std::string& path) {
    return path.size() >= 2 && path[1] == ':' &&
           ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

// The Wine prefix a Windows copy of Ostrel runs in here.
std::string WinePrefix() {
    std::string prefix = Env("WINEPREFIX");
    if (!prefix.empty()) return prefix;
    std::string home = Env("HOME");
    return home.empty() ? "" : home + "/.wine";
}
#endif

}  // namespace

std::string UserConfigFolder() {
#ifdef _WIN32
    std::string appData = Env("APPDATA");
    return appData.empty() ? "" : WithSeparator(appData) + "Ostrel\\";
#else
    std::string xdg = Env("XDG_CONFIG_HOME");
    if (!xdg.empty()) return WithSeparator(xdg) + "Ostrel/";
    std::string home = Env("HOME");
    return home.empty() ? "" : WithSeparator(home) + ".config/Ostrel/";
#endif
}

bool FolderWritable(const std::string& folder) {
    // Trying is the only answer that holds for read-only mounts, access lists and the like.
    std::error_code ec;
    if (!fs::is_directory(NativePath(folder), ec)) return false;
    std::random_device seed;
    fs::path probe = NativePath(folder) / (".ostrel-write-test-" + std::to_string(seed() % 1000000));
    FILE* file = std::fopen(probe.string().c_str(), "wbx");
    if (!file) return false;
    std::fclose(file);
    fs::remove(probe, ec);
    return true;
}

std::string ChooseConfigFile(const std::string& programDir, bool programDirWritable, const std::string& userFolder) {
    if (programDirWritable || userFolder.empty()) return WithSeparator(programDir) + ConfigFileName;
    return WithSeparator(userFolder) + ConfigFileName;
}

std::string ConfigFileToRead(const std::string& configFile, const std::string& programDir) {
    std::string shipped = WithSeparator(programDir) + ConfigFileName;
    return !FileExists(configFile) && FileExists(shipped) ? shipped : configFile;
}

std::string LocalConfigPath(const std::string& value, const std::string& baseDir) {
    if (value.empty()) return value;
#ifndef _WIN32
    if (HasDriveLetter(value)) {
        // A drive the prefix does not have stays as written: it names nothing here.
        std::string prefix = WinePrefix();
        std::string drive = WithSeparator(prefix) + "dosdevices/" + ToLower(value.substr(0, 2));
        return !prefix.empty() && DirectoryExists(drive) ? WineToLocalPath(prefix, value) : value;
    }
#endif
    // A path written on Windows uses "\"; a name here may hold one, so the path as written wins
    // when it names something. Relative paths name files of the program folder, found without
    // regard to letter case.
    auto located = [&baseDir](const std::string& path) {
        return !baseDir.empty() && IsRelative(fs::path(path)) ? ResolveNoCase(WithSeparator(baseDir), path) : path;
    };
    std::string literal = located(value);
    std::error_code ec;
    if (fs::exists(fs::path(literal), ec)) return literal;
    return located(WindowsSeparatorsToNative(value));
}

std::string RelativeConfigPath(const std::string& path, const std::string& baseDir) {
    fs::path target = NativePath(path);
    if (path.empty() || IsRelative(target)) return path;
    std::string base = NormalizeSeparators(baseDir);
    while (base.size() > 1 && base.back() == PathSeparator()) base.pop_back();
    fs::path relative = target.lexically_normal().lexically_relative(fs::path(base).lexically_normal());
    return relative.empty() ? path : relative.string();
}

}  // namespace ostrel
