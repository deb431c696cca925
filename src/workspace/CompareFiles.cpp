// The compare window's rules: choosing its two files, the comparison and the merge.
#include "workspace/CompareFiles.h"

#include <filesystem>
#include <new>

#include "dat/Kinds.h"
#include "util/Error.h"
#include "util/FileIo.h"
#include "util/Paths.h"
#include "workspace/Workspace.h"

namespace ostrel {

// Built once on first use and shared by Browse and WriteMergeResult, so the open and save dialogs
// offer the same two filters.
const std::vector<FileFilter>& CompareFiles::Filters() {
    static const std::vector<FileFilter> filters = {{"DAT files (*.dat)", "*.dat"}, {"All files (*.*)", "*"}};
    return filters;
}

// Reopens the open dialog until OpenDialogCanClose accepts a file or says to close. On KeepOpen
// the rejected path becomes the dialog's preset name, so it can be corrected without browsing
// again. A cancelled dialog and a Close answer both give nullopt, which leaves the caller's side
// as it was.
std::optional<CompareSide> CompareFiles::Browse() {
    FileDialogOptions options;
    options.Caption = "Load File...";
    options.Filters = Filters();
    for (;;) {
        std::optional<std::string> path = ws_.ui().ChooseOpenFile(options);
        if (!path) return std::nullopt;
        CompareSide chosen;
        switch (OpenDialogCanClose(*path, chosen)) {
        case BrowseAnswer::Accept: return chosen;
        case BrowseAnswer::Close: return std::nullopt;
        case BrowseAnswer::KeepOpen: options.FileName = *path; break;
        }
    }
}

CompareFiles::BrowseAnswer CompareFiles::OpenDialogCanClose(const std::string& path, CompareSide& chosen) {
    // The size alone tells the kind; a file of a table's size is small, and reading it proves it can
    // be read before it is accepted.
    std::error_code ec;
    // With an error_code, file_size reports a missing or unreadable file through ec instead of
    // throwing; that case becomes kind -1 and gets the same "not a valid DAT file" message as a
    // size that fits no table.
    const uintmax_t size = std::filesystem::file_size(NativePath(path), ec);
    int kind = ec ? -1 : ws_.KindOfSize(size);
    if (kind < 0) {
        ws_.ui().Error("\"" + path + "\" is not a valid DAT file.");
        return BrowseAnswer::KeepOpen;
    }
    try {
        // The contents are read and dropped; only whether the read succeeds matters. Unlike a
        // wrong size, a read failure closes the dialog rather than keeping it open.
        ReadWholeFile(path);
    } catch (const std::bad_alloc&) {
        ws_.ui().Error("Failed to allocate memory to open \"" + path + "\".");
        return BrowseAnswer::Close;
    } catch (const Error& e) {
        ws_.ui().Error(e.what());
        return BrowseAnswer::Close;
    }
    // `chosen` is written only on acceptance, so a rejected file leaves the caller's value
    // untouched.
    chosen = {path, kind};
    // This is a plain substring search over the whole path, folder names included. The note only
    // informs: the file is accepted either way.
    if (path.find(DatFileName(kind)) == std::string::npos)
        ws_.ui().Information("\"" + path + "\" is a mislabeled \"" + DatFileName(kind) + ".dat\"-type file.");
    return BrowseAnswer::Accept;
}

CompareSide CompareFiles::CurrentSide(int kind) const {
    return {ws_.Doc.Table(kind).FileName(), kind};
}

CompareSide CompareFiles::DefaultSide(int kind) const { return {ws_.DefaultDatPath(kind), kind}; }

bool CompareFiles::IsArchiveTable(const CompareSide& side, int kind) const {
    const FileData& current = ws_.Doc.Table(kind);
    // All three conditions must hold: the workspace table came from an archive, the side names it,
    // and no file of that name exists. If a real file with that name exists, it can be overwritten
    // as usual.
    return current.FromArchive() && side.Name == current.FileName() && !FileExists(side.Name);
}

std::optional<FileData> CompareFiles::FillSide(const CompareSide& side, int kind, const Lines& formatLines) {
    const FileData& current = ws_.Doc.Table(kind);
    // The current table is compared with its unsaved edits, unless it came from the default folder:
    // a default table is compared as it is on disk.
    if (side.Name == current.FileName() && !current.FromDefault()) return PrivateCopy(current, formatLines);
    // A fresh table with the kind's format lines. Run has already cleared Rows by this point, so a
    // load failure here leaves an empty list.
    FileData table = PrivateTable(kind, formatLines);
    try {
        table.LoadChecked(side.Name, ws_.ProgramDir);
    } catch (const Error& e) {
        ws_.ui().Error(e.what());
        return std::nullopt;
    }
    return table;
}

std::optional<int> CompareFiles::TypedKind(const CompareSide& side) const {
    // A side that already has a kind, because it was browsed or picked from the kind popup, keeps
    // it. A name that is no file keeps its -1 without a message, because Run has already dealt
    // with existence.
    if (side.Kind >= 0 || !FileExists(side.Name)) return side.Kind;
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(NativePath(side.Name), ec);
    const int kind = ec ? -1 : ws_.KindOfSize(size);
    if (kind < 0) {
        ws_.ui().Error("\"" + side.Name + "\" is not a valid DAT file.");
        return std::nullopt;
    }
    return kind;
}

void CompareFiles::Run(const CompareRequest& given, const MergeQuestion& ask) {
    Ui& ui = ws_.ui();
    // A path typed into a name box is recognised by its size, as a browsed one is.
    CompareRequest request = given;
    // Both existence checks are done on the names as given, before any kind is worked out.
    const bool file1Exists = FileExists(request.File1.Name), file2Exists = FileExists(request.File2.Name);
    // A table imported from an archive has no file; as File 1 it is compared by its description.
    if (!(file2Exists && (file1Exists || request.File1.Name.find('#') != std::string::npos))) {
        ui.Error("At least 1 file does not exist!");
        return;
    }
    // A side without a kind gets one here. The first side whose size fits no kind stops the run
    // after its message, so the second side is not checked.
    for (CompareSide* side : {&request.File1, &request.File2}) {
        const std::optional<int> kind = TypedKind(*side);
        if (!kind) return;
        side->Kind = *kind;
    }
    if (request.File1.Kind != request.File2.Kind) {
        ui.Error("Incompatible DAT files!");
        return;
    }
    const int kind = request.File1.Kind;
    // Rows and MergeResultFileName are reset only after both sides have passed the existence and
    // kind checks, so a refused run leaves the previous result in place.
    ClearRows();
    MergeResultFileName.clear();
    const Lines formatLines = ws_.FormatLines[static_cast<size_t>(kind)];
    CompareCaptions captions{kind, formatLines, ws_.EntryLists[static_cast<size_t>(kind)]};

    if (request.Merge) {
        // This is checked before anything is loaded. Overwriting a table imported from an archive
        // is refused up front, because it has no file to write.
        const CompareSide* overwritten = request.Target == MergeTarget::OverwriteFile1   ? &request.File1
                                         : request.Target == MergeTarget::OverwriteFile2 ? &request.File2
                                                                                         : nullptr;
        if (overwritten && IsArchiveTable(*overwritten, kind)) {
            ui.Error("This table came from an archive and has no file to overwrite. Choose \"Save as separate file\".");
            return;
        }
    }
    // The default table is loaded only for a merge. MergeTables receives it together with the two
    // sides.
    std::optional<FileData> defaults;
    if (request.Merge) {
        defaults = PrivateTable(kind, formatLines);
        try {
            defaults->LoadChecked(ws_.DefaultDatPath(kind), ws_.ProgramDir);
        } catch (const Error& e) {
            ui.Error(e.what());
            return;
        }
    }
    std::optional<FileData> file1 = FillSide(request.File1, kind, formatLines);
    if (!file1) return;
    std::optional<FileData> file2 = FillSide(request.File2, kind, formatLines);
    if (!file2) return;

    size_t differences = 0;
    std::optional<FileData> result;
    if (request.Merge)
        result = MergeTables(*file1, *file2, *defaults, captions, request.Source, ask, Rows, differences);
    else
        differences = CompareTables(*file1, *file2, captions, Rows);
    // With zero differences the run ends with a note, in merge mode too, so matching files never
    // cause a write.
    if (differences == 0) {
        ui.Information("Files are identical!");
        return;
    }
    // A merge writes only when MergeTables returned a table.
    if (result) WriteMergeResult(*result, request);
}

void CompareFiles::WriteMergeResult(const FileData& result, const CompareRequest& request) {
    Ui& ui = ws_.ui();
    std::string target;
    if (request.Target == MergeTarget::OverwriteFile1) {
        target = request.File1.Name;
    } else if (request.Target == MergeTarget::OverwriteFile2) {
        target = request.File2.Name;
    } else {
        FileDialogOptions options;
        options.Caption = "Save DAT merge result as...";
        options.Filters = Filters();
        options.DefaultExtension = "dat";
        // The save dialog repeats until SaveMergeResultCanClose accepts a name; a refused name is
        // offered again as the preset.
        for (;;) {
            std::optional<std::string> name = ui.ChooseSaveFile(options);
            if (!name) return;  // cancelled: nothing written, nothing said
            if (SaveMergeResultCanClose(*name)) break;
            options.FileName = *name;
        }
        // This is the name SaveMergeResultCanClose stored, with ".dat" as the extension, not the
        // raw name from the dialog.
        target = MergeResultFileName;
    }
    // Cleared before writing, so a failed write leaves it empty, matching "" for no file written.
    MergeResultFileName.clear();
    try {
        result.WriteDatFile(target);
    } catch (const Error& e) {
        ui.Error(e.what());
        return;
    }
    MergeResultFileName = target;
    // The note is shown only when the file is actually present after the write.
    if (FileExists(MergeResultFileName)) ui.Information("Merge result saved as \"" + MergeResultFileName + "\".");
}

bool CompareFiles::SaveMergeResultCanClose(const std::string& name) {
    // Cleared first, so every refusal below leaves no name behind.
    MergeResultFileName.clear();
    if (name.empty()) return false;
    // The replace question is asked about the name with ".dat", because that is the file that will
    // be written. Any answer other than OK keeps the dialog open.
    const std::string target = ChangeExtension(name, ".dat");
    if (FileExists(target) &&
        ws_.ui().Message(MessageType::Confirmation, "Are you sure you want to replace the selected DAT file?",
                         ButtonOk | ButtonCancel, ButtonCancel) != ButtonOk)
        return false;
    MergeResultFileName = target;
    return true;
}

}  // namespace ostrel
