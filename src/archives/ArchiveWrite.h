#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "archives/Mpq.h"
#include "util/FileIo.h"

namespace ostrel {

// Writing into an archive is done by the MPQ library in the archive reader's process
// (archives/ReaderProcess.h), as reading is: a crash, abort or hang of the library while it writes
// ends that process only. The program hands over everything to write in one request and learns
// what came of it.

// When the space left by replaced files is given back (which rewrites the archive's data).
enum class Compaction { Never, WhenWorthIt, Always };

struct ArchiveWriteRequest {
    struct File {
        std::string Internal;  // internal name
        Bytes Data;
    };
    std::string Path;
    MpqWriteMode Mode = MpqWriteMode::OpenExisting;
    // Into the archive itself, under a rollback journal (archives/ArchiveJournal.h): the journal is
    // written first, the files are added without compaction, the result is checked (its tables, the
    // files added, the place and size of every other file, the bytes before the first one changed)
    // and the journal removed. Whatever fails, the journal is played back first. The caller holds
    // the archive's write lock and has made sure the journal's name is free.
    bool InPlace = false;
    unsigned AddFlags = AddCompressed;
    Compaction Compact = Compaction::WhenWorthIt;
    std::vector<File> Files;
};

struct ArchiveWriteOutcome {
    enum Result {
        Written,
        FileRefused,    // the library refused Files[File]; nothing after it was added
        CloseFailed,    // the files were added but the archive could not be written out
        LibraryFailed,  // the library crashed, aborted or hung: the writing process ended
        CannotStart,    // the writing process could not be started
    };
    Result What = Written;
    size_t File = 0;
    std::string Reason;  // for FileRefused, CloseFailed and CannotStart
};

// The request as fields of a reader request (its first field names it) and back; nullopt for
// fields that are no write request.
inline constexpr const char* WriteOption = "--write";
std::vector<std::string> WriteRequestFields(const ArchiveWriteRequest& request);
std::optional<ArchiveWriteRequest> WriteRequestOf(std::vector<std::string>&& fields);

// The reader's side: opens the archive, adds each file, compacts as asked and closes. `answer` is
// called with nullptr for each file added and then for the close, or with the reason the step
// failed, after which nothing more is done; it returns false when the answer cannot be sent.
bool PerformArchiveWrite(const ArchiveWriteRequest& request, const std::function<bool(const std::string*)>& answer);

// The environment variable with which tests make the writing process fail as a faulty library
// would: "crash" (a segmentation fault), "abort" or "hang", before the library writes anything;
// or end it by SIGKILL at a step of a write in place (WriteSteps): "writer-killed-at:STEP" ends the
// writing process alone, "export-killed-at:STEP" the program that asked for the write too.
inline constexpr const char* WriterFaultVariable = "OSTREL_TEST_WRITER_FAULT";
// The steps of a write in place, in order.
inline constexpr const char* WriteSteps[] = {"journal-half", "journal-written", "library-writing",
                                             "written", "checked", "journal-removed"};

// The header of the archive at `headerAt` made a first-version header, as the game reads every
// archive whatever its header claims (the library would follow fields that such a header lacks).
std::error_code HeaderAsFirstVersion(const std::string& path, uint64_t headerAt);

// A system error as the sentence shown ("There is not enough space on the disk.").
std::string SystemReasonOf(const std::error_code& ec);

}  // namespace ostrel
