// Writing tables, string tables and icons into an archive.
#include "archives/Export.h"

#include <filesystem>
#include <random>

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
    std::optional<std::string> internal = ExportInternalName(name);
    if (!internal) return false;
    bool existing = FileExists(archivePath) && !IsEmptyFile(archivePath);
    if (FileExists(archivePath) && !existing) {
        // An empty file is taken for a new archive.
        std::error_code ec;
        fs::remove(NativePath(archivePath), ec);
    }
    MpqWriter writer(archivePath, existing ? MpqWriteMode::OpenExisting : MpqWriteMode::Create);
    unsigned flags = existing ? AddCompressed | AddReplace : AddCompressed;
    if (data)
        writer.AddFromMemory(*internal, *data, flags);
    else
        writer.AddFromDisk(sourcePath, *internal, flags);
    writer.Compact();
    writer.Close();
    return true;
}

std::string ExportFailedMessage(const std::string& name, const std::string& archivePath, const std::string& reason) {
    return "Could not export " + name + " into \"" + archivePath + "\". " + reason + "\nNothing was written.";
}

// ---- ArchiveExport ----

ArchiveExport::ArchiveExport(std::string archivePath) : archivePath_(std::move(archivePath)) {
    fs::path target = NativePath(archivePath_);
    fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    std::random_device seed;
    workPath_ = (folder / (target.filename().string() + ".~" + std::to_string(seed() % 1000000) + ".tmp")).string();
    if (FileExists(archivePath_) && !IsEmptyFile(archivePath_)) {
        std::error_code ec;
        fs::copy_file(target, workPath_, fs::copy_options::overwrite_existing, ec);
        if (ec) throw Error("Cannot copy \"" + archivePath_ + "\". " + ec.message());
    }
}

ArchiveExport::~ArchiveExport() {
    if (committed_) return;
    std::error_code ignored;
    fs::remove(workPath_, ignored);
}

bool ArchiveExport::Add(const std::string& name, const Bytes& data) {
    try {
        return AddFileToArchive(workPath_, name, &data);
    } catch (const Error& e) {
        throw Error(ExportFailedMessage(name, archivePath_, e.what()));
    }
}

bool ArchiveExport::AddDiskFile(const std::string& name, const std::string& sourcePath) {
    try {
        return AddFileToArchive(workPath_, name, nullptr, sourcePath);
    } catch (const Error& e) {
        throw Error(ExportFailedMessage(name, archivePath_, e.what()));
    }
}

void ArchiveExport::Commit() {
    if (!FileExists(workPath_)) return;  // nothing was added
    fs::path target = NativePath(archivePath_);
    std::error_code ec;
    if (fs::exists(target, ec)) fs::permissions(workPath_, fs::status(target, ec).permissions(), ec);
    fs::rename(workPath_, target, ec);
    if (ec) throw Error("Cannot write the archive \"" + archivePath_ + "\". " + ec.message() + "\nNothing was written.");
    committed_ = true;
}

}  // namespace ostrel
