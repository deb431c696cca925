#pragma once
#include <string>

namespace ostrel {

// Makes Ostrel the program that opens DAT files. On Windows: the file type "StarCraft.DATfile"
// under HKEY_CLASSES_ROOT. Elsewhere the desktop's own way: a desktop entry for Ostrel and a MIME
// type for "*.dat" in the user's data folder, Ostrel as that type's default application, and the
// desktop's databases refreshed when their tools are installed.
//
// Throws Error with the system's reason when something cannot be written.
void AssociateDatFiles(const std::string& executable);

// The registry's open command of DAT files: the program's path with the system's separators, in
// quotes (it may hold spaces), then the file in quotes.
std::string RegistryOpenCommand(const std::string& executable);

inline constexpr const char* AssociateQuestion = "Are you sure you want to associate DAT files with Ostrel?";
inline constexpr const char* AssociatedMessage = "DAT files successfully associated with Ostrel.";

#ifndef _WIN32
inline constexpr const char* DatMimeType = "application/x-starcraft-dat";
inline constexpr const char* DesktopEntryName = "ostrel.desktop";
inline constexpr const char* MimePackageName = "ostrel-starcraft-dat.xml";

// The user's folders by the XDG rules: $XDG_DATA_HOME or ~/.local/share, $XDG_CONFIG_HOME or
// ~/.config (a relative value counts as unset). Each ends with "/"; "" when none can be named.
struct XdgFolders {
    std::string DataHome;
    std::string ConfigHome;
};
XdgFolders UserXdgFolders();

// The desktop entry that starts `executable` with one file.
std::string DesktopEntryText(const std::string& executable);
// The Exec value: the path quoted and escaped so that no character of it is taken as anything but
// part of the path, then " %f". Throws Error for a path with a control character.
std::string DesktopExecValue(const std::string& executable);
// The MIME package that gives "*.dat" its type.
std::string MimePackageText();
// A mimeapps.list text with `desktopId` as the default application of `mimeType`; every other line
// is kept as it was.
std::string WithDefaultApplication(const std::string& mimeapps, const std::string& mimeType,
                                   const std::string& desktopId);
#endif

}  // namespace ostrel
