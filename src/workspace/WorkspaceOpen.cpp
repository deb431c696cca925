// Opening a DAT file into the workspace table of the kind its length identifies.
#include <filesystem>

#include "util/Error.h"
#include "util/FileIo.h"
#include "util/Paths.h"
#include "workspace/Workspace.h"

namespace ostrel {

// Returns the first kind, counting from 0, whose table has a format loaded and whose file size
// equals `size`, or -1 if none matches. A table without a format never matches, and if two kinds
// share a size the lower kind wins.
int Workspace::KindOfSize(uint64_t size) const {
    for (int k = 0; k < DatKindCount; ++k) {
        const FileData& table = Doc.Table(k);
        if (table.FormatLoaded() && table.FileSize() == size) return k;
    }
    return -1;
}

int Workspace::OpenDatFile(const std::string& path) { return OpenDatFileAs(path, true); }

// Returns the kind the file was loaded into, or -1 after showing an error. `record` decides both
// whether the person is asked before replacing and what ReplaceTable is told.
int Workspace::OpenDatFileAs(const std::string& path, bool record) {
    if (!FileExists(path)) {
        ui_.Error("Target file does not exist!");
        return -1;
    }
    // The size tells the kind, so a file of no table's size is refused unread, however large.
    std::error_code sizeError;
    const uintmax_t size = std::filesystem::file_size(NativePath(path), sizeError);
    // If the size cannot be read, this check is skipped and the file is read anyway; the length of
    // the bytes read is then checked below.
    if (!sizeError && KindOfSize(size) < 0) {
        ui_.Error(InvalidDatMessage(path, size, Doc.Tables()));
        return -1;
    }
    Bytes bytes;
    try {
        bytes = ReadWholeFile(path);
    } catch (const Error&) {
        ui_.Error("\"" + path + "\" cannot be opened.");
        return -1;
    }
    // The kind is found again from the bytes actually read, since the file may have changed after
    // its size was taken.
    int kind = KindOfSize(bytes.size());
    if (kind < 0) {
        ui_.Error(InvalidDatMessage(path, bytes.size(), Doc.Tables()));
        return -1;
    }
    // Without `record` (as for the default tables at start-up), the table is replaced without
    // asking.
    if (record && !ConfirmReplacing({kind})) return -1;
    ReplaceTable(kind, "Open " + FileNameOf(path), record, [&](FileData& table) {
        table.SetFileName(path);
        table.SetLoaded(true);
        table.SetFromDefault(IsInDefaultFolder(path, ProgramDir));
        table.Decode(bytes);
        table.SetFromArchive(false);
        UnframePageCaption(kind);
    });

    ui_.ActivatePage(kind);
    ui_.RunPageSwitch();
    return kind;
}

}  // namespace ostrel
