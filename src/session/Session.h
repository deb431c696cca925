#pragma once
#include <array>
#include <string>

#include "dat/Kinds.h"
#include "session/ProgramOptions.h"
#include "session/WindowGeometry.h"
#include "tools/Bookmarks.h"
#include "tools/History.h"
#include "util/Lines.h"

namespace ostrel {

// What the person set up and what a run remembers for the next one: everything the configuration
// file Ostrel.ini holds, and the texts searched in this run. Each setting of the file is declared
// once, in SessionSettings.cpp, which both reads and writes it.
struct Session {
    ProgramOptions Options;
    // The files, folders and archives opened last; the History menu shows them.
    History FileHistory;
    // Bookmarked entries per kind; the Bookmarks menu and the trees' bookmark images show them.
    Bookmarks EntryBookmarks;
    // The main window's size and state: the window reads them at start and fills them in at exit.
    WindowGeometry Window;
    // Each kind's tree sort mode (0 data, 1 origin, 2 id, 4 property).
    std::array<int, DatKindCount> SortMode{};
    // The folder of the file opened last.
    std::string LastFolder;
    // The game's folder: as configured until the game search at start, then the one found.
    std::string GameDir;
    // The string tables and the command icons, as the file names them (a default relative to the
    // program folder); the files in use are written back.
    std::array<std::string, TblKindCount> StringTableFiles;
    std::string IconsFile;
    // The extra source of graphics ("GRPMPQ").
    std::string GrpArchiveName;
    // The programs of the Links menu.
    Lines ExternalPrograms;
    // The first start with placeholders and a found game has offered the extraction.
    bool DefaultsOffered = false;
    // The texts searched so far in this run (not kept in the file).
    Lines SearchHistory;
};

}  // namespace ostrel
