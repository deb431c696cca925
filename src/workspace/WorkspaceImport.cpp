// Importing the tables, string tables and command icons of an archive.
#include "archives/ArchiveNames.h"
#include "archives/Import.h"
#include "util/Paths.h"
#include "workspace/ImportDescription.h"
#include "workspace/Workspace.h"

namespace ostrel {

namespace {

constexpr int ProgressMaximum = 50;

}  // namespace

bool Workspace::ImportFromArchive(const std::string& path) {
    MpqArchivePtr archive;
    {
        FileSearchProgress search(ui_, path, ReadProgressAfter);
        archive = MpqArchive::Open(path, PriorityImport, nullptr, search.Watch());
        if (search.Cancelled()) return false;  // given up by the person: everything stays as it was
    }
    // An import that takes nothing still closes the archive kept from the last one.
    if (!archive) {
        Doc.CloseImportArchive();
        return false;
    }

    ImportProbe found = ProbeImport(*archive);
    // What could not be read is named at the end; a file that the file list holds but the tables
    // do not lead to was dropped by damage as well.
    std::string unread;
    const std::vector<std::string> fileList = archive->FileListNames();
    for (const auto& [internalName, fileName] : ImportedNames())
        if (!archive->HasFile(internalName) && ListsName(fileList, internalName))
            unread += "\n" + fileName + ": its entry in the archive's tables is damaged.";
    auto reportUnread = [&] {
        if (!unread.empty())
            ui_.Error(DamagedArchiveMessage(path, "these files could not be read and were not imported:" + unread));
    };

    if (!found.AnyDat()) {
        ui_.Error(path + " does not contain any DAT files!");
        reportUnread();
        archive.reset();
        Doc.CloseImportArchive();
        ui_.RunPageSwitch();
        return true;
    }

    std::vector<int> replaced;
    for (int kind = 0; kind < DatKindCount; ++kind)
        if (found.Dat[static_cast<size_t>(kind)]) replaced.push_back(kind);
    if (!ConfirmReplacing(replaced)) {
        Doc.CloseImportArchive();
        return true;
    }
    // Everything the archive brings is one step, taken back as a whole: the tables, the string
    // tables and icons in use and the archive kept.
    const std::string stepName = "Import " + FileNameOf(path);
    const StepPlace stepPlace{replaced.front(), -1, -1};
    std::optional<Document::StepScope> importStep;
    importStep.emplace(Doc, stepName, stepPlace);
    ArchiveContents contents = Doc.Contents();
    contents.ArchiveName = path;
    std::vector<int> replacedTbls;

    ui_.ProgressStart("Importing Progress...", ProgressMaximum);
    const int step = ProgressMaximum / found.Divisor();
    int progress = 0;
    auto advance = [&] { ui_.ProgressSet(progress += step); };
    std::string summary;

    // A file that cannot be read is skipped and named at the end; the copy in use then stays the
    // one used before, so its "from archive" mark is set only for a file that was taken.
    auto read = [&](const std::string& internalName, const std::string& fileName,
                    uint32_t maxSize) -> std::optional<Bytes> {
        std::string why;
        std::optional<Bytes> bytes = archive->ReadFile(internalName, maxSize, &why);
        if (!bytes) unread += "\n" + fileName + ": " + why;
        return bytes;
    };

    for (int k = 0; k < TblKindCount; ++k) {
        if (!found.Tbl[static_cast<size_t>(k)]) continue;
        std::optional<Bytes> bytes = read(TblInternalName(k), TblFileName(k) + ".tbl", MpqFile::DefaultMaxFileSize);
        if (!bytes) continue;
        contents.TblInUse[static_cast<size_t>(k)] = true;
        contents.Tbls[static_cast<size_t>(k)].LoadBuffer(std::move(*bytes));
        summary += TblFileName(k) + ".tbl, ";
        replacedTbls.push_back(k);
        advance();
    }

    if (found.Icons) {
        if (std::optional<Bytes> bytes = read(IconsInternalName, IconsFileName, MpqFile::DefaultMaxFileSize)) {
            contents.IconsInUse = true;
            contents.Icons.LoadBuffer(std::move(*bytes));
            summary += std::string(IconsFileName) + ", ";
            for (int page : PagesUsingIcons())
                if (Doc.Table(page).FromArchive()) RefillLists[static_cast<size_t>(page)] = true;
            advance();
        }
    }

    for (int kind = DatKindCount - 1; kind >= 0; --kind) {
        if (!found.Dat[static_cast<size_t>(kind)]) continue;
        const FileData& table = Doc.Table(kind);
        std::string fileName = DatFileName(kind) + ".dat";
        // The size the archive claims is compared before anything is read or allocated.
        std::optional<MpqFile> file = archive->OpenFile(DatInternalName(kind));
        if (file && file->Size() != table.FileSize()) {
            ui_.Error("Tried to import " + fileName + " from " + path + ",but the size of the file was incorrect.\n" +
                      DatSizeNote(fileName, file->Size(), table));
            continue;
        }
        file.reset();
        std::optional<Bytes> bytes = read(DatInternalName(kind), fileName, table.FileSize());
        if (!bytes) continue;
        ReplaceTable(kind, "Import " + fileName, true, [&](FileData& replacing) {
            replacing.Decode(*bytes);
            // Marked loaded, so that the page switch does not load the default table over it.
            replacing.SetLoaded(true);
            replacing.SetFromArchive(true);
            replacing.SetFileName(ImportDescription(fileName, path));
            FramePageCaption(kind);
        });
        summary += fileName + ", ";
        advance();
    }

    contents.Kept = Options.LoadGRPFromMPQ;
    if (!contents.Kept) archive.reset();
    Doc.SetContents(stepName, stepPlace, std::move(contents), std::move(archive));
    importStep.reset();
    for (int k : replacedTbls) StringTableReplaced(k);
    ui_.EditsChanged();
    ui_.ProgressHide();
    if (summary.size() >= 2) summary.resize(summary.size() - 2);
    ui_.Information("Imported the following files from " + path + ":\n" + summary);
    reportUnread();
    ui_.RunPageSwitch();
    return true;
}

}  // namespace ostrel
