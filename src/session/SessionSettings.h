#pragma once
#include <functional>
#include <string>
#include <vector>

#include "config/IniFile.h"
#include "session/Session.h"

namespace ostrel {

// The program reads and writes its configuration file in parts, each when what it holds is needed
// or known.
enum class SettingsPart {
    Start,      // at start, before the game search: history, window, last folder, sorting, game folder
    Options,    // at start, once the game is known: options, string tables, icons, graphics archive, links
    Bookmarks,  // at start, once the tables are loaded
};

// One setting of Ostrel.ini: where it is kept, and how it is read into a session and written from
// one. A setting kept under numbered keys or sections of their own names the first of them.
struct Setting {
    SettingsPart Part;
    std::string Section;
    std::string Key;
    std::function<void(const IniFile&, Session&)> Read;
    std::function<void(const Session&, IniFile&)> Write;
};

// Every setting, in the order a new file lists them.
const std::vector<Setting>& SessionSettings();

// Reads the settings of one part; a setting missing from the file takes the value a new session has.
void ReadSettings(const IniFile& ini, Session& session, SettingsPart part);
// Writes the settings of one part over what the file holds.
void WriteSettings(const Session& session, IniFile& ini, SettingsPart part);

}  // namespace ostrel
