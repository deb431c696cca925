// Writing tables, string tables and icons into an archive.
#include "archives/Export.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <filesystem>
#include <future>
#include <thread>

#include "archives/ArchiveJournal.h"
#include "archives/ArchiveNames.h"
#include "archives/ArchiveWrite.h"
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

std::string LibraryFailedMessage(const std::string& archivePath) {
    return "The archive \"" + archivePath + "\" could not be written: the MPQ library failed on it.";
}

// ---- ArchiveExport ----

namespace {

std::string Capitalized(std::string text) {
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

std::string NothingWritten(const std::string& archivePath, const std::string& reason) {
    return "Could not write the archive \"" + archivePath + "\". " + reason + "\nNothing was written.";
}

constexpr const char* SignatureFileName = "(signature)";

}  // namespace

ArchiveExport::ArchiveExport(std::string archivePath, const std::function<void()>& waiting,
                             std::shared_ptr<ReaderSession> reader)
    : givenPath_(std::move(archivePath)), archivePath_(FollowLinks(givenPath_)), reader_(std::move(reader)) {
    if (auto refused = WhyNotWritable(archivePath_)) throw Error(NothingWritten(givenPath_, *refused + "."));
    TakeLock(waiting);
    // What an export that was killed left goes first: its journal is played back, its working copy
    // removed.
    if (RollBackUnfinishedWrite(archivePath_) == Rollback::Restored)
        ArchiveRestoredNotice::Tell(ArchiveRestoredMessage(givenPath_));
    RemoveStaleTemporaries(NativePath(archivePath_).string());
    workPath_ = TemporaryPathBeside(archivePath_);
    // An empty file is taken for a new archive.
    existing_ = FileExists(archivePath_) && !IsEmptyFile(archivePath_);
}

void ArchiveExport::TakeLock(const std::function<void()>& waiting) {
    const auto giveUp = std::chrono::steady_clock::now() + LockWaitLimit;
    for (;;) {
        std::string why;
        switch (lock_.TryLock(archivePath_, why)) {
            case WriteLock::Locked: return;
            case WriteLock::Failed: throw Error(NothingWritten(givenPath_, "It cannot be locked for writing: " + why + "."));
            case WriteLock::Busy: break;
        }
        if (std::chrono::steady_clock::now() >= giveUp)
            throw Error("The archive \"" + givenPath_ + "\" is in use: another program is writing into it.\nNothing was written.");
        if (waiting) waiting();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

ArchiveExport::~ArchiveExport() {
    std::error_code ignored;
    fs::remove(CompactionPath(), ignored);
    if (!committed_) fs::remove(workPath_, ignored);
}

// The library compacts an archive into a file of this name beside it; one that fails leaves it.
std::string ArchiveExport::CompactionPath() const { return workPath_ + ".tmp"; }

void ArchiveExport::PrepareWorkingCopy() {
    if (prepared_) return;
    prepared_ = true;
    if (!existing_) return;
    std::string damaged;
    MpqArchivePtr original = MpqArchive::Open(archivePath_, PriorityTestOpen, &damaged);
    if (!original)
        throw Error(damaged.empty() ? "The file is not an MPQ archive." : "The archive is damaged: " + damaged);
    // The library renews a signature when it writes, and fails doing so; an archive written
    // without renewing it would carry a signature that no longer matches.
    if (original->HasFile(SignatureFileName))
        throw Error("The archive is signed (it holds a " + std::string(SignatureFileName) +
                    " file), and its signature cannot be renewed.");
    const uint64_t headerAt = original->Facts().HeaderOffset;
    // Written in place unless the space of replaced files has grown past half the archive (then the
    // copy leaves it out), a compaction is asked for, or another file has the journal's name.
    inPlace_ = compaction_ != Compaction::Always && original->UnusedBytes() * 2 <= original->Facts().FileSize &&
               !fs::exists(fs::symlink_status(NativePath(JournalPathOf(archivePath_))));
    original.reset();
    if (inPlace_) return;
    // Everything the archive holds must survive the export, so each of its files is read whole
    // by the archive reader (only whether it could be is kept), beside the copy.
    everyFileBefore_ =
        std::async(std::launch::async, [this] { return reader_->ReadEveryFile(archivePath_, false); });
    std::error_code ec = CopyWholeFile(archivePath_, workPath_);
    if (!ec) ec = HeaderAsFirstVersion(workPath_, headerAt);
    TakeEveryFileBefore();
    if (ec) throw Error("The archive cannot be copied. " + SystemReasonOf(ec));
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

bool ArchiveExport::AddTo(const std::string& name, Bytes data) {
    std::optional<std::string> internal = ExportInternalName(name);
    if (!internal) return false;
    try {
        PrepareWorkingCopy();
    } catch (const Error& e) {
        throw Error(ExportFailedMessage(name, givenPath_, e.what()));
    }
    // A name given twice is written once, with the last bytes.
    auto same = std::find_if(added_.begin(), added_.end(), [&](const Added& a) { return a.Internal == *internal; });
    if (same != added_.end())
        *same = Added{name, *internal, std::move(data)};
    else
        added_.push_back(Added{name, *internal, std::move(data)});
    return true;
}

bool ArchiveExport::Add(const std::string& name, const Bytes& data) { return AddTo(name, data); }

bool ArchiveExport::AddDiskFile(const std::string& name, const std::string& sourcePath) {
    if (!ExportInternalName(name)) return false;
    Bytes data;
    try {
        data = ReadWholeFile(sourcePath);
    } catch (const Error& e) {
        throw Error(ExportFailedMessage(name, givenPath_, e.what()));
    }
    return AddTo(name, std::move(data));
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
    for (const Added& added : added_) addedNames.push_back(added.Internal);
    std::vector<std::string> whyNot;
    std::vector<std::optional<Bytes>> readBack = written->ReadFiles(addedNames, MpqFile::DefaultMaxFileSize, whyNot);
    for (size_t i = 0; i < addedNames.size(); ++i)
        if (readBack[i] != added_[i].Data)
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
    for (const Added& added : added_)
        if (auto entry = original->EntryOf(added.Internal)) changed.push_back(*entry);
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

void ArchiveExport::Compact() {
    if (!existing_) throw Error(NothingWritten(givenPath_, "It is not an MPQ archive."));
    compaction_ = Compaction::Always;
    try {
        PrepareWorkingCopy();
    } catch (const Error& e) {
        throw Error(NothingWritten(givenPath_, e.what()));
    }
    Commit();
}

void ArchiveExport::Commit() {
    if (added_.empty() && compaction_ != Compaction::Always) return;
    ArchiveWriteRequest request;
    request.Path = inPlace_ ? archivePath_ : workPath_;
    request.InPlace = inPlace_;
    request.Mode = existing_ ? MpqWriteMode::OpenExisting : MpqWriteMode::Create;
    request.AddFlags = existing_ ? AddCompressed | AddReplace : AddCompressed;
    request.Compact = inPlace_ ? Compaction::Never : compaction_;
    for (const Added& added : added_) request.Files.push_back({added.Internal, added.Data});
    const ArchiveWriteOutcome outcome = reader_->Write(request);
    // A writer that ended in the middle leaves its journal: the archive is put back at once.
    if (inPlace_ && outcome.What != ArchiveWriteOutcome::Written) RollBackUnfinishedWrite(archivePath_);
    switch (outcome.What) {
        case ArchiveWriteOutcome::Written: break;
        case ArchiveWriteOutcome::FileRefused:
            throw Error(ExportFailedMessage(added_[outcome.File].Name, givenPath_, outcome.Reason));
        case ArchiveWriteOutcome::LibraryFailed: throw Error(LibraryFailedMessage(givenPath_));
        case ArchiveWriteOutcome::CloseFailed:
        case ArchiveWriteOutcome::CannotStart: throw Error(NothingWritten(givenPath_, Capitalized(outcome.Reason)));
    }
    // Written in place, the archive was checked before its journal went.
    if (inPlace_) {
        committed_ = true;
        return;
    }
    try {
        // The working copy takes the archive's place only when everything reads back.
        CheckFilesCarriedOver();
        CheckAddedFiles();
    } catch (const Error& e) {
        throw Error(NothingWritten(givenPath_, e.what()));
    }
    if (std::error_code ec = ReplaceWithTemporary(workPath_, archivePath_))
        throw Error(NothingWritten(givenPath_, SystemReasonOf(ec)));
    committed_ = true;
}

}  // namespace ostrel
