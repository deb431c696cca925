/*
 * Bounds memory use by running work in a forked child under an address-space limit measured from
 * what this process has mapped; sparse files are made by writing a head and then resizing the
 * file.
 */
#include "support/MemoryLimit.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace ostrel::test {

namespace {

// The address space this process has mapped, from /proc/self/statm (in pages).
size_t MappedBytes() {
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0;
    // The first number in statm is the total mapped size in pages; it stays 0 when the file cannot
    // be read.
    statm >> pages;
    return pages * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace

bool MemoryLimitsWork() {
#if defined(__SANITIZE_ADDRESS__)
    return false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return false;
#else
    return true;
#endif
#else
    return true;
#endif
}

bool RunsWithinMemory(size_t extraBytes, const std::function<void()>& work) {
    const size_t limit = MappedBytes() + extraBytes;
    pid_t child = fork();
    if (child == 0) {
        rlimit bound{limit, limit};
        // Both the soft and the hard limit are set. The child exits 3 when the limit cannot be
        // set, 4 on an escaped exception and 0 on success; _exit skips atexit handlers and stream
        // flushes.
        if (setrlimit(RLIMIT_AS, &bound) != 0) _exit(3);
        try {
            work();
        } catch (...) {
            _exit(4);
        }
        _exit(0);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return false;
    // Only a normal exit with status 0 counts; a signal, a failed fork or a failed wait gives
    // false.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string WriteSparseFile(const std::string& path, unsigned long long size, const std::string& head) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    {
        std::ofstream out(path, std::ios::binary);
        out << head;
    }
    // Growing past the written head leaves a zero-filled hole; a size below the head's length cuts
    // the head.
    std::filesystem::resize_file(path, size);
    return path;
}

}  // namespace ostrel::test
