// The program at the front of a self-executing patch that Ostrel writes. Run, it finds the archive
// appended to its own file and writes it beside itself as <name>.mpq; with --check it only reads
// the layout and says what it found.
//
// Patches come from anywhere and run where the person unpacked them, so the stub writes only files
// it creates itself: the archive goes to a new temporary file (never through a link or into a file
// that is there), which then takes the archive's name in the program's own folder. An archive that
// is there already is replaced only when the person says so: asked on a terminal, or by --replace.
//
// Layout after the stub (little-endian): the stub's own length S at offset 24; at S "VORK", the
// plugin count P and 1; P plugin blocks (u32 id, u32 L, u32 M, L bytes, then M times u32 id,
// u32 N, N bytes); zero bytes up to the next multiple of 512; the archive up to the end.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "PatchLayout.h"

#include <fcntl.h>
#include <sys/stat.h>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#if defined(OSTREL_STUB_ENTRY)
// A patch keeps the stub's length at offset 24, where an ELF header keeps the entry address. The
// stub is linked with its entry at the address equal to its padded length, so that the length
// written there is its entry address as well. The entry only passes on to the usual start.
asm(".section .ostrel_entry,\"ax\",@progbits\n"
    ".globl OstrelStubEntry\n"
    "OstrelStubEntry:\n"
#if defined(__x86_64__) || defined(__i386__)
    "    jmp _start\n"
#elif defined(__aarch64__)
    "    b _start\n"
#else
#error "The stub's entry is written for x86 and AArch64."
#endif
    ".previous\n");
#endif

namespace {

using namespace ostrel::patchstub;

std::string OwnPath(const char* argv0) {
#ifdef _WIN32
    char buffer[MAX_PATH + 1] = {};
    DWORD length = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
    if (length > 0 && length < MAX_PATH) return std::string(buffer, length);
#else
    char buffer[4096];
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (length > 0) return std::string(buffer, static_cast<size_t>(length));
#endif
    return argv0 ? argv0 : "";
}

bool StartsLikeArchive(PatchFile& file, uint64_t at) {
    unsigned char header[4];
    if (!file.Read(at, header, 4)) return false;
    // Compared piece by piece, so the stub itself holds no archive signature that a search could find.
    return header[0] == 'M' && header[1] == 'P' && header[2] == 'Q' && (header[3] == 0x1A || header[3] == 0x1B);
}

// "<folder>/<name>.mpq" for the program "<folder>/<name>.<ext>".
std::string ArchivePathBeside(const std::string& program) {
    size_t slash = program.find_last_of("/\\");
    size_t dot = program.rfind('.');
    std::string base = dot != std::string::npos && (slash == std::string::npos || dot > slash) ? program.substr(0, dot)
                                                                                                 : program;
    return base + ".mpq";
}

// Whether anything has the name: a file, a folder, or a link, also one that points nowhere.
bool NameTaken(const std::string& path) {
#ifdef _WIN32
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
#else
    struct stat status;
    return lstat(path.c_str(), &status) == 0;
#endif
}

// A new file of that name, for writing; nullptr when the name is taken by anything (a link
// included) or the file cannot be made.
std::FILE* CreateNewFile(const std::string& path) {
#ifdef _WIN32
    int fd = _open(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    return fd < 0 ? nullptr : _fdopen(fd, "wb");
#else
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    return fd < 0 ? nullptr : fdopen(fd, "wb");
#endif
}

// Whether the person wants `target` replaced. Without a terminal to ask on, it is not.
bool MayReplace(const std::string& target, bool replaceAsked) {
    if (replaceAsked) return true;
#ifdef _WIN32
    const bool terminal = _isatty(_fileno(stdin)) != 0;
#else
    const bool terminal = isatty(STDIN_FILENO) != 0;
#endif
    if (!terminal) {
        std::fprintf(stderr, "%s already exists and was not replaced. Run the patch again with --replace to replace it.\n",
                     target.c_str());
        return false;
    }
    std::printf("%s already exists. Replace it? [y/N] ", target.c_str());
    std::fflush(stdout);
    char answer[16] = {};
    if (!std::fgets(answer, sizeof answer, stdin) || (answer[0] != 'y' && answer[0] != 'Y')) {
        std::printf("%s was not replaced.\n", target.c_str());
        return false;
    }
    return true;
}

bool CopyArchive(PatchFile& file, const Layout& layout, const std::string& target, std::string& error) {
    std::string temp = target + ".part";
    // One left by a run that was stopped, or anything else of that name, goes first: removing a
    // link removes only the link. The new file is then made so that it cannot be anything else.
    if (NameTaken(temp) && std::remove(temp.c_str()) != 0) {
        error = "Cannot remove " + temp + ", which is in the way: " + std::strerror(errno);
        return false;
    }
    std::FILE* out = CreateNewFile(temp);
    if (!out) {
        error = "Cannot create " + temp + ": " + std::strerror(errno);
        return false;
    }
    std::vector<char> buffer(1 << 16);
    uint64_t done = 0;
    bool ok = true;
    while (ok && done < layout.archiveSize) {
        uint64_t count = std::min<uint64_t>(buffer.size(), layout.archiveSize - done);
        ok = file.Read(layout.archiveOffset + done, buffer.data(), count) &&
             std::fwrite(buffer.data(), 1, count, out) == count;
        done += count;
    }
    ok = std::fclose(out) == 0 && ok;
    if (ok) {
#ifdef _WIN32
        // Windows renames only onto a free name; the person agreed to the old archive going.
        ok = MoveFileExA(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
#else
        // The name is replaced in one step; a link of that name is replaced, never followed.
        ok = std::rename(temp.c_str(), target.c_str()) == 0;
#endif
    }
    if (!ok) {
        error = "Cannot write " + target + ".";
        std::remove(temp.c_str());
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    bool check = argc > 1 && std::strcmp(argv[1], "--check") == 0;
    bool replace = argc > 1 && std::strcmp(argv[1], "--replace") == 0;
    if (argc > 2 || (argc > 1 && !check && !replace)) {
        std::printf("Usage: %s [--check | --replace]\n"
                    "Writes the archive of this self-executing patch beside it as <name>.mpq;\n"
                    "with --check only reports what the patch holds; with --replace an existing\n"
                    "<name>.mpq is replaced without asking.\n",
                    argv[0]);
        return std::strcmp(argv[1], "--help") == 0 ? 0 : 2;
    }
    std::string self = OwnPath(argv[0]);
    PatchFile file(self);
    if (!file.Open()) {
        std::fprintf(stderr, "Cannot read %s.\n", self.c_str());
        return 1;
    }
    Layout layout;
    std::string error;
    if (!ReadLayout(file, layout, error)) {
        std::fprintf(stderr, "%s: %s\n", self.c_str(), error.c_str());
        return 1;
    }
    bool archive = StartsLikeArchive(file, layout.archiveOffset);
    if (check) {
        std::printf("Program: %llu bytes\nPlugins: %u\nArchive: %llu bytes at offset %llu%s\n",
                    static_cast<unsigned long long>(layout.stubLength), layout.pluginCount,
                    static_cast<unsigned long long>(layout.archiveSize),
                    static_cast<unsigned long long>(layout.archiveOffset), archive ? "" : " (no MPQ header there)");
        return archive ? 0 : 1;
    }
    if (!archive) {
        std::fprintf(stderr, "%s: no MPQ archive at offset %llu.\n", self.c_str(),
                     static_cast<unsigned long long>(layout.archiveOffset));
        return 1;
    }
    std::string target = ArchivePathBeside(self);
    if (NameTaken(target) && !MayReplace(target, replace)) return 1;
    if (!CopyArchive(file, layout, target, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::printf("Wrote %s (%llu bytes).\n", target.c_str(), static_cast<unsigned long long>(layout.archiveSize));
    return 0;
}
