#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "archives/Mpq.h"
#include "util/FileIo.h"

namespace ostrel {

// File data of archives is unpacked by the MPQ library in a process of its own: the archive reader
// (ostrel-mpq-reader, beside the program). The checks of MpqCheck.h cover the tables the library
// follows, but not its decompressors, which a damaged sector can crash or hang; in the reader such a
// fault ends that process only, and the file is named as one that cannot be read.

struct ReadOutcome {
    std::optional<Bytes> Data;  // nullopt when the file cannot be read
    std::string WhyNot;         // then why ("its data cannot be unpacked.")
};

// Reads `names` out of the archive at `archivePath`, each through MpqArchive::ReadFile with
// `maxSize`; one outcome per name, in order. A reader that crashes or takes longer than the time
// limit costs the file it was reading; the files after it are read by a new reader.
std::vector<ReadOutcome> ReadInReaderProcess(const std::string& archivePath, const std::vector<std::string>& names,
                                             uint32_t maxSize);

// The same with the reader program and the time limit given (for the tests). The limit counts
// from the start or from the last file read, so a long list is not cut short.
std::vector<ReadOutcome> ReadInReaderProcess(const std::string& program, const std::string& archivePath,
                                             const std::vector<std::string>& names, uint32_t maxSize,
                                             std::chrono::milliseconds timeLimit);

// Every file of the archive (MpqArchive::ReadEveryFile) read by readers: one lists the files and
// reads them; one that crashes or is stopped costs the file it was reading, and a new one goes on
// after it. An archive that cannot be listed gives one entry without identity and the reason.
std::vector<MpqArchive::Entry> ReadEveryFileInReader(const std::string& archivePath, bool withData);
std::vector<MpqArchive::Entry> ReadEveryFileInReader(const std::string& program, const std::string& archivePath,
                                                     bool withData, std::chrono::milliseconds timeLimit);

// The reader program beside the running executable.
std::string ReaderProgramPath();
inline constexpr const char* ReaderProgramName = "ostrel-mpq-reader";
inline constexpr std::chrono::milliseconds ReaderTimeLimit{10000};

// The reader's side: its arguments are ARCHIVE MAXSIZE NAME... (one record per name) or
// --every ARCHIVE SKIP WITHDATA (the list of files, then one record per file from SKIP on), written
// to the descriptor `out`. Returns the process's exit status.
int RunArchiveReader(int argc, char** argv, int out);

}  // namespace ostrel
