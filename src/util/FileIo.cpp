#include "util/FileIo.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

#include "util/Error.h"
#include "util/Paths.h"

namespace fs = std::filesystem;

namespace ostrel {

Bytes ReadWholeFile(const std::string& path) {
    std::ifstream in(NativePath(path), std::ios::binary);
    if (!in) throw Error("Cannot open file \"" + path + "\". " + std::strerror(errno));
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    if (size < 0) throw Error("Cannot read file \"" + path + "\".");
    in.seekg(0, std::ios::beg);
    Bytes bytes(static_cast<size_t>(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size))
        throw Error("Cannot read file \"" + path + "\".");
    return bytes;
}

namespace {

void WriteRaw(const std::string& path, const char* data, size_t size) {
    fs::path target = NativePath(path);
    fs::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    std::random_device seed;
    fs::path temp = folder / (target.filename().string() + ".~" + std::to_string(seed() % 1000000) + ".tmp");

    FILE* file = std::fopen(temp.string().c_str(), "wb");
    if (!file) throw Error("Cannot create file \"" + path + "\". " + std::strerror(errno));
    bool ok = size == 0 || std::fwrite(data, 1, size, file) == size;
    int savedErrno = errno;
    ok = (std::fflush(file) == 0) && ok;
    ok = (std::fclose(file) == 0) && ok;
    if (!ok) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        throw Error("Cannot write file \"" + path + "\". " + std::strerror(savedErrno ? savedErrno : EIO));
    }
    std::error_code ec;
    // Keep the permissions of a file that is replaced.
    if (fs::exists(target, ec)) fs::permissions(temp, fs::status(target, ec).permissions(), ec);
    fs::rename(temp, target, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        throw Error("Cannot create file \"" + path + "\". " + ec.message());
    }
}

}  // namespace

void WriteFileSafely(const std::string& path, const Bytes& bytes) {
    WriteRaw(path, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

void WriteFileSafely(const std::string& path, const std::string& text) {
    WriteRaw(path, text.data(), text.size());
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(NativePath(path), ec);
}

bool DirectoryExists(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(NativePath(path), ec);
}

void MakeFolder(const std::string& folder) {
    std::error_code ec;
    std::filesystem::create_directories(NativePath(folder), ec);
    if (ec) throw Error("Cannot create the folder \"" + folder + "\". " + ec.message());
}

}  // namespace ostrel
