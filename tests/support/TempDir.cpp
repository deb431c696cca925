/*
 * Makes a fresh, uniquely named folder under the system's temporary folder, writes files and
 * subfolders into it by relative path, and deletes it with the object; ProgramFolderFixture fills
 * such a folder with the source tree's Formats/ plus empty Data/ and Default/.
 */
#include "support/TempDir.h"

#include <algorithm>
#include <fstream>
#include <random>

namespace fs = std::filesystem;

namespace ostrel::test {

TempDir::TempDir() {
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (;;) {
        // create_directory returns false when the name already exists, so the loop draws another
        // number until it gets a new folder.
        path_ = fs::temp_directory_path() / ("ostrel-test-" + std::to_string(random() % 100000000000ULL));
        if (fs::create_directory(path_)) break;
    }
}

std::vector<std::string> TempDir::Names(const std::string& relative) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(path_ / relative)) names.push_back(entry.path().filename().string());
    // Sorted because directory_iterator yields entries in no set order.
    std::sort(names.begin(), names.end());
    return names;
}

TempDir::~TempDir() {
    std::error_code ignored;
    // Owner rights are added first so that remove_all can delete contents a test made read-only;
    // the error code keeps the destructor from throwing.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
}

std::string TempDir::Write(const std::string& relative, const std::string& text) const {
    fs::path file = path_ / relative;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
    return file.string();
}

std::string TempDir::Write(const std::string& relative, const Bytes& bytes) const {
    return Write(relative, std::string(bytes.begin(), bytes.end()));
}

std::string TempDir::MakeDir(const std::string& relative) const {
    fs::create_directories(path_ / relative);
    return (path_ / relative).string() + "/";
}

std::string ResourcesDir() { return std::string(OSTREL_SOURCE_DIR) + "/resources/"; }

ProgramFolderFixture::ProgramFolderFixture() {
    fs::copy(ResourcesDir() + "Formats", Path() + "Formats", fs::copy_options::recursive);
    MakeDir("Data");
    MakeDir("Default");
}

}  // namespace ostrel::test
