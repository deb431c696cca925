/*
 * Holds the registry that registered targets join, names the source resources folder, and writes
 * each fuzz input over one file in a per-process temporary folder.
 */
#include "FuzzTarget.h"

#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace ostrel::fuzz {

std::map<std::string, Target>& Targets() {
    // A function-local static is built on first call, so registrars running during other files'
    // static initialization never find it unbuilt.
    static std::map<std::string, Target> targets;
    return targets;
}

std::string ResourcesFolder() { return std::string(OSTREL_SOURCE_DIR) + "/resources/"; }

std::string ScratchFile(const uint8_t* data, size_t size, const char* extension) {
    // Removed again when the process ends.
    struct Folder {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("ostrel-fuzz-" + std::to_string(getpid()));
        Folder() { std::filesystem::create_directories(path); }
        ~Folder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static const Folder folder;
    std::string path = (folder.path / (std::string("input") + extension)).string();
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        if (size > 0) std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    return path;
}

}  // namespace ostrel::fuzz
