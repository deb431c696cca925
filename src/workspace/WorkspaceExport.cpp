// Exporting tables, string tables and command icons into an archive or a self-executing patch.
#include <algorithm>
#include <filesystem>

#include "archives/ArchiveNames.h"
#include "archives/Export.h"
#include "util/Error.h"
#include "util/Paths.h"
#include "workspace/ImportDescription.h"
#include "workspace/Workspace.h"

namespace ostrel {

namespace {

constexpr int ProgressMaximum = 50;
constexpr const char* WaitingCaption = "Waiting for another program to finish writing into the archive...";

// Writes the chosen files into `fileName` as a whole. A failure is reported, and the file is then
// as it was before.
bool WriteChosenFiles(Workspace& ws, Ui& ui, const std::string& fileName) {
    const int count = ws.ExportCount();
    const int step = count > 0 ? ProgressMaximum / count : 0;
    int progress = 0;
    auto advance = [&] { ui.ProgressSet(progress += step); };

    ui.ProgressStart("Exporting Progress...", ProgressMaximum);
    try {
        // Another program writing into the archive is waited for, with a moving bar.
        int looks = 0;
        ArchiveExport target(fileName, [&] {
            if (looks++ == 0) ui.ProgressStart(WaitingCaption, ProgressMaximum);
            ui.ProgressSet(looks % (ProgressMaximum + 1));
        });
        if (looks > 0) ui.ProgressStart("Exporting Progress...", ProgressMaximum);
        if (ws.ExportIcons) {
            // The game's name is used whatever the file on disk is called.
            if (ws.Doc.IconsFromArchive())
                target.Add(IconsFileName, ws.Doc.ArchiveIcons().Data);
            else
                target.AddDiskFile(IconsFileName, ws.Doc.GameIcons().Name);
            advance();
        }
        for (int k = 0; k < TblKindCount; ++k) {
            if (!ws.ExportTbl[static_cast<size_t>(k)]) continue;
            std::string name = TblFileName(k) + ".tbl";
            if (ws.Doc.TblFromArchive(k))
                target.Add(name, ws.Doc.ArchiveTbl(k).Data);
            else
                target.AddDiskFile(name, ws.Doc.GameTbl(k).Name);
            advance();
        }
        for (int kind = 0; kind < DatKindCount; ++kind) {
            if (!ws.ExportDat[static_cast<size_t>(kind)]) continue;
            target.Add(DatFileName(kind) + ".dat", ws.Doc.Table(kind).Encode());
            advance();
        }
        target.Commit();
    } catch (const Error& e) {
        ui.ProgressHide();
        ui.Error(e.what());
        return false;
    }
    ui.ProgressHide();
    return true;
}

// Whether two paths name one file.
bool SameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    return !a.empty() && !b.empty() && std::filesystem::equivalent(NativePath(a), NativePath(b), error);
}

}  // namespace

void Workspace::MarkExportedTablesSaved(const std::string& archive) {
    // A table imported from this archive and written back into it is saved there: it keeps no
    // "*" and closing asks nothing about it.
    bool marked = false;
    for (int kind = 0; kind < DatKindCount; ++kind) {
        const auto index = static_cast<size_t>(kind);
        if (!ExportDat[index] || !Modified(kind) || !SameFile(ImportedArchive(Doc.Table(index).FileName()), archive))
            continue;
        Doc.MarkSaved(kind);
        marked = true;
    }
    if (marked) ui_.EditsChanged();
}

int Workspace::ExportOKClick(const Lines& exportList) {
    auto chosen = [&exportList](const std::string& name) {
        return std::find(exportList.begin(), exportList.end(), name) != exportList.end();
    };
    std::array<bool, DatKindCount> dat{};
    std::array<bool, TblKindCount> tbl{};
    for (int kind = 0; kind < DatKindCount; ++kind) dat[static_cast<size_t>(kind)] = chosen(DatFileName(kind) + ".dat");
    for (int k = 0; k < TblKindCount; ++k) tbl[static_cast<size_t>(k)] = chosen(TblFileName(k) + ".tbl");
    bool icons = chosen(IconsFileName);
    if (std::find(dat.begin(), dat.end(), true) == dat.end()) {
        ui_.Error("No DAT files selected for exporting. It's Ostrel, allright? Please choose at least 1 DAT file for "
                  "export.Thank you.");
        return 0;
    }
    ExportDat = dat;
    ExportTbl = tbl;
    ExportIcons = icons;
    return ExportCount();
}

int Workspace::ExportCount() const {
    return static_cast<int>(std::count(ExportDat.begin(), ExportDat.end(), true) +
                            std::count(ExportTbl.begin(), ExportTbl.end(), true)) +
           (ExportIcons ? 1 : 0);
}

std::string Workspace::ExportSaveDialogCanClose(const std::string& chosen) {
    // The archive kept from the last import is closed while it is written, and opened again after.
    std::string written;
    Doc.WhileArchiveClosed(chosen, [&] { written = ExportInto(chosen); });
    return written;
}

std::string Workspace::ExportInto(const std::string& chosen) {
    std::string fileName = chosen;
    bool write = true;
    switch (ClassifyExportTarget(fileName)) {
        case ExportTarget::Archive:
            write = ui_.Message(MessageType::Confirmation,
                                "Are you sure you want to export the selected files into this archive?",
                                ButtonYes | ButtonNo, ButtonNo) == ButtonYes;
            break;
        case ExportTarget::Unsupported:
            ui_.Error("Unsupported file type. Please choose an MPQ file.");
            write = false;
            break;
        case ExportTarget::Empty:
            break;
        case ExportTarget::Missing:
            // The extension test counts letter case: "MOD.MPQ" becomes "MOD.mpq".
            if (ExportAsExe)
                fileName = ChangeExtension(fileName, ".tempmpq");
            else if (ExtensionOf(fileName) != ".mpq")
                fileName = ChangeExtension(fileName, ".mpq");
            break;
    }

    bool written = write && WriteChosenFiles(*this, ui_, fileName);
    if (written && !ExportAsExe) {
        MarkExportedTablesSaved(fileName);
        ui_.Information("Succesful export to file: " + fileName);
    }
    return written ? fileName : "";
}

void Workspace::FinishExeExport(const std::string& fileName,
                                const std::function<bool(const PatchPaths&)>& patchSetup) {
    if (!ExportAsExe || fileName.empty()) return;
    PatchPaths paths = PatchPathsFor(fileName);
    if (!FileExists(paths.Archive)) return;
    bool written = patchSetup(paths);
    std::error_code ignored;
    std::filesystem::remove(NativePath(paths.Archive), ignored);
    if (written) ui_.Information("Succesful export to file: " + paths.Executable);
}

}  // namespace ostrel
