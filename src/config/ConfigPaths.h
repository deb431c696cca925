#pragma once
#include <string>

namespace ostrel {

// Where the configuration file lives and how the paths it holds are read.

// The file name in the program folder.
inline constexpr const char* ConfigFileName = "Ostrel.ini";

// The user's own configuration folder for Ostrel, with a trailing separator: %APPDATA%\Ostrel on
// Windows, $XDG_CONFIG_HOME/Ostrel or ~/.config/Ostrel elsewhere. "" when none can be named.
std::string UserConfigFolder();

// Whether a file can be created in the folder.
bool FolderWritable(const std::string& folder);

// The configuration file: the one in the program folder, unless that folder is not writable and a
// user folder exists to take it.
std::string ChooseConfigFile(const std::string& programDir, bool programDirWritable, const std::string& userFolder);

// The file to read: `configFile`, or, while that does not exist yet, a file shipped in the program
// folder.
std::string ConfigFileToRead(const std::string& configFile, const std::string& programDir);

// A path from the configuration file, which may have been written on Windows, as a path of this
// system: either separator is accepted (where the path as written names nothing), a drive letter is mapped through the Wine prefix
// ($WINEPREFIX, else ~/.wine) when it has that drive, and a relative path is taken relative to
// `baseDir` (when `baseDir` is not empty). Empty stays empty.
std::string LocalConfigPath(const std::string& value, const std::string& baseDir = "");

// A path as the configuration file keeps it: relative to `baseDir` (with "..", where needed) when
// both lie on the same drive, else as given.
std::string RelativeConfigPath(const std::string& path, const std::string& baseDir);

}  // namespace ostrel
