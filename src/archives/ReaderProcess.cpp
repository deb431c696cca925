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

// The records complete so far in `buffer`, taken off its front.
void TakeRecords(Bytes& buffer, std::vector<ReadOutcome>& outcomes, size_t wanted) {
    size_t at = 0;
    while (outcomes.size() < wanted && buffer.size() - at >= RecordHead) {
        const uint8_t* head = buffer.data() + at;
        size_t size = head[1] | size_t{head[2]} << 8 | size_t{head[3]} << 16 | size_t{head[4]} << 24;
        if (buffer.size() - at - RecordHead < size) break;
        const uint8_t* body = head + RecordHead;
        ReadOutcome outcome;
        if (head[0] == DataRecord)
            outcome.Data = Bytes(body, body + size);
        else
            outcome.WhyNot = std::string(body, body + size);
        outcomes.push_back(std::move(outcome));
        at += RecordHead + size;
    }
    buffer.erase(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(at));
}

// One reader for `names`: the outcomes it gave before it ended, was stopped or could not start.
// `startFailure` gets the reason when it could not start.
std::vector<ReadOutcome> RunOnce(const std::string& program, const std::string& archivePath,
                                 const std::vector<std::string>& names, uint32_t maxSize,
                                 std::chrono::milliseconds timeLimit, std::string& startFailure) {
    std::vector<ReadOutcome> outcomes;
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        startFailure = std::strerror(errno);
        return outcomes;
    }
    std::vector<std::string> args = {program, archivePath, std::to_string(maxSize)};
    args.insert(args.end(), names.begin(), names.end());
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
        return outcomes;
    }

    Bytes buffer;
    uint8_t chunk[65536];
    auto deadline = std::chrono::steady_clock::now() + timeLimit;
    bool stopped = false;
    while (outcomes.size() < names.size()) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            stopped = true;
            break;
        }
        pollfd watch{pipeEnds[0], POLLIN, 0};
        int ready = poll(&watch, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) continue;  // the deadline is looked at again
        ssize_t got = read(pipeEnds[0], chunk, sizeof(chunk));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;  // the reader ended
        buffer.insert(buffer.end(), chunk, chunk + got);
        size_t before = outcomes.size();
        TakeRecords(buffer, outcomes, names.size());
        if (outcomes.size() > before) deadline = std::chrono::steady_clock::now() + timeLimit;
    }
    close(pipeEnds[0]);
    if (stopped) kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return outcomes;
}

}  // namespace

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
        std::vector<std::string> rest(names.begin() + static_cast<std::ptrdiff_t>(outcomes.size()), names.end());
        std::string startFailure;
        std::vector<ReadOutcome> got = RunOnce(program, archivePath, rest, maxSize, timeLimit, startFailure);
        if (!startFailure.empty()) {
            ReadOutcome failed;
            failed.WhyNot = "the archive reader " + program + " cannot be started (" + startFailure + ").";
            outcomes.resize(names.size(), failed);
            break;
        }
        for (ReadOutcome& outcome : got) outcomes.push_back(std::move(outcome));
        // The reader ended or was stopped on the next file: that one cannot be read.
        if (outcomes.size() < names.size()) outcomes.push_back(ReadOutcome{std::nullopt, Unpackable});
    }
    return outcomes;
}

int RunArchiveReader(int argc, char** argv, int out) {
    if (argc < 3) return 2;
    signal(SIGPIPE, SIG_DFL);
    SetUnpackInThisProcess(true);
    const std::string path = argv[1];
    const auto maxSize = static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10));
    std::string damaged;
    MpqArchivePtr archive = MpqArchive::Open(path, PriorityTestOpen, &damaged);
    for (int i = 3; i < argc; ++i) {
        std::string why;
        std::optional<Bytes> data;
        if (archive)
            data = archive->ReadFile(argv[i], maxSize, &why);
        else
            why = damaged.empty() ? "the archive cannot be opened." : damaged;
        bool written = data ? WriteRecord(out, DataRecord, data->data(), data->size())
                            : WriteRecord(out, ReasonRecord, reinterpret_cast<const uint8_t*>(why.data()), why.size());
        if (!written) return 1;
    }
    return 0;
}

}  // namespace ostrel
