// The archive reader: file data unpacked in a process of its own.
#include "archives/ReaderProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>

#include "archives/ArchiveWrite.h"
#include "archives/Mpq.h"
#include "util/FileIdentity.h"

extern char** environ;

namespace ostrel {

namespace {

// A record: 'D' and the file's bytes, or 'E' and the reason it cannot be read; the length of what
// follows as four bytes, low byte first.
constexpr char DataRecord = 'D';
constexpr char ReasonRecord = 'E';
constexpr size_t RecordHead = 5;

const std::string Unpackable = "its data cannot be unpacked.";

// Numbers on the channel (record lengths, request and list fields) are four bytes, low byte first.
uint32_t U32At(const uint8_t* p) { return p[0] | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24; }
void PutU32(Bytes& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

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

using Record = ReaderSession::Record;

// The records complete so far in `buffer`, taken off its front.
void TakeRecords(Bytes& buffer, std::vector<Record>& records) {
    size_t at = 0;
    while (buffer.size() - at >= RecordHead) {
        const uint8_t* head = buffer.data() + at;
        const size_t size = U32At(head + 1);
        if (buffer.size() - at - RecordHead < size) break;
        const uint8_t* body = head + RecordHead;
        records.push_back(Record{static_cast<char>(head[0]), Bytes(body, body + size)});
        at += RecordHead + size;
    }
    buffer.erase(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(at));
}

// What a record says; its bytes are taken, not copied.
ReadOutcome OutcomeOf(Record&& record) {
    ReadOutcome outcome;
    if (record.Kind == DataRecord)
        outcome.Data = std::move(record.Payload);
    else
        outcome.WhyNot.assign(record.Payload.begin(), record.Payload.end());
    return outcome;
}

std::string CannotStart(const std::string& program, const std::string& reason) {
    return "the archive reader " + program + " cannot be started (" + reason + ").";
}

// The list record of --every: per file its two name hashes, language, name and the name it is
// opened by.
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
        v = U32At(list.data() + at);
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

// How many files a list record lists; nullopt for any other record.
std::optional<uint32_t> ListedCount(const Record& record);

constexpr const char* EveryFileOption = "--every";
constexpr const char* ServeOption = "--serve";
constexpr char ListRecordKind = 'L';

std::optional<uint32_t> ListedCount(const Record& record) {
    if (record.Kind != ListRecordKind || record.Payload.size() < 4) return std::nullopt;
    return U32At(record.Payload.data());
}

}  // namespace

// ---- ReaderSession ----

ReaderSession::ReaderSession(std::string program, std::chrono::milliseconds timeLimit)
    : program_(std::move(program)), timeLimit_(timeLimit) {}

ReaderSession::~ReaderSession() { Stop(); }

bool ReaderSession::Start(std::string& failure) {
    // One socket both ways; the program sends with MSG_NOSIGNAL, so a reader that died is a
    // failed send, not the end of the program.
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        failure = std::strerror(errno);
        return false;
    }
    std::string serve = ServeOption;
    char* argv[] = {program_.data(), serve.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], 0);
    posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, program_.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(ends[1]);
    if (spawned != 0) {
        close(ends[0]);
        failure = std::strerror(spawned);
        return false;
    }
    pid_ = pid;
    channel_ = ends[0];
    return true;
}

void ReaderSession::Stop() {
    if (pid_ < 0) return;
    close(channel_);
    // Between requests the reader only waits for the next one: nothing is lost by stopping it.
    kill(pid_, SIGKILL);
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    channel_ = -1;
}

namespace {

bool SendAll(int fd, const Bytes& bytes) {
    size_t at = 0;
    while (at < bytes.size()) {
        ssize_t sent = send(fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return false;
        at += static_cast<size_t>(sent);
    }
    return true;
}

Bytes RequestOf(const std::vector<std::string>& args) {
    Bytes request;
    PutU32(request, static_cast<uint32_t>(args.size()));
    for (const std::string& arg : args) {
        PutU32(request, static_cast<uint32_t>(arg.size()));
        request.insert(request.end(), arg.begin(), arg.end());
    }
    return request;
}

}  // namespace

std::vector<Record> ReaderSession::Run(const std::vector<std::string>& args,
                                       const std::function<size_t(const std::vector<Record>&)>& wanted,
                                       std::string& startFailure) {
    std::vector<Record> records;
    const Bytes request = RequestOf(args);
    // A reader kept from before may have ended since; a new one is started once.
    bool sent = pid_ >= 0 && SendAll(channel_, request);
    if (!sent) {
        Stop();
        if (!Start(startFailure)) return records;
        if (!SendAll(channel_, request)) {
            Stop();
            return records;
        }
    }
    Bytes buffer;
    std::vector<uint8_t> chunk(1 << 16);
    auto deadline = std::chrono::steady_clock::now() + timeLimit_;
    bool whole = false;
    while (!(whole = records.size() >= wanted(records))) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd watch{channel_, POLLIN, 0};
        int ready = poll(&watch, 1, static_cast<int>(left.count()));
        if (ready <= 0) continue;  // interrupted, or the deadline is looked at again
        ssize_t got = read(channel_, chunk.data(), chunk.size());
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;  // the reader ended
        buffer.insert(buffer.end(), chunk.begin(), chunk.begin() + got);
        size_t before = records.size();
        TakeRecords(buffer, records);
        if (records.size() > before) deadline = std::chrono::steady_clock::now() + timeLimit_;
    }
    // A reader that ended, was too slow or answered more than asked is not asked again.
    if (!whole || !buffer.empty()) Stop();
    return records;
}

std::vector<ReadOutcome> ReaderSession::Read(const std::string& archivePath, const std::vector<std::string>& names,
                                             uint32_t maxSize) {
    std::vector<ReadOutcome> outcomes;
    while (outcomes.size() < names.size()) {
        std::vector<std::string> args = {archivePath, std::to_string(maxSize)};
        args.insert(args.end(), names.begin() + static_cast<std::ptrdiff_t>(outcomes.size()), names.end());
        const size_t rest = names.size() - outcomes.size();
        std::string startFailure;
        std::vector<Record> records = Run(args, [rest](const std::vector<Record>&) { return rest; }, startFailure);
        if (!startFailure.empty()) {
            outcomes.resize(names.size(), ReadOutcome{std::nullopt, CannotStart(program_, startFailure)});
            break;
        }
        for (Record& record : records) outcomes.push_back(OutcomeOf(std::move(record)));
        // The reader ended or was stopped on the next file: that one cannot be read.
        if (outcomes.size() < names.size()) outcomes.push_back(ReadOutcome{std::nullopt, Unpackable});
    }
    return outcomes;
}

std::vector<MpqArchive::Entry> ReaderSession::ReadEveryFile(const std::string& archivePath, bool withData) {
    std::optional<std::vector<MpqArchive::Entry>> entries;
    size_t done = 0;  // entries with an outcome
    std::string failure;
    while (!entries || done < entries->size()) {
        std::string startFailure;
        size_t skip = done;
        // The list is decoded once, when it arrives, not at every part of the answer after it.
        std::optional<size_t> wanted;
        std::vector<Record> records = Run(
            {EveryFileOption, archivePath, std::to_string(skip), withData ? "1" : "0"},
            [&](const std::vector<Record>& got) {
                if (got.empty()) return SIZE_MAX;
                if (!wanted) {
                    std::optional<uint32_t> count = ListedCount(got.front());
                    wanted = count ? 1 + *count - std::min<size_t>(skip, *count) : 1;
                }
                return *wanted;
            },
            startFailure);
        if (!startFailure.empty()) {
            failure = CannotStart(program_, startFailure);
            break;
        }
        if (records.empty() || records.front().Kind != ListRecordKind) {
            failure = records.empty() ? Unpackable : OutcomeOf(std::move(records.front())).WhyNot;
            break;
        }
        std::optional<std::vector<MpqArchive::Entry>> listed = EntriesOf(records.front().Payload);
        if (!listed || (entries && listed->size() != entries->size())) {
            failure = "the archive changed while it was read.";
            break;
        }
        if (!entries) entries = std::move(listed);
        for (size_t i = 1; i < records.size() && done < entries->size(); ++i, ++done) {
            ReadOutcome outcome = OutcomeOf(std::move(records[i]));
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

ArchiveWriteOutcome ReaderSession::Write(const ArchiveWriteRequest& request) {
    // A record for each file added, then one for the close; the first reason ends the answer.
    const size_t steps = request.Files.size() + 1;
    std::string startFailure;
    std::vector<Record> records = Run(
        WriteRequestFields(request),
        [steps](const std::vector<Record>& got) {
            return !got.empty() && got.back().Kind == ReasonRecord ? got.size() : steps;
        },
        startFailure);
    ArchiveWriteOutcome outcome;
    if (!startFailure.empty()) {
        outcome.What = ArchiveWriteOutcome::CannotStart;
        outcome.Reason = CannotStart(program_, startFailure);
        return outcome;
    }
    for (size_t i = 0; i < records.size(); ++i) {
        if (records[i].Kind != ReasonRecord) continue;
        outcome.What = i < request.Files.size() ? ArchiveWriteOutcome::FileRefused : ArchiveWriteOutcome::CloseFailed;
        outcome.File = i;
        outcome.Reason = OutcomeOf(std::move(records[i])).WhyNot;
        return outcome;
    }
    if (records.size() < steps) outcome.What = ArchiveWriteOutcome::LibraryFailed;
    return outcome;
}

std::string ReaderProgramPath() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (exe.parent_path() / ReaderProgramName).string();
}

std::vector<ReadOutcome> ReadInReaderProcess(const std::string& program, const std::string& archivePath,
                                             const std::vector<std::string>& names, uint32_t maxSize,
                                             std::chrono::milliseconds timeLimit) {
    return ReaderSession(program, timeLimit).Read(archivePath, names, maxSize);
}

namespace {

// The archive of the last request, kept open for the next one on the same file.
class OpenArchive {
public:
    MpqArchive* Get(const std::string& path, std::string& damaged) {
        std::optional<FileIdentity> now = IdentityOf(path);
        if (!archive_ || path != path_ || !now || now != identity_) {
            archive_.reset();
            damaged_.clear();
            archive_ = MpqArchive::Open(path, PriorityTestOpen, &damaged_);
            path_ = path;
            identity_ = now;
        }
        damaged = damaged_;
        return archive_.get();
    }
    void Forget() {
        archive_.reset();
        path_.clear();
    }

private:
    MpqArchivePtr archive_;
    std::string path_, damaged_;
    std::optional<FileIdentity> identity_;
};

// Answers one request (the reader's arguments); false when the records cannot be written.
bool Answer(std::vector<std::string>&& args, int out, OpenArchive& open) {
    auto send = [out](const std::optional<Bytes>& data, const std::string& why) {
        return data ? WriteRecord(out, DataRecord, data->data(), data->size())
                    : WriteRecord(out, ReasonRecord, reinterpret_cast<const uint8_t*>(why.data()), why.size());
    };
    std::string damaged;
    if (!args.empty() && args[0] == WriteOption) {
        std::optional<ArchiveWriteRequest> request = WriteRequestOf(std::move(args));
        if (!request) return false;
        // The archive written is read afresh afterwards.
        open.Forget();
        return PerformArchiveWrite(*request, [&send](const std::string* why) {
            return why ? send(std::nullopt, *why) : send(Bytes{}, "");
        });
    }
    if (args.size() == 4 && args[0] == EveryFileOption) {
        // --every ARCHIVE SKIP WITHDATA: the list of every file, then each file from SKIP on.
        MpqArchive* archive = open.Get(args[1], damaged);
        if (!archive) return send(std::nullopt, damaged.empty() ? "the archive cannot be opened." : damaged);
        std::vector<MpqArchive::Entry> entries = archive->EveryFile();
        Bytes list = ListRecord(entries);
        if (!WriteRecord(out, ListRecordKind, list.data(), list.size())) return false;
        const bool withData = args[3] == "1";
        for (size_t i = std::strtoul(args[2].c_str(), nullptr, 10); i < entries.size(); ++i) {
            std::string why;
            std::optional<Bytes> data = archive->ReadFile(entries[i].OpenName, MpqFile::DefaultMaxFileSize, &why);
            if (why == "it is not in the archive.") why = "it cannot be opened.";
            if (data && !withData) data->clear();
            if (!send(data, why)) return false;
        }
        return true;
    }
    // ARCHIVE MAXSIZE NAME...
    if (args.size() < 2) return false;
    const auto maxSize = static_cast<uint32_t>(std::strtoul(args[1].c_str(), nullptr, 10));
    MpqArchive* archive = open.Get(args[0], damaged);
    for (size_t i = 2; i < args.size(); ++i) {
        std::string why;
        std::optional<Bytes> data;
        if (archive)
            data = archive->ReadFile(args[i], maxSize, &why);
        else
            why = damaged.empty() ? "the archive cannot be opened." : damaged;
        if (!send(data, why)) return false;
    }
    return true;
}

bool ReadExactly(int fd, void* into, size_t size) {
    auto* p = static_cast<uint8_t*>(into);
    while (size > 0) {
        ssize_t got = read(fd, p, size);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        p += got;
        size -= static_cast<size_t>(got);
    }
    return true;
}

std::optional<uint32_t> ReadU32(int fd) {
    uint8_t b[4];
    if (!ReadExactly(fd, b, 4)) return std::nullopt;
    return U32At(b);
}

// The next request on `in`; nullopt at its end (or on one cut short).
std::optional<std::vector<std::string>> NextRequest(int in) {
    std::optional<uint32_t> count = ReadU32(in);
    if (!count || *count > 1u << 20) return std::nullopt;
    std::vector<std::string> args;
    for (uint32_t i = 0; i < *count; ++i) {
        std::optional<uint32_t> size = ReadU32(in);
        // Fields of a write carry whole files.
        if (!size || *size > 1u << 30) return std::nullopt;
        std::string arg(*size, '\0');
        if (!ReadExactly(in, arg.data(), arg.size())) return std::nullopt;
        args.push_back(std::move(arg));
    }
    return args;
}

}  // namespace

int RunArchiveReader(int argc, char** argv, int out) {
    signal(SIGPIPE, SIG_DFL);
    SetUnpackInThisProcess(true);
    OpenArchive openArchive;
    if (argc == 2 && std::string(argv[1]) == ServeOption) {
        // The channel (both standard descriptors) moves off them: the library may close and
        // reuse descriptor 0 for an archive it creates (archives/Mpq.cpp).
        const int in = fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 3);
        const int channel = fcntl(out, F_DUPFD_CLOEXEC, 3);
        if (in < 0 || channel < 0) return 1;
        const int quiet = open("/dev/null", O_RDWR);
        if (quiet >= 0) {
            dup2(quiet, STDIN_FILENO);
            dup2(quiet, STDOUT_FILENO);
            if (quiet > STDERR_FILENO) close(quiet);
        }
        while (std::optional<std::vector<std::string>> request = NextRequest(in))
            if (!Answer(std::move(*request), channel, openArchive)) return 1;
        return 0;
    }
    if (argc < 3) return 2;
    return Answer(std::vector<std::string>(argv + 1, argv + argc), out, openArchive) ? 0 : 1;
}

}  // namespace ostrel
