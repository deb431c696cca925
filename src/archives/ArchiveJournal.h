#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "util/FileIo.h"

namespace ostrel {

// A rollback journal for writing into an archive in place. Before the MPQ library writes, every
// stretch of the archive that the write may change (its header, its tables, the data of the files
// it replaces and the stretch from the end of its file data to the end of the file) is saved in a
// journal beside the archive, flushed to the disk with its folder. The library then writes into the
// archive itself; the journal is removed once the result reads back. An archive found with a
// journal beside it is one whose writer was killed: the journal's bytes go back and the archive is
// cut to its old length, which gives the archive as it was before that write.

struct JournalSpan {
    uint64_t At = 0;  // from the start of the file
    Bytes Data;
};

struct ArchiveJournal {
    uint64_t Length = 0;             // of the archive before the write
    std::vector<JournalSpan> Saved;  // put back by a rollback
    // The bytes just before the first stretch saved (after the header): the write must leave them
    // as they were, and a rollback is made only while they are, so that a journal is never played
    // back into another file that took the archive's name.
    JournalSpan Guard;
};

// "<archive>.~ostrel-journal", beside the archive.
std::string JournalPathOf(const std::string& archivePath);

// The journal of a write that may change the stretches `changed` ({offset, size}) of the archive,
// with the bytes they hold now; the guard is the up to 64 KiB before `firstChanged`.
struct ByteRange {
    uint64_t At = 0, Size = 0;
};
ArchiveJournal ReadJournalSpans(const std::string& archivePath, const std::vector<ByteRange>& changed,
                                uint64_t guardFrom, uint64_t firstChanged, std::error_code& ec);

// Writes the journal beside the archive as a new file (never over an existing one: then
// errc::file_exists), flushed to the disk with its folder. `halfway`, when given, is called when
// half of it is written (for tests that stop a writer there).
std::error_code WriteJournal(const std::string& archivePath, const ArchiveJournal& journal,
                             const std::function<void()>& halfway = {});

// Whether the archive's guard bytes are still those of the journal.
bool GuardHolds(const std::string& archivePath, const ArchiveJournal& journal);

// Puts the journal's bytes back into the archive, cuts it to its old length and flushes it; then
// removes the journal. The caller holds the archive's write lock.
std::error_code PlayBack(const std::string& archivePath, const ArchiveJournal& journal);
// Removes the journal and flushes the folder.
void RemoveJournal(const std::string& archivePath);

enum class Rollback {
    Nothing,    // no journal of ours, or one cut short (whose write never began)
    Restored,   // the archive is as it was before the unfinished write
    Failed,     // the journal could not be played back; it stays for the next try
};
// Rolls back an unfinished write from the journal beside the archive, if there is one. The caller
// holds the archive's write lock. A file of the journal's name that is no journal of ours is left
// alone; a journal whose guard no longer matches (the archive was replaced since) is removed.
Rollback RollBackUnfinishedWrite(const std::string& archivePath, std::string* why = nullptr);

// Before an archive is opened: when a journal lies beside it and no writer holds the archive's lock,
// the write it belongs to was killed, and the archive is rolled back under the lock, and the person
// told (ArchiveRestoredNotice). While a writer holds the lock, nothing is done.
void RestoreIfUnfinished(const std::string& archivePath);

// "The archive \"{path}\" was restored as it was before an export that did not finish."
std::string ArchiveRestoredMessage(const std::string& archivePath);

// Who is told when an archive was rolled back: while such an object lives, its function (the
// window's message); the last one made wins. Without one, the message goes to standard error.
class ArchiveRestoredNotice {
public:
    explicit ArchiveRestoredNotice(std::function<void(const std::string& message)> tell);
    ~ArchiveRestoredNotice();
    ArchiveRestoredNotice(const ArchiveRestoredNotice&) = delete;
    ArchiveRestoredNotice& operator=(const ArchiveRestoredNotice&) = delete;

    // Tells the message to the current receiver.
    static void Tell(const std::string& message);

private:
    std::function<void(const std::string&)> tell_;
    ArchiveRestoredNotice* previous_;
};

}  // namespace ostrel
