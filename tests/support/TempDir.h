#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "util/FileIo.h"

namespace ostrel::test {

// A fresh folder below the system's temporary folder, removed again with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The folder with a trailing separator.
    std::string Path() const { return path_.string() + "/"; }
    std::string File(const std::string& relative) const { return Path() + relative; }
    // Writes a file (creating its folders) and returns its path.
    std::string Write(const std::string& relative, const std::string& text) const;
    std::string Write(const std::string& relative, const Bytes& bytes) const;
    std::string MakeDir(const std::string& relative) const;
    // The names of the entries of a folder (the whole folder by default), sorted: what a save or an
    // export left behind.
    std::vector<std::string> Names(const std::string& relative = "") const;

private:
    std::filesystem::path path_;
};

// A program folder with the real Formats/ of the source tree copied in, plus empty Data/ and Default/.
// Tests that need more put it there themselves.
class ProgramFolderFixture : public TempDir {
public:
    ProgramFolderFixture();
};

// The source tree's resources folder.
std::string ResourcesDir();

}  // namespace ostrel::test
