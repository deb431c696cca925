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
// would: "crash" (a segmentation fault), "abort" or "hang", before the library writes anything.
inline constexpr const char* WriterFaultVariable = "OSTREL_TEST_WRITER_FAULT";

}  // namespace ostrel
