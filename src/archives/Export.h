#pragma once
#include <chrono>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "archives/ArchiveWrite.h"
#include "archives/Mpq.h"
#include "archives/ReaderProcess.h"
#include "util/FileIo.h"
#include "util/Lines.h"
#include "util/WriteLock.h"

namespace ostrel {

// The names of the export box's lists, in order: the eleven DAT files, the five string tables,
// then "cmdicons.grp".
const Lines& ExportFileNames();

// What a file chosen as export target is: none yet, an empty file (taken for a new archive), an
// archive, or something else that must not be overwritten.
enum class ExportTarget { Missing, Empty, Archive, Unsupported };
ExportTarget ClassifyExportTarget(const std::string& path);

// Adds one file to the archive at `archivePath` under the internal name of `name` (see
// ExportInternalName): the bytes `data` when given, otherwise a copy of the disk file
// `sourcePath`. An existing archive keeps its files and a file of the same name is replaced;
// otherwise (also for an empty file) a new archive is created. One ArchiveExport of one file.
// Returns false when `name` has no internal name (nothing is added). Throws Error naming the file
// and the archive when it could not be added; the archive is then as it was.
bool AddFileToArchive(const std::string& archivePath, const std::string& name, const Bytes* data,
                      const std::string& sourcePath = "");

// Writing several files into one archive in one pass. The archive is locked for writing from the
// start (a second writer waits for the first, see WriteLock); a symbolic link is written through
// to its target, and a write-protected archive is refused. The MPQ library writes in the archive
// reader's process (archives/ArchiveWrite.h), so a crash of the library costs the export only.
//
// An existing archive is written in place under a rollback journal (archives/ArchiveJournal.h):
// the export costs what its files cost, whatever the archive's size. Whatever fails, also a crash
// or a kill of the writer, the journal gives the archive back as it was, at once or, when the
// program itself was killed, at the archive's next opening.
//
// A new archive, one whose space of replaced files has grown past half of it, and a compaction go
// through a working copy beside the archive: the library adds every file to it, compacts it (then,
// or when that space reaches an eighth of the data, and the library can) and closes it; the copy
// takes the archive's place only when every file it held (other than those replaced) and every
// file added read back as they were; an archive holding a file that cannot be read is refused
// before anything is written. A failure leaves the archive byte for byte as it was, and the working
// copy is removed (one left by an export that was killed goes at the next export to that archive).
class ArchiveExport {
public:
    // How long an export waits for another writer of the archive before it gives up.
    static constexpr std::chrono::seconds LockWaitLimit{60};

    // Takes the archive's lock; `waiting`, when given, is called about ten times a second while
    // another writer holds it. Throws Error when the archive may not be written (write-protected,
    // in use beyond the wait limit); nothing is written then.
    explicit ArchiveExport(std::string archivePath, const std::function<void()>& waiting = {},
                           std::shared_ptr<ReaderSession> reader = std::make_shared<ReaderSession>());
    ~ArchiveExport();
    ArchiveExport(const ArchiveExport&) = delete;
    ArchiveExport& operator=(const ArchiveExport&) = delete;

    // Adds the bytes, or a copy of a disk file, under the internal name of `name`. Returns false
    // when `name` has none (nothing is added); throws Error naming the file and the archive.
    bool Add(const std::string& name, const Bytes& data);
    bool AddDiskFile(const std::string& name, const std::string& sourcePath);
    // Writes every file added. Throws Error when it cannot; the archive is then as it was.
    // Nothing happens when nothing was added.
    void Commit();
    // Gives back the space of replaced and removed files: the archive is rewritten through a
    // working copy. Throws Error when it cannot (the library refuses an archive whose file list
    // does not name every file); the archive is then as it was.
    void Compact();

private:
    void TakeLock(const std::function<void()>& waiting);
    bool AddTo(const std::string& name, Bytes data);
    void PrepareWorkingCopy();
    // Waits for the reading of every file the archive held; throws Error when one cannot be read.
    void TakeEveryFileBefore();
    // Each throws Error saying what would be lost or changed: the files added must read back as
    // they were given, every other file the archive held as it was.
    void CheckAddedFiles() const;
    void CheckFilesCarriedOver() const;
    std::string CompactionPath() const;

    std::string givenPath_;    // as named, for messages
    std::string archivePath_;  // the file written: the target of a link
    std::string workPath_;
    WriteLock lock_;
    bool existing_ = false;
    bool prepared_ = false;
    bool inPlace_ = false;
    Compaction compaction_ = Compaction::WhenWorthIt;
    bool committed_ = false;
    // One archive reader reads every file of the archive while the export copies it, writes the
    // working copy, then reads the files added back out of it.
    std::shared_ptr<ReaderSession> reader_;
    std::future<std::vector<MpqArchive::Entry>> everyFileBefore_;  // read while the export copies
    struct Added {
        std::string Name;  // as given
        std::string Internal;
        Bytes Data;
    };
    std::vector<Added> added_;  // in order, one per internal name
};

// "The archive \"{path}\" could not be written: the MPQ library failed on it."
std::string LibraryFailedMessage(const std::string& archivePath);

// The message shown when a file could not be exported; it names the file and the archive.
std::string ExportFailedMessage(const std::string& name, const std::string& archivePath, const std::string& reason);

}  // namespace ostrel
