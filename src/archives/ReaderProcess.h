#pragma once
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "archives/Mpq.h"
#include "util/FileIo.h"

namespace ostrel {

struct ArchiveWriteRequest;
struct ArchiveWriteOutcome;

// File data of archives is unpacked by the MPQ library in a process of its own: the archive reader
// (ostrel-mpq-reader, beside the program). The checks of MpqCheck.h cover the tables the library
// follows, but not its decompressors, which a damaged sector can crash or hang; in the reader such a
// fault ends that process only, and the file is named as one that cannot be read.

// The reader program beside the running executable.
std::string ReaderProgramPath();
inline constexpr const char* ReaderProgramName = "ostrel-mpq-reader";
inline constexpr std::chrono::milliseconds ReaderTimeLimit{10000};

struct ReadOutcome {
    std::optional<Bytes> Data;  // nullopt when the file cannot be read
    std::string WhyNot;         // then why ("its data cannot be unpacked.")
};

// A reader process kept for one request after another, on any archive; started at the first
// request. A reader that crashes or takes longer than the time limit costs the file it was reading;
// the files after it are read by a new reader. Used by one thread at a time.
class ReaderSession {
public:
    // The limit counts from a request's start or from the last file read, so a long list is not
    // cut short.
    explicit ReaderSession(std::string program = ReaderProgramPath(),
                           std::chrono::milliseconds timeLimit = ReaderTimeLimit);
    ~ReaderSession();
    ReaderSession(const ReaderSession&) = delete;
    ReaderSession& operator=(const ReaderSession&) = delete;

    // Reads `names` out of the archive at `archivePath`, each through MpqArchive::ReadFile with
    // `maxSize`; one outcome per name, in order.
    std::vector<ReadOutcome> Read(const std::string& archivePath, const std::vector<std::string>& names,
                                  uint32_t maxSize);
    // Every file of the archive (MpqArchive::ReadEveryFile). An archive that cannot be listed gives
    // one entry without identity and the reason.
    std::vector<MpqArchive::Entry> ReadEveryFile(const std::string& archivePath, bool withData);
    // Writes into an archive (archives/ArchiveWrite.h). A reader that crashes or takes longer than
    // the time limit on a step gives LibraryFailed.
    ArchiveWriteOutcome Write(const ArchiveWriteRequest& request);

    struct Record {
        char Kind = 0;
        Bytes Payload;
    };

private:
    bool Start(std::string& failure);
    void Stop();
    // One request: the records the reader answered before it gave `wanted` of them, ended or was
    // stopped, or could not be started (then `startFailure` says why).
    std::vector<Record> Run(const std::vector<std::string>& args,
                            const std::function<size_t(const std::vector<Record>&)>& wanted,
                            std::string& startFailure);

    std::string program_;
    std::chrono::milliseconds timeLimit_;
    int pid_ = -1;
    int channel_ = -1;  // both ways: requests in, records out
};

// One request in a reader of its own, with the reader program and time limit given (ReaderSession::Read).
std::vector<ReadOutcome> ReadInReaderProcess(const std::string& program, const std::string& archivePath,
                                             const std::vector<std::string>& names, uint32_t maxSize,
                                             std::chrono::milliseconds timeLimit);


// The reader's side: its arguments are ARCHIVE MAXSIZE NAME... (one record per name),
// --every ARCHIVE SKIP WITHDATA (the list of files, then one record per file from SKIP on), or
// --serve: requests of these forms or writes (archives/ArchiveWrite.h, a record per step), each a count of fields and every field with its length (four
// bytes, low byte first), read from standard input until it ends. Records are written to the
// descriptor `out`. Returns the process's exit status.
int RunArchiveReader(int argc, char** argv, int out);

}  // namespace ostrel
