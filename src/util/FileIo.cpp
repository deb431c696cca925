#include "util/FileIo.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef __linux__
#include <linux/fs.h>
#include <sys/ioctl.h>
#endif

#include "util/Error.h"
#include "util/Paths.h"
#include "util/TempFiles.h"

namespace fs = std::filesystem;

namespace ostrel {

namespace {
std::string SystemReason(int code) { return std::strerror(code ? code : EIO); }
}  // namespace

Bytes ReadWholeFile(const std::string& path) { return ReadWholeFile(path, FileLimit{UINT64_MAX, "a file"}); }

void CheckFileSize(const std::string& path, const FileLimit& limit) {
    std::error_code ec;
    const uintmax_t size = fs::file_size(NativePath(path), ec);
    if (!ec && size > limit.MaxBytes) throw Error(TooLargeMessage(path, size, limit));
}

Bytes ReadWholeFile(const std::string& path, const FileLimit& limit) {
    // A folder opens as a stream here, and its "length" is no length at all.
    std::error_code ec;
    if (fs::is_directory(NativePath(path), ec)) throw Error("Cannot open file \"" + path + "\". " + SystemReason(EISDIR));
    std::ifstream in(NativePath(path), std::ios::binary);
    if (!in) throw Error("Cannot open file \"" + path + "\". " + std::strerror(errno));
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    if (size < 0) throw Error("Cannot read file \"" + path + "\".");
    if (static_cast<uint64_t>(size) > limit.MaxBytes) throw Error(TooLargeMessage(path, static_cast<uint64_t>(size), limit));
    in.seekg(0, std::ios::beg);
    Bytes bytes(static_cast<size_t>(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size))
        throw Error("Cannot read file \"" + path + "\".");
    return bytes;
}

namespace {

// A symbolic link is written through: the file it points to is replaced, the link stays a link.
fs::path LinkTargetOf(const fs::path& given) {
    fs::path path = given;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(path, ec)) return path;
        fs::path next = fs::read_symlink(path, ec);
        if (ec) return path;
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return path;  // a loop: the system's own error follows when it is written
}

#ifndef _WIN32
// A file that may not be written in place is not replaced either. Its mode counts also where the
// system would let this user write anyway (as root): read-only is how a person protects a file.
std::optional<int> RefusesWriting(const fs::path& target) {
    struct stat info {};
    if (stat(target.c_str(), &info) != 0) return std::nullopt;  // a new file
    if (access(target.c_str(), W_OK) != 0) return errno;
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return EACCES;
    return std::nullopt;
}

// Makes the rename itself durable.
void SyncFolder(const fs::path& folder) {
    int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}
#endif

void WriteRaw(const std::string& path, const char* data, size_t size) {
    const fs::path target = LinkTargetOf(NativePath(path));
    auto fail = [&path](const char* what, int code) {
        throw Error(std::string(what) + " file \"" + path + "\". " + SystemReason(code));
    };
    std::error_code ec;
    if (fs::is_directory(target, ec)) fail("Cannot create", EISDIR);
#ifndef _WIN32
    if (auto refused = RefusesWriting(target)) fail("Cannot create", *refused);
#endif
    RemoveStaleTemporaries(target.string());
    const fs::path temp = TemporaryPathBeside(target.string());

    FILE* file = std::fopen(temp.string().c_str(), "wbx");
    if (!file) fail("Cannot create", errno);
    bool ok = size == 0 || std::fwrite(data, 1, size, file) == size;
    int savedErrno = ok ? 0 : errno;
    if (ok && std::fflush(file) != 0) ok = false, savedErrno = errno;
#ifndef _WIN32
    // The new bytes reach the disk before the name points to them.
    if (ok && fsync(fileno(file)) != 0) ok = false, savedErrno = errno;
#endif
    if (std::fclose(file) != 0 && ok) ok = false, savedErrno = errno;
    auto removeTemp = [&temp] {
        std::error_code ignored;
        fs::remove(temp, ignored);
    };
    if (!ok) {
        removeTemp();
        fail("Cannot write", savedErrno);
    }
#ifndef _WIN32
    // Keep the owner of a file that is replaced, where allowed (the permissions follow below).
    struct stat info {};
    if (stat(target.c_str(), &info) == 0 && chown(temp.c_str(), info.st_uid, info.st_gid) != 0) {
        // Not allowed for an ordinary user; the file then belongs to its writer, as any new file.
    }
#endif
    if (std::error_code replaced = ReplaceWithTemporary(temp.string(), target.string())) {
        ec = replaced;
        removeTemp();
        throw Error("Cannot create file \"" + path + "\". " + ec.message());
    }
#ifndef _WIN32
    SyncFolder(target.parent_path());
#endif
}

}  // namespace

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
    // The copy reports a disk that fills up halfway as a failure to write, whatever the reason:
    // one that has no room for it is named as such before it starts.
    const fs::path folder = NativePath(to).parent_path().empty() ? fs::path(".") : NativePath(to).parent_path();
    const uintmax_t size = fs::file_size(NativePath(from), ec);
    const fs::space_info space = fs::space(folder, ec);
    if (!ec && space.available < size) return std::make_error_code(std::errc::no_space_on_device);
    fs::copy_file(NativePath(from), NativePath(to), fs::copy_options::overwrite_existing, ec);
    std::error_code spaceUnknown;
    if (ec && fs::space(folder, spaceUnknown).available == 0 && !spaceUnknown)
        ec = std::make_error_code(std::errc::no_space_on_device);
    return ec;
}

std::string FollowLinks(const std::string& path) { return LinkTargetOf(NativePath(path)).string(); }

std::optional<std::string> WhyNotWritable(const std::string& path) {
#ifndef _WIN32
    if (auto refused = RefusesWriting(NativePath(path))) return SystemReason(*refused);
#else
    (void)path;
#endif
    return std::nullopt;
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
