// String tables and the items of list controls, with their messages.
#include "editor/EntryTree.h"
#include "strings/ListFill.h"
#include "strings/Tbl.h"
#include "util/Error.h"
#include "util/Text.h"
#include "workspace/Workspace.h"

namespace ostrel {

// Returns whether the file loaded in full. The copy is stored even after a failure, but it is put
// in use only when `useIt` is set and the load succeeded. Icons and string tables have different
// size limits.
bool Workspace::LoadCustomFile(int file, const std::string& path, bool useIt) {
    // The copy takes the path's name even when the file does not open, as a file image does.
    CustomFile loaded = Doc.GameFile(file);
    bool whole = true;
    try {
        loaded.LoadFile(path, file == CustomIconsFile ? GraphicLimit : StringTableLimit);
    } catch (const Error& e) {
        ui_.Error(e.what());
        whole = false;
    }
    Doc.SetGameFile(file, std::move(loaded), useIt && whole);
    return whole;
}

std::optional<Lines> Workspace::TblToList(const CustomFile& file, int forKind) {
    // The images string table is recognised by address, as the game's copy or the archive's, not
    // by name.
    bool isImagesTable = &file == &Doc.GameTbl(TblImages) || &file == &Doc.ArchiveTbl(TblImages);
    try {
        return ostrel::TblToList(file, TblListHasNone(forKind, isImagesTable));
    } catch (const Error& e) {
        ui_.Error(e.what());
        return std::nullopt;
    } catch (const std::bad_alloc&) {
        ui_.Error(OutOfMemoryMessage("the strings of " + file.Name));
        return std::nullopt;
    }
}

Lines Workspace::FillFromListFile(const std::string& name) {
    // A list named after a DAT kind whose entries take custom labels gives those labels instead of
    // the list file. The name is compared case-insensitively.
    for (int kind = 0; kind < DatKindCount; ++kind)
        if (HasCustomLabels(kind) && Options.UseCustomLabels && EqualsNoCase(name, DatFileName(kind)))
            return EntryNames(kind);
    try {
        return ostrel::FillFromListFile(ProgramDir, name);
    } catch (const Error& e) {
        ui_.Error(e.what());
        return {};
    }
}

// Gives nullopt when labels are off, when the kind has none, or when stat_txt cannot be read.
// `report` decides whether that error is shown.
std::optional<Lines> Workspace::CustomLabels(int kind, bool report) const {
    if (!Options.UseCustomLabels || !HasCustomLabels(kind)) return std::nullopt;
    try {
        return TblLabels(TblInUse(TblStatTxt), TblListHasNone(kind, false));
    } catch (const Error& e) {
        if (report) ui_.Error(e.what());
        return std::nullopt;
    }
}

Lines Workspace::EntryNames(int kind) const {
    const FileData& table = Doc.Table(kind);
    Lines names = EntryLists[static_cast<size_t>(kind)];
    const std::optional<Lines> labels = CustomLabels(kind, false);
    if (!labels || !table.Loaded()) return names;
    // The source points at this snapshot of the list, because `names` is resized and overwritten
    // below.
    const Lines listed = names;
    EntryTreeSource source;
    source.Kind = kind;
    source.Table = &table;
    source.EntryList = &listed;
    source.UseCustomLabels = true;
    source.CustomNames = &*labels;
    // For example, a list of 228 names with 230 output entries gains two empty names, which a
    // label then fills.
    if (names.size() < static_cast<size_t>(table.OutputEntrycount())) names.resize(static_cast<size_t>(table.OutputEntrycount()));
    for (int id = 0; id < table.OutputEntrycount(); ++id)
        if (std::string label = EntryName(source, id); !label.empty()) names[static_cast<size_t>(id)] = label;
    return names;
}

Lines Workspace::FillFromTbl(const std::string& name, int forKind) {
    int tblKind = TblKindNamed(name);
    if (tblKind < 0) return {};
    // An unknown table name, or one that cannot be read, gives an empty list.
    return TblToList(TblInUse(tblKind), forKind).value_or(Lines{});
}

}  // namespace ostrel
