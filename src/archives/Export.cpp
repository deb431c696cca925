// Writing tables, string tables and icons into an archive.
#include "archives/Export.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <filesystem>
#include <future>

#include "archives/ArchiveNames.h"
#include "archives/Mpq.h"
#include "archives/ReaderProcess.h"
#include "dat/Kinds.h"
#include "util/Error.h"
#include "util/Paths.h"
#include "util/TempFiles.h"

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
    // A damaged archive is an archive too: the export then says what is wrong with it.
    std::string damaged;
    if (IsMpqArchive(path, &damaged) || !damaged.empty()) return ExportTarget::Archive;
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

ArchiveExport::ArchiveExport(std::string archivePath) : archivePath_(std::move(archivePath)) {
    // Working copies left by an export that was killed go first.
    RemoveStaleTemporaries(NativePath(archivePath_).string());
    workPath_ = TemporaryPathBeside(archivePath_);
    // An empty file is taken for a new archive.
    existing_ = FileExists(archivePath_) && !IsEmptyFile(archivePath_);
}

ArchiveExport::~ArchiveExport() {
    writer_.reset();
    std::error_code ignored;
    fs::remove(CompactionPath(), ignored);
    if (!committed_) fs::remove(workPath_, ignored);
}

// The library compacts an archive into a file of this name beside it; one that fails leaves it.
std::string ArchiveExport::CompactionPath() const { return workPath_ + ".tmp"; }

MpqWriter& ArchiveExport::OpenWorkingCopy() {
    if (writer_) return *writer_;
    if (existing_) {
        std::string damaged;
        if (!MpqArchive::Open(archivePath_, PriorityTestOpen, &damaged))
            throw Error(damaged.empty() ? "The file is not an MPQ archive." : "The archive is damaged: " + damaged);
        // Everything the archive holds must survive the export, so each of its files is read whole
        // by the archive reader (only whether it could be is kept). That runs beside the copy, but ends before the library writes a byte:
        // the tables of a damaged archive can stop the library in the middle of an add.
        everyFileBefore_ =
            std::async(std::launch::async, [this] { return reader_->ReadEveryFile(archivePath_, false); });
        if (std::error_code ec = CopyWholeFile(archivePath_, workPath_))
            throw Error("The archive cannot be copied. " + ec.message() + ".");
        TakeEveryFileBefore();
    }
    writer_ = std::make_unique<MpqWriter>(workPath_, existing_ ? MpqWriteMode::OpenExisting : MpqWriteMode::Create);
    return *writer_;
}

void ArchiveExport::TakeEveryFileBefore() {
    if (!everyFileBefore_.valid()) return;
    const std::vector<MpqArchive::Entry> before = everyFileBefore_.get();
    // An archive with a file that cannot be read is not written into: that file could be neither
    // carried over nor checked.
    for (const MpqArchive::Entry& entry : before)
        if (!entry.Data)
            throw Error("The archive is damaged: " +
                        (entry.Name.empty() ? "a file its file list does not name" : entry.Name) + " cannot be read (" +
                        entry.WhyNot.substr(0, entry.WhyNot.size() - 1) + ") and would be lost.");
}

bool ArchiveExport::AddTo(const std::string& name,
                          const std::function<void(MpqWriter&, const std::string&, unsigned)>& add) {
    std::optional<std::string> internal = ExportInternalName(name);
    if (!internal) return false;
    try {
        MpqWriter& writer = OpenWorkingCopy();
        add(writer, *internal, existing_ ? AddCompressed | AddReplace : AddCompressed);
    } catch (const Error& e) {
        throw Error(ExportFailedMessage(name, archivePath_, e.what()));
    }
    return true;
}

bool ArchiveExport::Add(const std::string& name, const Bytes& data) {
    return AddTo(name, [this, &data](MpqWriter& writer, const std::string& internal, unsigned flags) {
        writer.AddFromMemory(internal, data, flags);
        added_[internal] = data;
    });
}

bool ArchiveExport::AddDiskFile(const std::string& name, const std::string& sourcePath) {
    return AddTo(name, [this, &sourcePath](MpqWriter& writer, const std::string& internal, unsigned flags) {
        Bytes data = ReadWholeFile(sourcePath);
        writer.AddFromMemory(internal, data, flags);
        added_[internal] = std::move(data);
    });
}

namespace {

bool SameEntry(const MpqArchive::Entry& a, const MpqArchive::Entry& b) {
    return a.NameA == b.NameA && a.NameB == b.NameB && a.Language == b.Language;
}

// Whether a file stored so in both archives reads the same from both: the same table entry, its
// data where its key (which may follow its position) stays the same, and those bytes the same.
bool StoredAlike(const ArchivedFileFacts& a, const ArchivedFileFacts& b) {
    return a.StoredSize == b.StoredSize && a.FileSize == b.FileSize && a.Flags == b.Flags &&
           (a.RawPosition == b.RawPosition || !(a.Flags & MpqFlagFixKey));
}

// Two files side by side, for comparing stretches of their bytes through buffers kept between
// the stretches.
class FilePair {
public:
    FilePair(const std::string& a, const std::string& b)
        : a_(NativePath(a), std::ios::binary), b_(NativePath(b), std::ios::binary) {}

    bool Same(uint64_t atA, uint64_t atB, uint64_t size) {
        constexpr uint64_t Step = 1 << 20;
        if (bufferA_.empty()) bufferA_.resize(Step), bufferB_.resize(Step);
        a_.clear();
        b_.clear();
        a_.seekg(static_cast<std::streamoff>(atA));
        b_.seekg(static_cast<std::streamoff>(atB));
        while (size > 0) {
            auto part = static_cast<std::streamsize>(std::min(size, Step));
            if (!a_.read(bufferA_.data(), part) || !b_.read(bufferB_.data(), part) ||
                std::memcmp(bufferA_.data(), bufferB_.data(), static_cast<size_t>(part)) != 0)
                return false;
            size -= static_cast<uint64_t>(part);
        }
        return true;
    }

private:
    std::ifstream a_, b_;
    std::vector<char> bufferA_, bufferB_;
};

std::string Label(const MpqArchive::Entry& entry) {
    return entry.Name.empty() ? std::string("A file its file list does not name") : entry.Name;
}

}  // namespace

void ArchiveExport::CheckAddedFiles() const {
    MpqArchivePtr written = MpqArchive::Open(workPath_, PriorityTestOpen);
    if (!written) throw Error("The archive written cannot be read back.");
    written->ShareReader(reader_);
    std::vector<std::string> addedNames;
    for (const auto& [internal, data] : added_) addedNames.push_back(internal);
    std::vector<std::string> whyNot;
    std::vector<std::optional<Bytes>> readBack = written->ReadFiles(addedNames, MpqFile::DefaultMaxFileSize, whyNot);
    for (size_t i = 0; i < addedNames.size(); ++i)
        if (readBack[i] != added_.at(addedNames[i]))
            throw Error(addedNames[i] + " does not read back as it was written" +
                        (whyNot[i].empty() ? "." : ": " + whyNot[i]));
}

void ArchiveExport::CheckFilesCarriedOver() const {
    if (!existing_) return;
    std::string damaged;
    MpqArchivePtr written = MpqArchive::Open(workPath_, PriorityTestOpen, &damaged);
    if (!written) throw Error("The archive written cannot be read back" + (damaged.empty() ? "." : ": " + damaged));

    // What was there before is what the export did not replace, less the archive's own lists.
    MpqArchivePtr original = MpqArchive::Open(archivePath_, PriorityTestOpen);
    if (!original) throw Error("The archive cannot be read again.");
    std::vector<MpqArchive::Entry> changed;
    for (const auto& [internal, data] : added_)
        if (auto entry = original->EntryOf(internal)) changed.push_back(*entry);
    for (const char* own : {"(listfile)", "(attributes)", "(signature)"})
        if (auto entry = original->EntryOf(own)) changed.push_back(*entry);

    // A file whose entry and stored bytes are those it had reads as it did (the reader found each
    // whole before the writing); the others, moved by a compaction, are read and compared.
    FilePair stored(archivePath_, workPath_);
    const bool sameSectors = original->Facts().SectorSize == written->Facts().SectorSize;
    const std::vector<MpqArchive::Entry> before = original->EveryFile();
    std::vector<const MpqArchive::Entry*> unsure;
    for (const MpqArchive::Entry& old : before) {
        if (std::any_of(changed.begin(), changed.end(), [&](const auto& c) { return SameEntry(c, old); })) continue;
        std::optional<ArchivedFileFacts> then = original->StoredFacts(old), now = written->StoredFacts(old);
        if (!now) throw Error(Label(old) + " would be lost.");
        if (!then || !sameSectors || !StoredAlike(*then, *now) ||
            !stored.Same(then->RawPosition, now->RawPosition, then->StoredSize))
            unsure.push_back(&old);
    }
    if (unsure.empty()) return;
    std::vector<MpqArchive::Entry> oldData = original->ReadEveryFile(), newData = written->ReadEveryFile();
    for (const MpqArchive::Entry* old : unsure) {
        auto then = std::find_if(oldData.begin(), oldData.end(), [&](const auto& e) { return SameEntry(e, *old); });
        auto after = std::find_if(newData.begin(), newData.end(), [&](const auto& e) { return SameEntry(e, *old); });
        if (after == newData.end()) throw Error(Label(*old) + " would be lost.");
        if (then == oldData.end() || !then->Data || after->Data != then->Data)
            throw Error(Label(*old) + " would not read back as it was.");
    }
}

void ArchiveExport::Commit() {
    if (!writer_) return;  // nothing was added
    auto failed = [this](const std::string& reason) {
        return Error("Could not write the archive \"" + archivePath_ + "\". " + reason + "\nNothing was written.");
    };
    try {
        // Replaced files leave their space behind. Giving it back rewrites the whole archive, so
        // that waits until it is worth it; a compaction that the library refuses (it must know every
        // file's name) leaves a valid archive that is merely larger.
        if (writer_->UnusedBytes() * CompactionShare >= writer_->DataBytes() && !writer_->Compact()) {
            std::error_code ignored;
            fs::remove(CompactionPath(), ignored);
        }
        writer_->Close();
        writer_.reset();
        // The working copy takes the archive's place only when everything reads back.
        CheckFilesCarriedOver();
        CheckAddedFiles();
    } catch (const Error& e) {
        writer_.reset();
        throw failed(e.what());
    }
    if (std::error_code ec = ReplaceWithTemporary(workPath_, archivePath_)) throw failed(ec.message() + ".");
    committed_ = true;
}

}  // namespace ostrel
