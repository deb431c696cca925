#include "util/FileIdentity.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "util/Paths.h"

namespace ostrel {

std::optional<FileIdentity> IdentityOf(const std::string& path) {
#ifndef _WIN32
    struct stat info {};
    if (stat(NativePath(path).c_str(), &info) != 0) return std::nullopt;
    // The status change time moves with every write and rename, and cannot be set back by hand.
    return FileIdentity{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino),
                        static_cast<uint64_t>(info.st_size), static_cast<int64_t>(info.st_ctim.tv_sec),
                        static_cast<int64_t>(info.st_ctim.tv_nsec)};
#else
    (void)path;
    return std::nullopt;
#endif
}

}  // namespace ostrel
