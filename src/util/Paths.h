#pragma once
#include <filesystem>
#include <string>

namespace ostrel {

// The separator this system writes into paths it builds ("\" on Windows, "/" elsewhere).
char PathSeparator();

// A path as this system writes it: on Windows "/" becomes "\\"; elsewhere the path stays as it is,
// since "\\" is an ordinary character of a file name there. A name a person types or passes is
// taken as it is.
std::string NormalizeSeparators(const std::string& path);
// Both "\\" and "/" as the native separator: only for paths written on Windows (settings of a
// Windows copy), and only where the path as written names nothing.
std::string WindowsSeparatorsToNative(const std::string& path);
std::filesystem::path NativePath(const std::string& path);

// The folder part of a path including its trailing separator ("" when there is none). The separators
// are the native ones ("\\" and "/" on Windows, "/" elsewhere).
std::string FolderOf(const std::string& path);
// The name after the last separator.
std::string FileNameOf(const std::string& path);
// The extension with its dot, as written ("" when there is none).
std::string ExtensionOf(const std::string& path);
// The path with its extension replaced by `extension` (with its dot), or added when it has none.
std::string ChangeExtension(const std::string& path, const std::string& extension);

// Finds `relative` below `folder` without regard to letter case, one component at a time.
// An exact match wins; otherwise the first entry that matches without case. When nothing matches,
// returns folder + relative as written (so a message names the expected file).
std::string ResolveNoCase(const std::string& folder, const std::string& relative);

// A folder of the program (Default, Data, Formats) found without regard to letter case, with a
// trailing separator; named as written when there is none.
std::string ProgramSubfolder(const std::string& programDir, const std::string& name);

// The program folder with a trailing separator: $OSTREL_HOME when set, else the executable's folder.
std::string ProgramFolder(const char* argv0);

}  // namespace ostrel
