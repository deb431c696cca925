#pragma once
#include <filesystem>
#include <string>

namespace ostrel {

// The separator this system writes into paths it builds ("\" on Windows, "/" elsewhere).
char PathSeparator();

// Paths from a person, an INI file, a history or a bookmark may use "\" or "/"; this turns either
// into the native form. Nothing else of the path changes.
std::string NormalizeSeparators(const std::string& path);
std::filesystem::path NativePath(const std::string& path);

// The folder part of a path including its trailing separator ("" when there is none).
std::string FolderOf(const std::string& path);
// The name after the last separator (either kind).
std::string FileNameOf(const std::string& path);
// The extension with its dot, as written ("" when there is none).
std::string ExtensionOf(const std::string& path);
// The path with its extension replaced by `extension` (with its dot), or added when it has none.
std::string ChangeExtension(const std::string& path, const std::string& extension);

// Finds `relative` below `folder` without regard to letter case, one component at a time.
// An exact match wins; otherwise the first entry that matches without case. When nothing matches,
// returns folder + relative as written (so a message names the expected file).
std::string ResolveNoCase(const std::string& folder, const std::string& relative);

// The program folder with a trailing separator: $OSTREL_HOME when set, else the executable's folder.
std::string ProgramFolder(const char* argv0);

}  // namespace ostrel
