#include "util/FileIo.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>
#ifdef __linux__
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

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
    fs::path temp = TemporaryPathBeside(path);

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
    if (std::error_code ec = ReplaceWithTemporary(temp.string(), path)) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        throw Error("Cannot create file \"" + path + "\". " + ec.message());
    }
}

}  // namespace

std::string TemporaryPathBeside(const std::string& path) {
    fs::path target = NativePath(path);
    fs::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    std::random_device seed;
    return (folder / (target.filename().string() + ".~" + std::to_string(seed() % 1000000) + ".tmp")).string();
}

std::error_code ReplaceWithTemporary(const std::string& temporary, const std::string& target) {
    fs::path to = NativePath(target);
    std::error_code ec;
    if (fs::exists(to, ec)) fs::permissions(temporary, fs::status(to, ec).permissions(), ec);
    ec.clear();
    // A rename, not a swap and delete: on ext4 a rename over a file also starts writing the new
    // one out, so that a crash soon after cannot leave an empty file in the old one's place.
    fs::rename(temporary, to, ec);
    return ec;
}

std::error_code CopyWholeFile(const std::string& from, const std::string& to) {
#ifdef FICLONE
    int in = open(NativePath(from).c_str(), O_RDONLY | O_CLOEXEC);
    if (in >= 0) {
        int out = open(NativePath(to).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        bool cloned = out >= 0 && ioctl(out, FICLONE, in) == 0;
        if (out >= 0) close(out);
        close(in);
        if (cloned) return {};
    }
#endif
    std::error_code ec;
    fs::copy_file(NativePath(from), NativePath(to), fs::copy_options::overwrite_existing, ec);
    return ec;
}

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
