// The MPQ archives on StormLib. No other file includes the library.
#include "archives/Mpq.h"
#include "archives/MpqErrors.h"

#include <StormLib.h>
#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstring>
#include <utility>

#include "util/Error.h"
#include "util/Paths.h"

namespace ostrel {

namespace {

// What the game's own archives use: 4096-byte sectors.
constexpr DWORD SectorSize = 0x1000;

std::string LastErrorText() { return MpqErrorText(GetLastError()); }

// StormLib 9.22 closes file descriptor 0 whenever it fails to open a missing file, which it does on
// purpose each time it creates an archive. So descriptor 0 is kept on the standard input or on
// /dev/null, never on an archive that stays open: a writer that creates an archive gets descriptor
// 0 for its own file and puts back what was there when it closes.
void TakeDescriptorZero() {
#ifndef _WIN32
    if (fcntl(0, F_GETFD) != -1) return;
    int spare = open("/dev/null", O_RDONLY);  // the lowest free descriptor: 0
    if (spare > 0) close(spare);
#endif
}

int SaveDescriptorZero() {
#ifndef _WIN32
    TakeDescriptorZero();
    return dup(0);
#else
    return -1;
#endif
}

void RestoreDescriptorZero(int saved) {
#ifndef _WIN32
    if (saved >= 0) {
        if (fcntl(0, F_GETFD) == -1) dup2(saved, 0);
        close(saved);
    }
    TakeDescriptorZero();
#else
    (void)saved;
#endif
}

// Files are opened in the neutral language, the one the game's files have.
bool OpenArchivedFile(HANDLE archive, const std::string& name, HANDLE* file) {
    return SFileOpenFileEx(archive, InternalName(name).c_str(), SFILE_OPEN_FROM_MPQ, file);
}

}  // namespace

std::string InternalName(std::string name) {
    std::replace(name.begin(), name.end(), '/', '\\');
    return name;
}

// ---- MpqFile ----

MpqFile::MpqFile(MpqFile&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}

MpqFile& MpqFile::operator=(MpqFile&& other) noexcept {
    if (this != &other) {
        if (handle_) SFileCloseFile(handle_);
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

MpqFile::~MpqFile() {
    if (handle_) SFileCloseFile(handle_);
}

uint32_t MpqFile::Size() const {
    DWORD size = SFileGetFileSize(handle_, nullptr);
    return size == SFILE_INVALID_SIZE ? 0 : size;
}

std::optional<Bytes> MpqFile::ReadAll() const {
    DWORD size = SFileGetFileSize(handle_, nullptr);
    if (size == SFILE_INVALID_SIZE) return std::nullopt;
    Bytes bytes(size);
    if (size == 0) return bytes;
    DWORD read = 0;
    if (SFileSetFilePointer(handle_, 0, nullptr, FILE_BEGIN) == SFILE_INVALID_POS) return std::nullopt;
    if (!SFileReadFile(handle_, bytes.data(), size, &read, nullptr) || read != size) return std::nullopt;
    return bytes;
}

// ---- MpqArchive ----

std::unique_ptr<MpqArchive> MpqArchive::Open(const std::string& path, int priority) {
    // The library would take a folder for a file list source; only files are archives here.
    if (!FileExists(path)) return nullptr;
    TakeDescriptorZero();
    HANDLE handle = nullptr;
    if (!SFileOpenArchive(NativePath(path).string().c_str(), 0, MPQ_OPEN_READ_ONLY, &handle)) return nullptr;
    return std::unique_ptr<MpqArchive>(new MpqArchive(handle, path, priority));
}

MpqArchive::~MpqArchive() { SFileCloseArchive(handle_); }

bool MpqArchive::HasFile(const std::string& name) const { return SFileHasFile(handle_, InternalName(name).c_str()); }

std::optional<MpqFile> MpqArchive::OpenFile(const std::string& name) const {
    HANDLE file = nullptr;
    if (!OpenArchivedFile(handle_, name, &file)) return std::nullopt;
    return MpqFile(file);
}

std::optional<Bytes> MpqArchive::ReadFile(const std::string& name) const {
    std::optional<MpqFile> file = OpenFile(name);
    if (!file) return std::nullopt;
    return file->ReadAll();
}

std::vector<std::string> MpqArchive::ListedNames() const {
    std::vector<std::string> names;
    SFILE_FIND_DATA found;
    HANDLE find = SFileFindFirstFile(handle_, "*", &found, nullptr);
    if (!find) return names;
    do {
        std::string name = found.cFileName;
        if (name != LISTFILE_NAME && name != ATTRIBUTES_NAME && name != SIGNATURE_NAME) names.push_back(name);
    } while (SFileFindNextFile(find, &found));
    SFileFindClose(find);
    return names;
}

bool IsMpqArchive(const std::string& path) { return MpqArchive::Open(path, PriorityTestOpen) != nullptr; }

// ---- ArchiveSet ----

ArchiveSet::ArchiveSet(std::initializer_list<const MpqArchive*> archives) {
    for (const MpqArchive* archive : archives) Add(archive);
}

void ArchiveSet::Add(const MpqArchive* archive) {
    if (!archive) return;
    // Stable: of two archives with one priority, the one added first is searched first.
    auto at = std::find_if(archives_.begin(), archives_.end(),
                           [archive](const MpqArchive* a) { return a->Priority() < archive->Priority(); });
    archives_.insert(at, archive);
}

const MpqArchive* ArchiveSet::Find(const std::string& name) const {
    for (const MpqArchive* archive : archives_)
        if (archive->HasFile(name)) return archive;
    return nullptr;
}

std::optional<Bytes> ArchiveSet::ReadFile(const std::string& name) const {
    const MpqArchive* archive = Find(name);
    if (!archive) return std::nullopt;
    return archive->ReadFile(name);
}

// ---- MpqWriter ----

MpqWriter::MpqWriter(const std::string& path, MpqWriteMode mode, uint32_t maxFileCount) {
    std::string native = NativePath(path).string();
    if (mode == MpqWriteMode::Create) {
        SFILE_CREATE_MPQ create{};
        create.cbSize = sizeof(create);
        create.dwMpqVersion = MPQ_FORMAT_VERSION_1;
        create.dwStreamFlags = STREAM_PROVIDER_FLAT | BASE_PROVIDER_FILE;
        // The file list is stored uncompressed, so that every MPQ tool of the game's time reads it.
        create.dwFileFlags1 = MPQ_FILE_EXISTS;
        create.dwSectorSize = SectorSize;
        // The library adds an entry for the file list on top; the table of names keeps the size asked
        // for, the file list taking one of its entries.
        create.dwMaxFileCount = maxFileCount > 1 ? maxFileCount - 1 : 1;
        savedDescriptor_ = SaveDescriptorZero();
        if (!SFileCreateArchive2(native.c_str(), &create, &handle_)) {
            std::string reason = LastErrorText();
            RestoreDescriptorZero(std::exchange(savedDescriptor_, -1));
            throw Error("The archive cannot be created. " + reason);
        }
        return;
    }
    TakeDescriptorZero();
    if (!SFileOpenArchive(native.c_str(), 0, 0, &handle_))
        throw Error("The archive cannot be opened for writing. " + LastErrorText());
    // An archive made elsewhere may have room for only a few files; give it the room a new one has.
    // The library cannot enlarge an archive that holds files its file list does not name: such an
    // archive keeps its room, and only an add that finds no room left fails.
    if (SFileGetMaxFileCount(handle_) < maxFileCount) SFileSetMaxFileCount(handle_, maxFileCount);
}

MpqWriter::~MpqWriter() {
    if (handle_) SFileCloseArchive(handle_);
    RestoreDescriptorZero(savedDescriptor_);
}

namespace {

DWORD LibraryFlags(unsigned flags) {
    DWORD result = MPQ_FILE_COMPRESS;
    if (flags & AddReplace) result |= MPQ_FILE_REPLACEEXISTING;
    return result;
}

}  // namespace

void MpqWriter::AddFromMemory(const std::string& name, std::span<const uint8_t> data, unsigned flags) {
    std::string internal = InternalName(name);
    HANDLE file = nullptr;
    auto fail = [&](const std::string& reason) {
        throw Error("The file cannot be added. " + reason);
    };
    if (data.size() > 0xFFFFFFFFu) fail("The file is too large.");
    if (!SFileCreateFile(handle_, internal.c_str(), 0, static_cast<DWORD>(data.size()), LANG_NEUTRAL,
                         LibraryFlags(flags), &file)) {
        // Nothing is written yet: "disk full" here means that the archive's table of names is full.
        DWORD code = GetLastError();
        if (code == ERROR_DISK_FULL)
            fail("The archive has no room for more files (error " + std::to_string(code) + ").");
        fail(MpqErrorText(code));
    }
    bool written = data.empty() || SFileWriteFile(file, data.data(), static_cast<DWORD>(data.size()),
                                                  MPQ_COMPRESSION_PKWARE);
    std::string reason = written ? "" : LastErrorText();
    // Finishing also releases the handle; a failed write leaves no entry behind.
    bool finished = SFileFinishFile(file);
    if (!written) fail(reason);
    if (!finished) fail(LastErrorText());
}

void MpqWriter::AddFromDisk(const std::string& sourcePath, const std::string& name, unsigned flags) {
    Bytes data;
    try {
        data = ReadWholeFile(sourcePath);
    } catch (const Error& e) {
        throw Error(e.what());
    }
    AddFromMemory(name, data, flags);
}

bool MpqWriter::HasFile(const std::string& name) const { return SFileHasFile(handle_, InternalName(name).c_str()); }

bool MpqWriter::Compact() {
    // The library checks what it needs (every name known, every key found) before it moves any
    // data, and writes the compacted archive whole or not at all: a refusal leaves the archive as
    // it was, valid and only larger than it could be.
    return SFileCompactArchive(handle_, nullptr, false);
}

void MpqWriter::Close() {
    HANDLE handle = std::exchange(handle_, nullptr);
    bool closed = SFileCloseArchive(handle);
    std::string reason = closed ? "" : LastErrorText();
    RestoreDescriptorZero(std::exchange(savedDescriptor_, -1));
    if (!closed) throw Error("The archive cannot be written. " + reason);
}

// ---- find-archive-in-file ----

std::optional<uint64_t> FindArchiveInFile(const std::string& path) {
    if (!FileExists(path)) return std::nullopt;
    TakeDescriptorZero();
    HANDLE handle = nullptr;
    if (!SFileOpenArchive(NativePath(path).string().c_str(), 0, MPQ_OPEN_READ_ONLY, &handle)) return std::nullopt;
    ULONGLONG offset = 0;
    ULONGLONG userData = 0;
    bool found = SFileGetFileInfo(handle, SFileMpqHeaderOffset, &offset, sizeof(offset), nullptr);
    // An archive with a user-data block (as later games write) begins at that block.
    if (found && SFileGetFileInfo(handle, SFileMpqUserDataOffset, &userData, sizeof(userData), nullptr) &&
        userData < offset)
        offset = userData;
    SFileCloseArchive(handle);
    if (!found) return std::nullopt;
    return offset;
}

}  // namespace ostrel
