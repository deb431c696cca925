// The MPQ archives on StormLib, which is called only here, through archives/StormLibrary.h.
#include "archives/Mpq.h"
#include "archives/MpqErrors.h"
#include "archives/ReaderProcess.h"

#include "archives/StormLibrary.h"
#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <tuple>
#include <unordered_set>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <utility>

#include "util/Error.h"
#include "util/Paths.h"

namespace ostrel {

namespace {

// What the game's own archives use: 4096-byte sectors.
constexpr DWORD SectorSize = 0x1000;

std::string LastErrorText() { return MpqErrorText(RequireStorm().GetLastError()); }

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

// Archives are read as the game reads them: the format's first version, whatever a later header
// field says. The file list and attributes are not loaded on opening: they are files like any
// other, and read through the same checks when they are needed.
constexpr DWORD ReadOnlyOpenFlags =
    MPQ_OPEN_READ_ONLY | MPQ_OPEN_NO_LISTFILE | MPQ_OPEN_NO_ATTRIBUTES | MPQ_OPEN_FORCE_MPQ_V1;

// Opens a checked archive file for reading; nullptr and the reason when it is damaged.
HANDLE OpenCheckedArchive(const std::string& path, MpqHeaderFacts& facts, std::string* damaged,
                          const SearchProgress& progress) {
    if (!FileExists(path)) return nullptr;
    ArchiveCheck check = CheckArchiveFile(path, progress);
    if (check.Outcome != ArchiveCheck::Sound) {
        if (damaged && check.Outcome == ArchiveCheck::Damaged) *damaged = check.Reason;
        return nullptr;
    }
    // Only a sound archive needs the library: without it, the reason takes the library's problem.
    std::string problem;
    const StormFunctions* storm = Storm(&problem);
    if (!storm) {
        if (damaged) *damaged = problem;
        return nullptr;
    }
    TakeDescriptorZero();
    HANDLE handle = nullptr;
    if (!storm->SFileOpenArchive(NativePath(path).string().c_str(), 0, ReadOnlyOpenFlags, &handle)) {
        if (damaged) *damaged = "its tables cannot be read.";
        return nullptr;
    }
    // The checks hold only for the header the library took.
    const auto* archive = static_cast<const TMPQArchive*>(handle);
    if (archive->MpqPos != check.Facts.HeaderOffset || archive->dwSectorSize != check.Facts.SectorSize) {
        storm->SFileCloseArchive(handle);
        if (damaged) *damaged = "its header cannot be told apart from other data.";
        return nullptr;
    }
    facts = check.Facts;
    return handle;
}

// Files are opened in the neutral language, the one the game's files have.
bool OpenArchivedFile(HANDLE archive, const std::string& name, HANDLE* file) {
    return RequireStorm().SFileOpenFileEx(archive, InternalName(name).c_str(), SFILE_OPEN_FROM_MPQ, file);
}

}  // namespace

std::string InternalName(std::string name) {
    std::replace(name.begin(), name.end(), '/', '\\');
    return name;
}

// ---- MpqFile ----

MpqFile::MpqFile(MpqFile&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), archive_(std::exchange(other.archive_, nullptr)) {}

MpqFile& MpqFile::operator=(MpqFile&& other) noexcept {
    if (this != &other) {
        if (handle_) RequireStorm().SFileCloseFile(handle_);
        handle_ = std::exchange(other.handle_, nullptr);
        archive_ = std::exchange(other.archive_, nullptr);
    }
    return *this;
}

MpqFile::~MpqFile() {
    if (handle_) RequireStorm().SFileCloseFile(handle_);
}

uint32_t MpqFile::Size() const {
    DWORD size = RequireStorm().SFileGetFileSize(handle_, nullptr);
    return size == SFILE_INVALID_SIZE ? 0 : size;
}

namespace {
bool unpackHere = false;
}  // namespace

void SetUnpackInThisProcess(bool here) { unpackHere = here; }

std::optional<std::string> MpqFile::Problem(uint32_t maxSize) const {
    const auto* file = static_cast<const TMPQFile*>(handle_);
    if (!file || !file->pFileEntry || !archive_) return "it cannot be opened.";
    const TFileEntry& entry = *file->pFileEntry;
    ArchivedFileFacts facts{file->RawFilePos, entry.dwCmpSize, entry.dwFileSize, entry.dwFlags, file->dwFileKey};
    std::ifstream in(NativePath(archive_->Path()), std::ios::binary);
    if (!in) return "the archive cannot be read.";
    if (auto problem = CheckArchivedFile(facts, archive_->Facts(), maxSize, ReaderOf(in))) return problem;
    DWORD size = RequireStorm().SFileGetFileSize(handle_, nullptr);
    if (size == SFILE_INVALID_SIZE || size != facts.FileSize) return "its size cannot be told.";
    return std::nullopt;
}

std::optional<Bytes> MpqFile::Unpack(std::string* whyNot) const {
    const StormFunctions& storm = RequireStorm();
    Bytes bytes(storm.SFileGetFileSize(handle_, nullptr));
    if (bytes.empty()) return bytes;
    DWORD read = 0;
    if (storm.SFileSetFilePointer(handle_, 0, nullptr, FILE_BEGIN) == SFILE_INVALID_POS ||
        !storm.SFileReadFile(handle_, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
        read != bytes.size()) {
        if (whyNot) *whyNot = "its data cannot be unpacked.";
        return std::nullopt;
    }
    return bytes;
}

std::optional<Bytes> MpqFile::ReadAll(uint32_t maxSize, std::string* whyNot) const {
    if (auto problem = Problem(maxSize)) {
        if (whyNot) *whyNot = *problem;
        return std::nullopt;
    }
    if (unpackHere) return Unpack(whyNot);
    ReadOutcome outcome = std::move(archive_->Reader().Read(archive_->Path(), {name_}, maxSize).front());
    if (!outcome.Data && whyNot) *whyNot = outcome.WhyNot;
    return std::move(outcome.Data);
}

// ---- MpqArchive ----

std::unique_ptr<MpqArchive> MpqArchive::Open(const std::string& path, int priority, std::string* damaged,
                                             const SearchProgress& progress) {
    // An export that was killed is rolled back before anyone reads the archive. The archive reader
    // leaves that to the program that asks it to read.
    if (!unpackHere) RestoreIfUnfinished(FollowLinks(path));
    MpqHeaderFacts facts;
    HANDLE handle = OpenCheckedArchive(path, facts, damaged, progress);
    if (!handle) return nullptr;
    return std::unique_ptr<MpqArchive>(new MpqArchive(handle, path, priority, facts));
}

MpqArchive::~MpqArchive() { RequireStorm().SFileCloseArchive(handle_); }

ReaderSession& MpqArchive::Reader() const {
    if (!reader_) reader_ = std::make_shared<ReaderSession>();
    return *reader_;
}

uint64_t MpqArchive::NextSerial() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

bool MpqArchive::HasFile(const std::string& name) const {
    return RequireStorm().SFileHasFile(handle_, InternalName(name).c_str());
}

std::optional<MpqFile> MpqArchive::OpenFile(const std::string& name) const {
    HANDLE file = nullptr;
    if (!OpenArchivedFile(handle_, name, &file)) return std::nullopt;
    return MpqFile(file, this, name);
}

std::optional<Bytes> MpqArchive::ReadFile(const std::string& name, uint32_t maxSize, std::string* whyNot) const {
    std::vector<std::string> why;
    std::vector<std::optional<Bytes>> data = ReadFiles({name}, maxSize, why);
    if (!data.front() && whyNot) *whyNot = why.front();
    return std::move(data.front());
}

std::vector<std::string> MpqArchive::FileListNames() const {
    // The file list is a text of names separated by line breaks or semicolons.
    std::vector<std::string> names;
    std::optional<Bytes> list = ReadFile(LISTFILE_NAME);
    if (!list) return names;
    std::unordered_set<std::string> seen;
    std::string name;
    auto take = [&] {
        if (!name.empty() && seen.insert(name).second) names.push_back(name);
        name.clear();
    };
    for (uint8_t c : *list) {
        if (c == '\r' || c == '\n' || c == ';' || c == 0) take();
        else name += static_cast<char>(c);
    }
    take();
    return names;
}

std::vector<std::string> MpqArchive::ListedNames() const {
    std::vector<std::string> names;
    for (const std::string& name : FileListNames())
        if (name != LISTFILE_NAME && name != ATTRIBUTES_NAME && name != SIGNATURE_NAME && HasFile(name))
            names.push_back(name);
    return names;
}

std::vector<std::optional<Bytes>> MpqArchive::ReadFiles(const std::vector<std::string>& names, uint32_t maxSize,
                                                          std::vector<std::string>& whyNot) const {
    std::vector<std::optional<Bytes>> data(names.size());
    whyNot.assign(names.size(), "");
    // The checks here; what passes them is unpacked by one reader.
    std::vector<std::string> unpack;
    std::vector<size_t> at;
    for (size_t i = 0; i < names.size(); ++i) {
        std::optional<MpqFile> file = OpenFile(names[i]);
        std::optional<std::string> problem =
            file ? file->Problem(maxSize) : std::optional<std::string>("it is not in the archive.");
        if (problem) {
            whyNot[i] = *problem;
        } else if (unpackHere) {
            data[i] = file->Unpack(&whyNot[i]);
        } else {
            unpack.push_back(names[i]);
            at.push_back(i);
        }
    }
    if (unpack.empty()) return data;
    std::vector<ReadOutcome> outcomes = Reader().Read(path_, unpack, maxSize);
    for (size_t j = 0; j < at.size(); ++j) {
        data[at[j]] = std::move(outcomes[j].Data);
        whyNot[at[j]] = std::move(outcomes[j].WhyNot);
    }
    return data;
}

namespace {

// Calls `visit` with each entry of the hash table that leads to a file the archive holds.
template <typename Visit>
void ForEachFile(const TMPQArchive* archive, Visit visit) {
    const DWORD hashCount = archive->pHeader ? archive->pHeader->dwHashTableSize : 0;
    for (DWORD i = 0; archive->pHashTable && i < hashCount; ++i) {
        const TMPQHash& hash = archive->pHashTable[i];
        if (hash.dwBlockIndex >= archive->dwFileTableSize) continue;
        const TFileEntry& file = archive->pFileTable[hash.dwBlockIndex];
        if (file.dwFlags & MPQ_FILE_EXISTS) visit(hash, file);
    }
}

}  // namespace

std::vector<MpqArchive::Entry> MpqArchive::EveryFile() const {
    const auto* archive = static_cast<const TMPQArchive*>(handle_);
    // Named files are opened by their names (an encrypted file's key comes from its name), the
    // others by their position in the block table.
    std::vector<std::string> names(archive->dwFileTableSize);
    // The archive's own files are not in its file list, and tools of every kind encrypt them.
    std::vector<std::string> known = FileListNames();
    known.insert(known.end(), {LISTFILE_NAME, ATTRIBUTES_NAME, SIGNATURE_NAME});
    for (const std::string& name : known) {
        HANDLE file = nullptr;
        if (!OpenArchivedFile(handle_, name, &file)) continue;
        DWORD index = 0;
        const StormFunctions& storm = RequireStorm();
        if (storm.SFileGetFileInfo(file, SFileInfoFileIndex, &index, sizeof(index), nullptr) && index < names.size())
            names[index] = name;
        storm.SFileCloseFile(file);
    }
    std::vector<Entry> entries;
    ForEachFile(archive, [&](const TMPQHash& hash, const TFileEntry&) {
        Entry entry;
        entry.NameA = hash.dwName1;
        entry.NameB = hash.dwName2;
        entry.Language = hash.lcLocale;
        entry.Name = names[hash.dwBlockIndex];
        char pseudo[32];
        std::snprintf(pseudo, sizeof(pseudo), "File%08u.xxx", static_cast<unsigned>(hash.dwBlockIndex));
        entry.OpenName = entry.Name.empty() ? std::string(pseudo) : entry.Name;
        entries.push_back(std::move(entry));
    });
    return entries;
}

std::vector<MpqArchive::Entry> MpqArchive::ReadEveryFile(bool withData) const {
    if (!unpackHere) return Reader().ReadEveryFile(path_, withData);
    std::vector<Entry> entries = EveryFile();
    for (Entry& entry : entries) {
        std::vector<std::string> whyNot;
        entry.Data = std::move(ReadFiles({entry.OpenName}, MpqFile::DefaultMaxFileSize, whyNot).front());
        entry.WhyNot = whyNot.front() == "it is not in the archive." ? "it cannot be opened." : whyNot.front();
        if (entry.Data && !withData) entry.Data->clear();
    }
    return entries;
}

const std::map<MpqArchive::Identity, ArchivedFileFacts>& MpqArchive::StoredFiles() const {
    // The archive is only read: its tables stay as they were opened, and one pass indexes them.
    if (!stored_) {
        stored_.emplace();
        const auto* archive = static_cast<const TMPQArchive*>(handle_);
        ForEachFile(archive, [&](const TMPQHash& hash, const TFileEntry& file) {
            // The first of two entries with one identity is the one a lookup finds.
            stored_->try_emplace(std::tuple(hash.dwName1, hash.dwName2, hash.lcLocale),
                                 ArchivedFileFacts{archive->MpqPos + file.ByteOffset, file.dwCmpSize, file.dwFileSize,
                                                   file.dwFlags, 0});
        });
    }
    return *stored_;
}

std::optional<ArchivedFileFacts> MpqArchive::StoredFacts(const Entry& entry) const {
    const auto& stored = StoredFiles();
    auto found = stored.find(std::tuple(entry.NameA, entry.NameB, entry.Language));
    return found == stored.end() ? std::nullopt : std::optional(found->second);
}

std::optional<MpqArchive::Entry> MpqArchive::EntryOf(const std::string& name) const {
    HANDLE file = nullptr;
    if (!OpenArchivedFile(handle_, name, &file)) return std::nullopt;
    const auto* opened = static_cast<const TMPQFile*>(file);
    std::optional<Entry> entry;
    if (opened->pHashEntry) {
        entry = Entry{};
        entry->NameA = opened->pHashEntry->dwName1;
        entry->NameB = opened->pHashEntry->dwName2;
        entry->Language = opened->pHashEntry->lcLocale;
        entry->Name = name;
    }
    RequireStorm().SFileCloseFile(file);
    return entry;
}

bool IsMpqArchive(const std::string& path, std::string* damaged, const SearchProgress& progress) {
    return MpqArchive::Open(path, PriorityTestOpen, damaged, progress) != nullptr;
}

std::string DamagedArchiveMessage(const std::string& path, const std::string& reason) {
    // Without the library no archive opens, damaged or not.
    if (reason.starts_with(StormProblemStart)) return path + " cannot be opened. " + reason;
    return path + " is damaged: " + reason;
}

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
    const StormFunctions* storm = &RequireStorm();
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
        if (!storm->SFileCreateArchive2(native.c_str(), &create, &handle_)) {
            std::string reason = LastErrorText();
            RestoreDescriptorZero(std::exchange(savedDescriptor_, -1));
            throw Error("The archive cannot be created. " + reason);
        }
        return;
    }
    TakeDescriptorZero();
    if (!storm->SFileOpenArchive(native.c_str(), 0, 0, &handle_))
        throw Error("The archive cannot be opened for writing. " + LastErrorText());
    // An archive made elsewhere may have room for only a few files; give it the room a new one has.
    // The library cannot enlarge an archive that holds files its file list does not name: such an
    // archive keeps its room, and only an add that finds no room left fails.
    if (storm->SFileGetMaxFileCount(handle_) < maxFileCount) storm->SFileSetMaxFileCount(handle_, maxFileCount);
}

MpqWriter::~MpqWriter() {
    if (handle_) RequireStorm().SFileCloseArchive(handle_);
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
    const StormFunctions& storm = RequireStorm();
    std::string internal = InternalName(name);
    HANDLE file = nullptr;
    auto fail = [&](const std::string& reason) {
        throw Error("The file cannot be added. " + reason);
    };
    if (data.size() > 0xFFFFFFFFu) fail("The file is too large.");
    // The library stops the process when an add finds an entry of the name without a name of its
    // own, as in an archive whose file list leaves the file out; opening it by name names it.
    if (flags & AddReplace) {
        HANDLE existing = nullptr;
        if (OpenArchivedFile(handle_, internal, &existing)) storm.SFileCloseFile(existing);
        // An entry that cannot be opened (a damaged table: flags of a deleted file, or ones the
        // library does not know) stays without a name, and the add would stop the process.
        DWORD hashIndex = 0;
        TFileEntry* entry =
            storm.GetFileEntryExact(static_cast<TMPQArchive*>(handle_), internal.c_str(), LANG_NEUTRAL, &hashIndex);
        if (entry && entry->szFileName == nullptr)
            fail("The archive is damaged: its entry for " + internal + " cannot be opened.");
    }
    if (!storm.SFileCreateFile(handle_, internal.c_str(), 0, static_cast<DWORD>(data.size()), LANG_NEUTRAL,
                               LibraryFlags(flags), &file)) {
        // Nothing is written yet: "disk full" here means that the archive's table of names is full.
        DWORD code = storm.GetLastError();
        if (code == ERROR_DISK_FULL)
            fail("The archive has no room for more files (error " + std::to_string(code) + ").");
        fail(MpqErrorText(code));
    }
    bool written = data.empty() || storm.SFileWriteFile(file, data.data(), static_cast<DWORD>(data.size()),
                                                        MPQ_COMPRESSION_PKWARE);
    std::string reason = written ? "" : LastErrorText();
    // Finishing also releases the handle; a failed write leaves no entry behind.
    bool finished = storm.SFileFinishFile(file);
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

bool MpqWriter::HasFile(const std::string& name) const {
    return RequireStorm().SFileHasFile(handle_, InternalName(name).c_str());
}

bool MpqWriter::Compact() {
    // The library checks what it needs (every name known, every key found) before it moves any
    // data, and writes the compacted archive whole or not at all: a refusal leaves the archive as
    // it was, valid and only larger than it could be.
    return RequireStorm().SFileCompactArchive(handle_, nullptr, false);
}

namespace {

struct DataSpan {
    uint64_t End = 0;   // from the header on
    uint64_t Held = 0;  // by files
};

DataSpan DataSpanOf(const TMPQArchive* archive) {
    DataSpan span;
    span.End = archive->pHeader ? archive->pHeader->dwHeaderSize : 0;
    for (DWORD i = 0; i < archive->dwFileTableSize; ++i) {
        const TFileEntry& file = archive->pFileTable[i];
        if (!(file.dwFlags & MPQ_FILE_EXISTS)) continue;
        span.End = std::max<uint64_t>(span.End, file.ByteOffset + file.dwCmpSize);
        span.Held += file.dwCmpSize;
    }
    return span;
}

uint64_t UnusedBytesOf(const TMPQArchive* archive) {
    DataSpan span = DataSpanOf(archive);
    const uint64_t header = archive->pHeader ? archive->pHeader->dwHeaderSize : 0;
    // Files that overlap (a damaged table) hold more than there is: then nothing counts as unused.
    return span.End > header + span.Held ? span.End - header - span.Held : 0;
}

}  // namespace

uint64_t MpqWriter::UnusedBytes() const { return UnusedBytesOf(static_cast<const TMPQArchive*>(handle_)); }

uint64_t MpqArchive::UnusedBytes() const { return UnusedBytesOf(static_cast<const TMPQArchive*>(handle_)); }

MpqArchive::WriteSpans MpqArchive::SpansChangedByWriting(const std::vector<std::string>& names) const {
    const auto* archive = static_cast<const TMPQArchive*>(handle_);
    const TMPQHeader* header = archive->pHeader;
    const uint64_t base = archive->MpqPos;
    // The longest header of any version: the one in the file may be longer than the one the game
    // reads, which the writing puts in its place.
    constexpr uint64_t LongestHeader = 0xD0;
    WriteSpans spans;
    spans.HeaderEnd = base + LongestHeader;
    spans.Changed.push_back({base, LongestHeader});
    if (archive->pUserData) spans.Changed.push_back({archive->UserDataPos, 512});
    std::vector<ByteRange> inside;
    inside.push_back({base + header->dwHashTablePos, uint64_t{header->dwHashTableSize} * sizeof(TMPQHash)});
    inside.push_back({base + header->dwBlockTablePos, uint64_t{header->dwBlockTableSize} * sizeof(TMPQBlock)});
    // A replaced file's data, which the library may write over when it is the last; the library
    // drops the file list and attributes before it writes, and rewrites them after the new files.
    std::vector<std::string> rewritten = names;
    rewritten.insert(rewritten.end(), {LISTFILE_NAME, ATTRIBUTES_NAME});
    std::unordered_set<const TFileEntry*> dropped;
    const StormFunctions& storm = RequireStorm();
    for (const std::string& name : rewritten) {
        HANDLE file = nullptr;
        if (!OpenArchivedFile(handle_, name, &file)) continue;
        if (const TFileEntry* entry = static_cast<const TMPQFile*>(file)->pFileEntry) {
            inside.push_back({base + entry->ByteOffset, entry->dwCmpSize});
            dropped.insert(entry);
        }
        storm.SFileCloseFile(file);
    }
    // The library's free space: the end of the last file with data that it keeps, as it finds it
    // (whatever follows, such as the checksums of later format versions, it writes over).
    uint64_t end = header->dwHeaderSize;
    for (DWORD i = 0; i < archive->dwFileTableSize; ++i) {
        const TFileEntry& file = archive->pFileTable[i];
        if ((file.dwFlags & MPQ_FILE_EXISTS) && file.dwCmpSize != 0 && !dropped.count(&file))
            end = std::min<uint64_t>(std::max<uint64_t>(end, file.ByteOffset + file.dwCmpSize), UINT64_MAX - base);
    }
    inside.push_back({base + end, UINT64_MAX - base - end});
    spans.FirstChanged = UINT64_MAX;
    for (const ByteRange& range : inside) spans.FirstChanged = std::min(spans.FirstChanged, range.At);
    spans.Changed.insert(spans.Changed.end(), inside.begin(), inside.end());
    return spans;
}

uint64_t MpqWriter::DataBytes() const { return DataSpanOf(static_cast<const TMPQArchive*>(handle_)).End; }

void MpqWriter::Close() {
    HANDLE handle = std::exchange(handle_, nullptr);
    bool closed = RequireStorm().SFileCloseArchive(handle);
    std::string reason = closed ? "" : LastErrorText();
    RestoreDescriptorZero(std::exchange(savedDescriptor_, -1));
    if (!closed) throw Error("The archive cannot be written. " + reason);
}

// ---- find-archive-in-file ----

std::optional<uint64_t> FindArchiveInFile(const std::string& path) {
    MpqHeaderFacts facts;
    HANDLE handle = OpenCheckedArchive(path, facts, nullptr, {});
    if (!handle) return std::nullopt;
    RequireStorm().SFileCloseArchive(handle);
    return facts.HeaderOffset;
}

}  // namespace ostrel
