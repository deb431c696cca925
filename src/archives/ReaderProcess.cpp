// The archive reader: file data unpacked in a process of its own.
#include "archives/ReaderProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>

#include "archives/Mpq.h"

extern char** environ;

namespace ostrel {

namespace {

// A record: 'D' and the file's bytes, or 'E' and the reason it cannot be read; the length of what
// follows as four bytes, low byte first.
constexpr char DataRecord = 'D';
constexpr char ReasonRecord = 'E';
constexpr size_t RecordHead = 5;

const std::string Unpackable = "its data cannot be unpacked.";

bool WriteAll(int fd, const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    while (size > 0) {
        ssize_t written = write(fd, p, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        p += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

bool WriteRecord(int fd, char kind, const uint8_t* data, size_t size) {
    uint8_t head[RecordHead] = {static_cast<uint8_t>(kind), static_cast<uint8_t>(size), static_cast<uint8_t>(size >> 8),
                                static_cast<uint8_t>(size >> 16), static_cast<uint8_t>(size >> 24)};
    return WriteAll(fd, head, sizeof(head)) && WriteAll(fd, data, size);
}

struct Record {
    char Kind = 0;
    Bytes Payload;
};

// The records complete so far in `buffer`, taken off its front.
void TakeRecords(Bytes& buffer, std::vector<Record>& records) {
    size_t at = 0;
    while (buffer.size() - at >= RecordHead) {
        const uint8_t* head = buffer.data() + at;
        size_t size = head[1] | size_t{head[2]} << 8 | size_t{head[3]} << 16 | size_t{head[4]} << 24;
        if (buffer.size() - at - RecordHead < size) break;
        const uint8_t* body = head + RecordHead;
        records.push_back(Record{static_cast<char>(head[0]), Bytes(body, body + size)});
        at += RecordHead + size;
    }
    buffer.erase(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(at));
}

ReadOutcome OutcomeOf(Record& record, size_t from) {
    ReadOutcome outcome;
    if (record.Kind == DataRecord)
        outcome.Data = Bytes(record.Payload.begin() + static_cast<std::ptrdiff_t>(from), record.Payload.end());
    else
        outcome.WhyNot = std::string(record.Payload.begin() + static_cast<std::ptrdiff_t>(from), record.Payload.end());
    return outcome;
}

// One reader with `args`: the records it wrote before it ended, was stopped or could not start
// (then `startFailure` says why). `wanted` tells from the records so far how many there will be.
std::vector<Record> RunOnce(const std::string& program, std::vector<std::string> args,
                            const std::function<size_t(const std::vector<Record>&)>& wanted,
                            std::chrono::milliseconds timeLimit, std::string& startFailure) {
    std::vector<Record> records;
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        startFailure = std::strerror(errno);
        return records;
    }
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        startFailure = std::strerror(spawned);
        return records;
    }

    Bytes buffer;
    std::vector<uint8_t> chunk(1 << 16);
    auto deadline = std::chrono::steady_clock::now() + timeLimit;
    bool stopped = false;
    while (records.size() < wanted(records)) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            stopped = true;
            break;
        }
        pollfd watch{pipeEnds[0], POLLIN, 0};
        int ready = poll(&watch, 1, static_cast<int>(left.count()));
        if (ready <= 0) continue;  // interrupted, or the deadline is looked at again
        ssize_t got = read(pipeEnds[0], chunk.data(), chunk.size());
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;  // the reader ended
        buffer.insert(buffer.end(), chunk.begin(), chunk.begin() + got);
        size_t before = records.size();
        TakeRecords(buffer, records);
        if (records.size() > before) deadline = std::chrono::steady_clock::now() + timeLimit;
    }
    close(pipeEnds[0]);
    if (stopped) kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return records;
}

std::string CannotStart(const std::string& program, const std::string& reason) {
    return "the archive reader " + program + " cannot be started (" + reason + ").";
}

// The list record of --every: per file its two name hashes, language, name and the name it is
// opened by.
void PutU32(Bytes& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutText(Bytes& out, const std::string& text) {
    out.push_back(static_cast<uint8_t>(text.size()));
    out.push_back(static_cast<uint8_t>(text.size() >> 8));
    out.insert(out.end(), text.begin(), text.end());
}

Bytes ListRecord(const std::vector<MpqArchive::Entry>& entries) {
    Bytes out;
    PutU32(out, static_cast<uint32_t>(entries.size()));
    for (const MpqArchive::Entry& entry : entries) {
        PutU32(out, entry.NameA);
        PutU32(out, entry.NameB);
        out.push_back(static_cast<uint8_t>(entry.Language));
        out.push_back(static_cast<uint8_t>(entry.Language >> 8));
        PutText(out, entry.Name.substr(0, 0xFFFF));
        PutText(out, entry.OpenName.substr(0, 0xFFFF));
    }
    return out;
}

// The entries of a list record; nullopt when it is cut short.
std::optional<std::vector<MpqArchive::Entry>> EntriesOf(const Bytes& list) {
    size_t at = 0;
    auto u32 = [&](uint32_t& v) {
        if (list.size() - at < 4) return false;
        v = list[at] | uint32_t{list[at + 1]} << 8 | uint32_t{list[at + 2]} << 16 | uint32_t{list[at + 3]} << 24;
        at += 4;
        return true;
    };
    auto u16 = [&](uint16_t& v) {
        if (list.size() - at < 2) return false;
        v = static_cast<uint16_t>(list[at] | list[at + 1] << 8);
        at += 2;
        return true;
    };
    auto text = [&](std::string& t) {
        uint16_t size = 0;
        if (!u16(size) || list.size() - at < size) return false;
        t.assign(list.begin() + static_cast<std::ptrdiff_t>(at), list.begin() + static_cast<std::ptrdiff_t>(at + size));
        at += size;
        return true;
    };
    uint32_t count = 0;
    if (!u32(count)) return std::nullopt;
    std::vector<MpqArchive::Entry> entries;
    for (uint32_t i = 0; i < count; ++i) {
        MpqArchive::Entry entry;
        if (!u32(entry.NameA) || !u32(entry.NameB) || !u16(entry.Language) || !text(entry.Name) ||
            !text(entry.OpenName))
            return std::nullopt;
        entries.push_back(std::move(entry));
    }
    return entries;
}

constexpr const char* EveryFileOption = "--every";
constexpr char ListRecordKind = 'L';

}  // namespace

std::vector<MpqArchive::Entry> ReadEveryFileInReader(const std::string& archivePath, bool withData) {
    return ReadEveryFileInReader(ReaderProgramPath(), archivePath, withData, ReaderTimeLimit);
}

std::vector<MpqArchive::Entry> ReadEveryFileInReader(const std::string& program, const std::string& archivePath,
                                                     bool withData, std::chrono::milliseconds timeLimit) {
    std::optional<std::vector<MpqArchive::Entry>> entries;
    size_t done = 0;  // entries with an outcome
    std::string failure;
    while (!entries || done < entries->size()) {
        std::string startFailure;
        size_t skip = done;
        std::vector<Record> records = RunOnce(
            program, {EveryFileOption, archivePath, std::to_string(skip), withData ? "1" : "0"},
            [&](const std::vector<Record>& got) {
                if (got.empty()) return SIZE_MAX;
                std::optional<std::vector<MpqArchive::Entry>> listed = EntriesOf(got.front().Payload);
                return listed ? 1 + listed->size() - std::min(skip, listed->size()) : 1;
            },
            timeLimit, startFailure);
        if (!startFailure.empty()) {
            failure = CannotStart(program, startFailure);
            break;
        }
        if (records.empty() || records.front().Kind != ListRecordKind) {
            failure = records.empty() ? Unpackable : OutcomeOf(records.front(), 0).WhyNot;
            break;
        }
        std::optional<std::vector<MpqArchive::Entry>> listed = EntriesOf(records.front().Payload);
        if (!listed || (entries && listed->size() != entries->size())) {
            failure = "the archive changed while it was read.";
            break;
        }
        if (!entries) entries = std::move(listed);
        for (size_t i = 1; i < records.size() && done < entries->size(); ++i, ++done) {
            ReadOutcome outcome = OutcomeOf(records[i], 0);
            (*entries)[done].Data = std::move(outcome.Data);
            (*entries)[done].WhyNot = std::move(outcome.WhyNot);
        }
        // The reader ended or was stopped on the next file: that one cannot be read.
        if (done < entries->size()) (*entries)[done++].WhyNot = Unpackable;
    }
    if (!failure.empty()) {
        // Nothing could be listed: the archive stands for its one unreadable entry.
        MpqArchive::Entry entry;
        entry.WhyNot = failure;
        return {entry};
    }
    return std::move(*entries);
}

std::string ReaderProgramPath() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (exe.parent_path() / ReaderProgramName).string();
}

std::vector<ReadOutcome> ReadInReaderProcess(const std::string& archivePath, const std::vector<std::string>& names,
                                             uint32_t maxSize) {
    return ReadInReaderProcess(ReaderProgramPath(), archivePath, names, maxSize, ReaderTimeLimit);
}

std::vector<ReadOutcome> ReadInReaderProcess(const std::string& program, const std::string& archivePath,
                                             const std::vector<std::string>& names, uint32_t maxSize,
                                             std::chrono::milliseconds timeLimit) {
    std::vector<ReadOutcome> outcomes;
    while (outcomes.size() < names.size()) {
        std::vector<std::string> args = {archivePath, std::to_string(maxSize)};
        args.insert(args.end(), names.begin() + static_cast<std::ptrdiff_t>(outcomes.size()), names.end());
        const size_t rest = names.size() - outcomes.size();
        std::string startFailure;
        std::vector<Record> records = RunOnce(
            program, args, [rest](const std::vector<Record>&) { return rest; }, timeLimit, startFailure);
        if (!startFailure.empty()) {
            outcomes.resize(names.size(), ReadOutcome{std::nullopt, CannotStart(program, startFailure)});
            break;
        }
        for (Record& record : records) outcomes.push_back(OutcomeOf(record, 0));
        // The reader ended or was stopped on the next file: that one cannot be read.
        if (outcomes.size() < names.size()) outcomes.push_back(ReadOutcome{std::nullopt, Unpackable});
    }
    return outcomes;
}

int RunArchiveReader(int argc, char** argv, int out) {
    signal(SIGPIPE, SIG_DFL);
    SetUnpackInThisProcess(true);
    auto send = [out](const std::optional<Bytes>& data, const std::string& why) {
        return data ? WriteRecord(out, DataRecord, data->data(), data->size())
                    : WriteRecord(out, ReasonRecord, reinterpret_cast<const uint8_t*>(why.data()), why.size());
    };
    if (argc == 5 && std::string(argv[1]) == EveryFileOption) {
        // --every ARCHIVE SKIP WITHDATA: the list of every file, then each file from SKIP on.
        std::string damaged;
        MpqArchivePtr archive = MpqArchive::Open(argv[2], PriorityTestOpen, &damaged);
        if (!archive) return send(std::nullopt, damaged.empty() ? "the archive cannot be opened." : damaged) ? 0 : 1;
        std::vector<MpqArchive::Entry> entries = archive->EveryFile();
        Bytes list = ListRecord(entries);
        if (!WriteRecord(out, ListRecordKind, list.data(), list.size())) return 1;
        const bool withData = std::string(argv[4]) == "1";
        for (size_t i = std::strtoul(argv[3], nullptr, 10); i < entries.size(); ++i) {
            std::string why;
            std::optional<Bytes> data = archive->ReadFile(entries[i].OpenName, MpqFile::DefaultMaxFileSize, &why);
            if (why == "it is not in the archive.") why = "it cannot be opened.";
            if (data && !withData) data->clear();
            if (!send(data, why)) return 1;
        }
        return 0;
    }
    // ARCHIVE MAXSIZE NAME...
    if (argc < 3) return 2;
    const auto maxSize = static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10));
    std::string damaged;
    MpqArchivePtr archive = MpqArchive::Open(argv[1], PriorityTestOpen, &damaged);
    for (int i = 3; i < argc; ++i) {
        std::string why;
        std::optional<Bytes> data;
        if (archive)
            data = archive->ReadFile(argv[i], maxSize, &why);
        else
            why = damaged.empty() ? "the archive cannot be opened." : damaged;
        if (!send(data, why)) return 1;
    }
    return 0;
}

}  // namespace ostrel
