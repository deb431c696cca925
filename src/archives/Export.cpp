// Writing tables, string tables and icons into an archive.
#include "archives/Export.h"

#include <filesystem>

#include "archives/ArchiveNames.h"
#include "archives/Mpq.h"
#include "dat/Kinds.h"
#include "util/Error.h"
#include "util/Paths.h"

namespace fs = std::filesystem;

namespace ostrel {

const Lines& ExportFileNames() {
    static const Lines names = [] {
        Lines list;
        for (int k = 0; k < DatKindCount; ++k) list.push_back(DatFileName(k) + ".dat");
        for (int k = 0; k < TblKindCount; ++k) list.push_back(TblFileName(k) + ".tbl");
        list.push_back(IconsFileName);
        return list;
    }();
    return names;
}

namespace {

bool IsEmptyFile(const std::string& path) {
    std::error_code ec;
    return fs::file_size(NativePath(path), ec) == 0 && !ec;
}

}  // namespace

ExportTarget ClassifyExportTarget(const std::string& path) {
    if (!FileExists(path)) return ExportTarget::Missing;
    if (IsMpqArchive(path)) return ExportTarget::Archive;
    return IsEmptyFile(path) ? ExportTarget::Empty : ExportTarget::Unsupported;
}

bool AddFileToArchive(const std::string& archivePath, const std::string& name, const Bytes* data,
                      const std::string& sourcePath) {
    ArchiveExport target(archivePath);
    bool added = data ? target.Add(name, *data) : target.AddDiskFile(name, sourcePath);
    target.Commit();
    return added;
}

std::string ExportFailedMessage(const std::string& name, const std::string& archivePath, const std::string& reason) {
    return "Could not export " + name + " into \"" + archivePath + "\". " + reason + "\nNothing was written.";
}

// ---- ArchiveExport ----

ArchiveExport::ArchiveExport(std::string archivePath)
    : archivePath_(std::move(archivePath)), workPath_(TemporaryPathBeside(archivePath_)) {
    // An empty file is taken for a new archive.
    existing_ = FileExists(archivePath_) && !IsEmptyFile(archivePath_);
}

ArchiveExport::~ArchiveExport() {
    writer_.reset();
    if (committed_) return;
    std::error_code ignored;
    fs::remove(workPath_, ignored);
}

MpqWriter& ArchiveExport::OpenWorkingCopy() {
    if (writer_) return *writer_;
    if (existing_) {
        if (std::error_code ec = CopyWholeFile(archivePath_, workPath_))
            throw Error("The archive cannot be copied. " + ec.message() + ".");
    }
    writer_ = std::make_unique<MpqWriter>(workPath_, existing_ ? MpqWriteMode::OpenExisting : MpqWriteMode::Create);
    return *writer_;
}

bool ArchiveExport::AddTo(const std::string& name,
                          const std::function<void(MpqWriter&, const std::string&, unsigned)>& add) {
    std::optional<std::string> internal = ExportInternalName(name);
    if (!internal) return false;
    try {
        MpqWriter& writer = OpenWorkingCopy();
        unsigned flags = AddCompressed;
        if (existing_) {
            flags |= AddReplace;
            if (writer.HasFile(*internal)) replaced_ = true;
        }
        add(writer, *internal, flags);
    } catch (const Error& e) {
        throw Error(ExportFailedMessage(name, archivePath_, e.what()));
    }
    return true;
}

bool ArchiveExport::Add(const std::string& name, const Bytes& data) {
    return AddTo(name, [&data](MpqWriter& writer, const std::string& internal, unsigned flags) {
        writer.AddFromMemory(internal, data, flags);
    });
}

bool ArchiveExport::AddDiskFile(const std::string& name, const std::string& sourcePath) {
    return AddTo(name, [&sourcePath](MpqWriter& writer, const std::string& internal, unsigned flags) {
        writer.AddFromDisk(sourcePath, internal, flags);
    });
}

void ArchiveExport::Commit() {
    if (!writer_) return;  // nothing was added
    // Only replaced files leave space behind. A refused compaction leaves a valid archive that is
    // merely larger, so the export goes on.
    if (replaced_) writer_->Compact();
    auto failed = [this](const std::string& reason) {
        return Error("Could not write the archive \"" + archivePath_ + "\". " + reason + "\nNothing was written.");
    };
    try {
        writer_->Close();
    } catch (const Error& e) {
        writer_.reset();
        throw failed(e.what());
    }
    writer_.reset();
    if (std::error_code ec = ReplaceWithTemporary(workPath_, archivePath_)) throw failed(ec.message() + ".");
    committed_ = true;
}

}  // namespace ostrel
