#pragma once
#include <array>
#include <optional>
#include <string>

#include "archives/Mpq.h"

namespace ostrel {

// The game's installation: where its setup recorded it, and its three base archives.

// In slot order; slot i opens at priority 3 - i.
inline constexpr std::array<const char*, 3> BaseArchiveNames = {"Patch_rt.mpq", "BrooDat.mpq", "StarDat.mpq"};
using BaseArchiveSlots = std::array<MpqArchivePtr, 3>;

// The key the game's setup writes below HKEY_LOCAL_MACHINE, and its value.
inline constexpr const char* GameRegistryKey = "SOFTWARE\\Blizzard Entertainment\\Starcraft";
inline constexpr const char* GameRegistryValue = "InstallPath";

// The installation folder the game's setup recorded, as a path of this system: the registry on
// Windows, elsewhere the same key in the Wine prefix ($WINEPREFIX, else ~/.wine). nullopt when the
// key does not exist; "" when it exists without the value.
std::optional<std::string> RegistryInstallPath();

// The Wine form of the lookup, for the prefix folder given.
std::optional<std::string> WineInstallPath(const std::string& prefix);

// A string value of a key in the text of a Wine registry file (system.reg): key and value names
// without regard to letter case, the file's escapes undone. nullopt when the key is absent, ""
// when the key has no such string value.
std::optional<std::string> WineRegistryString(const std::string& registryText, const std::string& key,
                                              const std::string& value);

// "C:\Games\Starcraft" as a path below the prefix's drive links ("<prefix>/dosdevices/c:/Games/
// Starcraft"), each component found without regard to letter case. A path without a drive letter
// is returned as it is.
std::string WineToLocalPath(const std::string& prefix, const std::string& windowsPath);

// Whether `dir` holds the game: one of its base archives or its program "StarCraft.exe" (names
// found without regard to letter case). An empty or unrelated folder is no game.
bool HoldsGame(const std::string& dir);
// The message for a folder that was given as the game's but does not hold it.
std::string NoGameInFolderMessage(const std::string& dir);

// Opens the base archives that `gameDir` holds (names found without regard to letter case); a
// missing or unreadable one leaves its slot empty.
BaseArchiveSlots OpenBaseArchives(const std::string& gameDir);

}  // namespace ostrel
