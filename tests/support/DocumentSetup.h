#pragma once
// Puts string tables, icons and a kept archive into a workspace's document the way the program
// does (settings, an import), for tests that start from such a state.
#include <string>
#include <utility>

#include "tools/OptionsRules.h"
#include "workspace/Workspace.h"

namespace ostrel::test {

// The game's copy of a string table (TblKind) or of the icons (CustomIconsFile), named as given.
inline void SetGameFile(Workspace& ws, int file, CustomFile loaded) {
    ws.Doc.SetGameFile(file, std::move(loaded), false);
}
// The same from bytes, named as a file image taken from a buffer is.
inline void SetGameFile(Workspace& ws, int file, Bytes data) {
    CustomFile loaded;
    loaded.LoadBuffer(std::move(data));
    SetGameFile(ws, file, std::move(loaded));
}
// The game's copy keeps its bytes and takes another name.
inline void RenameGameFile(Workspace& ws, int file, const std::string& name) {
    CustomFile renamed = ws.Doc.GameFile(file);
    renamed.Name = name;
    SetGameFile(ws, file, std::move(renamed));
}

// The archive's copy of a string table or of the icons; whether it is in use stays as it was.
inline void SetArchiveFile(Workspace& ws, int file, Bytes data) {
    ArchiveContents contents = ws.Doc.Contents();
    CustomFile& copy = file == CustomIconsFile ? contents.Icons : contents.Tbls.at(static_cast<size_t>(file));
    copy.LoadBuffer(std::move(data));
    ws.Doc.SetContents("Import", {}, std::move(contents));
}
// Makes the archive's copy (whatever it holds) the one in use, or not.
inline void UseArchiveFile(Workspace& ws, int file, bool inUse) {
    ArchiveContents contents = ws.Doc.Contents();
    (file == CustomIconsFile ? contents.IconsInUse : contents.TblInUse.at(static_cast<size_t>(file))) = inUse;
    ws.Doc.SetContents("Import", {}, std::move(contents));
}

// Keeps the archive at `path` open as the last import's, as an import with previews on does.
inline void KeepArchive(Workspace& ws, const std::string& path) {
    ArchiveContents contents = ws.Doc.Contents();
    contents.ArchiveName = path;
    contents.Kept = true;
    ws.Doc.SetContents("Import", {}, std::move(contents));
}

}  // namespace ostrel::test
