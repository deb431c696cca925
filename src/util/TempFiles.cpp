/*
 * Names temporary files beside their target and removes those left behind by a process that no
 * longer runs. Each name holds the writer's process number. RemoveStale lists a folder, reads that
 * number back through WriterOf, and deletes a file only when ProcessRuns says its writer is gone.
 */
#include "util/TempFiles.h"

#include "util/FileIo.h"
#include "util/Paths.h"

#include <cerrno>
#include <filesystem>
#include <random>
#include <system_error>
#ifndef _WIN32
#include <signal.h>
#include <unistd.h>
#else
#include <process.h>
#endif

namespace fs = std::filesystem;

namespace ostrel {

namespace {

constexpr const char* Marker = ".~ostrel-";
constexpr const char* Suffix = ".tmp";

long ProcessId() {
#ifdef _WIN32
    return static_cast<long>(_getpid());
#else
    return static_cast<long>(getpid());
#endif
}

bool ProcessRuns(long pid) {
#ifdef _WIN32
    (void)pid;
    return true;  // without a cheap test, a file is removed only by the process that made it
#else
    if (pid <= 0) return false;
    // The current process counts as running, so its own temporaries are never removed.
    if (pid == ProcessId()) return true;
    // Signal 0 only tests for the process; EPERM means it exists under another user, so it still
    // counts as running.
    return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
#endif
}

// The writer's process number when `name` is one of our temporary names for `base`
// ("" for any base), else -1.
long WriterOf(const std::string& name, const std::string& base) {
    size_t marker = name.rfind(Marker);
    if (marker == std::string::npos || name.size() < 4 || name.compare(name.size() - 4, 4, Suffix) != 0) return -1;
    // The whole prefix before the marker must equal base, so "units.dat.~ostrel-12-3.tmp" belongs
    // to "units.dat" and not to "units".
    if (!base.empty() && name.compare(0, marker, base) != 0) return -1;
    // With no base, a name that starts with the marker names no target and is left alone.
    if (base.empty() && marker == 0) return -1;
    size_t digits = marker + std::char_traits<char>::length(Marker);
    long pid = 0;
    size_t i = digits;
    for (; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i) pid = pid * 10 + (name[i] - '0');
    // At least one digit and a following "-" are required, so "x.~ostrel--5.tmp" and
    // "x.~ostrel-12.tmp" are refused.
    if (i == digits || i >= name.size() || name[i] != '-') return -1;
    return pid;
}

void RemoveStale(const fs::path& folder, const std::string& base) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        long pid = WriterOf(name, base);
        if (pid < 0 || ProcessRuns(pid)) continue;
        std::error_code ignored;
        // Folders and symbolic links with a matching name are skipped.
        if (it->is_regular_file(ignored) && !it->is_symlink(ignored)) fs::remove(it->path(), ignored);
    }
}

}  // namespace

std::string TemporaryPathBeside(const std::string& target) {
    fs::path path = NativePath(target);
    fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    // Seeded once per process; the random number makes two names from one process unlikely to
    // clash.
    static std::mt19937 random{std::random_device{}()};
    std::string name = path.filename().string() + Marker + std::to_string(ProcessId()) + "-" +
                       std::to_string(random() % 1000000) + Suffix;
    return (folder / name).string();
}

void RemoveStaleTemporaries(const std::string& target) {
    fs::path path(target);
    fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    RemoveStale(folder, path.filename().string());
}

void RemoveStaleTemporariesIn(const std::string& folder) { RemoveStale(fs::path(folder.empty() ? "." : folder), ""); }

}  // namespace ostrel
