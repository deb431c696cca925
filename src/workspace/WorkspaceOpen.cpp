// Opening a DAT file into the workspace table of the kind its length identifies.
#include "util/Error.h"
#include "util/FileIo.h"
#include "util/Paths.h"
#include "workspace/Workspace.h"

namespace ostrel {

int Workspace::KindOfSize(uint64_t size) const {
    for (int k = 0; k < DatKindCount; ++k) {
        const FileData& table = Tables[static_cast<size_t>(k)];
        if (table.FormatLoaded() && table.FileSize() == size) return k;
    }
    return -1;
}

int Workspace::OpenDatFile(const std::string& path) {
    if (!FileExists(path)) {
        ui_.Error("Target file does not exist!");
        return -1;
    }
    Bytes bytes;
    try {
        bytes = ReadWholeFile(path);
    } catch (const Error&) {
        ui_.Error("\"" + path + "\" cannot be opened.");
        return -1;
    }
    int kind = KindOfSize(bytes.size());
    if (kind < 0) {
        ui_.Error(InvalidDatMessage(path));
        return -1;
    }
    FileData& table = Tables[static_cast<size_t>(kind)];
    table.SetFileName(path);
    table.SetLoaded(true);
    table.SetFromDefault(IsInDefaultFolder(path, ProgramDir));
    table.Decode(bytes);
    table.SetFromArchive(false);

    ui_.ActivatePage(kind);
    UnframePageCaption(kind);
    ui_.RunPageSwitch();
    return kind;
}

}  // namespace ostrel
