/*
 * Builds the texts that report a refused file or a failed allocation, with a limit shown in the
 * largest whole unit.
 */
#include "util/InputLimits.h"

namespace ostrel {

std::string SizeText(uint64_t bytes) {
    // Only an exact multiple takes a unit: 16 << 20 gives "16 MB", but 1536 gives "1536 bytes".
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MB";
    if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KB";
    return std::to_string(bytes) + " bytes";
}

std::string TooLargeMessage(const std::string& path, uint64_t size, const FileLimit& limit) {
    return path + " is too large for " + limit.What + ": it has " + std::to_string(size) + " bytes, the limit is " +
           SizeText(limit.MaxBytes) + ".";
}

std::string OutOfMemoryMessage(const std::string& what) {
    return "Ostrel could not get the memory for " + what + "; it goes on without it.";
}

}  // namespace ostrel
