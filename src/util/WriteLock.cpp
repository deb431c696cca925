#include "util/WriteLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "util/Paths.h"

namespace ostrel {

WriteLock::~WriteLock() { Unlock(); }

void WriteLock::Unlock() {
    if (fd_ >= 0) close(fd_);  // which releases the lock
    fd_ = -1;
}

WriteLock::Outcome WriteLock::TryLock(const std::string& path, std::string& why) {
    Unlock();
    const std::filesystem::path file = NativePath(path);
    const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
    // A few turns: the file may be created or replaced between the opening and the locking.
    for (int attempt = 0; attempt < 100; ++attempt) {
        bool onFolder = false;
        int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd < 0 && errno == ENOENT) {
            onFolder = true;
            fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        }
        if (fd < 0) {
            why = std::strerror(errno);
            return Failed;
        }
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            close(fd);
            if (error == EWOULDBLOCK || error == EINTR) return Busy;
            why = std::strerror(error);
            return Failed;
        }
        // The lock counts only while the name still leads to what was locked.
        struct stat held {}, now {};
        const bool nameNow = stat(file.c_str(), &now) == 0;
        const bool same = onFolder ? !nameNow
                                   : nameNow && fstat(fd, &held) == 0 && held.st_dev == now.st_dev &&
                                         held.st_ino == now.st_ino;
        if (same) {
            fd_ = fd;
            return Locked;
        }
        close(fd);
    }
    why = "the file keeps changing";
    return Failed;
}

}  // namespace ostrel
