#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "archives/ArchiveJournal.h"
#include "archives/MpqCheck.h"
#include "util/FileIo.h"

namespace ostrel {

// MPQ archives, the containers the game and its mods keep their files in. This is the only place
// that talks to the MPQ library; everything else sees these classes.
//
// Internal names are backslash paths ("rez\stat_txt.tbl"); they are matched without regard to
// letter case, and a "/" is taken for a "\".

// Priorities of the archives that stay open. When several hold a name, the highest wins.
enum ArchivePriority : int {
    PriorityTestOpen = 0,
    PriorityStarDat = 1,
    PriorityBrooDat = 2,
    PriorityPatchRt = 3,
    PriorityGrpArchive = 100,
    PriorityImport = 1000,
};

class MpqArchive;

// One file inside an archive, open for reading; closed with the object.
class MpqFile {
public:
    MpqFile(MpqFile&& other) noexcept;
    MpqFile& operator=(MpqFile&& other) noexcept;
    MpqFile(const MpqFile&) = delete;
    MpqFile& operator=(const MpqFile&) = delete;
    ~MpqFile();

    // The size the archive's table claims; 0 when it gives none.
    uint32_t Size() const;
    // The whole file; nullopt when it cannot be read, and then `whyNot` (when given) says why.
    // The file's table entry and sector table are checked before the library reads by them, and a
    // claimed size above `maxSize` is refused before anything is allocated.
    std::optional<Bytes> ReadAll(uint32_t maxSize = DefaultMaxFileSize, std::string* whyNot = nullptr) const;

    // What a file of an archive may be at most unless its reader says otherwise: far above any of
    // the game's files, far below what the claim of a damaged table may cost.
    static constexpr uint32_t DefaultMaxFileSize = 64u << 20;

private:
    friend class MpqArchive;
    MpqFile(void* handle, const MpqArchive* archive, std::string name)
        : handle_(handle), archive_(archive), name_(std::move(name)) {}
    // Why the file's table entry or sector table cannot be followed; nullopt when they can.
    std::optional<std::string> Problem(uint32_t maxSize) const;
    // The library's read in this process, after the checks.
    std::optional<Bytes> Unpack(std::string* whyNot) const;
    void* handle_ = nullptr;
    const MpqArchive* archive_ = nullptr;
    std::string name_;  // as opened
};

// File data is unpacked in the archive reader (archives/ReaderProcess.h), unless this is the
// reader itself, which unpacks in its own process.
void SetUnpackInThisProcess(bool here);

class ReaderSession;

// An archive open for reading; closed with the object.
class MpqArchive {
public:
    // Opens the archive at `path` (also one that follows other data, as in a self-executing
    // patch). Returns nullptr when the file is missing, unreadable, no archive or a damaged one;
    // for a damaged one `damaged` (when given) gets the reason ("its hash table lies outside the
    // file."). The header and tables are checked before the library reads the archive; the search
    // for the header through a long file reports to `progress`, which may give it up (nullptr then).
    static std::unique_ptr<MpqArchive> Open(const std::string& path, int priority, std::string* damaged = nullptr,
                                            const SearchProgress& progress = {});
    ~MpqArchive();
    MpqArchive(const MpqArchive&) = delete;
    MpqArchive& operator=(const MpqArchive&) = delete;

    // The path the archive was opened from, as given.
    const std::string& Path() const { return path_; }
    int Priority() const { return priority_; }
    // Different for every archive opened in a run, also for one opened again from the same path,
    // so that what was read from an archive is never taken for what another one holds.
    uint64_t Serial() const { return serial_; }

    bool HasFile(const std::string& name) const;
    std::optional<MpqFile> OpenFile(const std::string& name) const;
    // Opens, sizes, reads and closes; nullopt when the file is absent or cannot be read (see
    // MpqFile::ReadAll for `maxSize` and `whyNot`).
    std::optional<Bytes> ReadFile(const std::string& name, uint32_t maxSize = MpqFile::DefaultMaxFileSize,
                                  std::string* whyNot = nullptr) const;
    // The names the archive's file list holds, as stored, whether the archive has them or not.
    std::vector<std::string> FileListNames() const;
    // Of those, the names the archive has.
    std::vector<std::string> ListedNames() const;

    const MpqHeaderFacts& Facts() const { return facts_; }

    // One file of the archive as its hash table lists it, named by the file list or not.
    struct Entry {
        uint32_t NameA = 0, NameB = 0;  // the name's two hashes, which identify the file
        uint16_t Language = 0;
        std::string Name;                // from the file list; "" when the list does not name it
        std::optional<Bytes> Data;       // nullopt when it cannot be read
        std::string WhyNot;              // then why
        std::string OpenName;            // Name, or the library's name for an unnamed file
    };
    // Every file of the archive, each read through the same checks as ReadFile. Without
    // `withData`, Data only says whether the file could be read (empty bytes when it could).
    std::vector<Entry> ReadEveryFile(bool withData = true) const;
    // Every file of the archive without reading it (Data stays empty). The archive's file list is
    // read for the names.
    std::vector<Entry> EveryFile() const;
    // How the archive stores the file with the identity of `entry` (NameA, NameB, Language); its
    // RawPosition counts from the start of the file. nullopt when the archive has no such file.
    std::optional<ArchivedFileFacts> StoredFacts(const Entry& entry) const;
    // Several files at once, each as ReadFile reads it: the data, or nullopt and in `whyNot` why.
    std::vector<std::optional<Bytes>> ReadFiles(const std::vector<std::string>& names, uint32_t maxSize,
                                                std::vector<std::string>& whyNot) const;
    // The identity (NameA, NameB, Language; Data stays empty) of the file the name leads to.
    std::optional<Entry> EntryOf(const std::string& name) const;

    // How every file of the archive is stored, by its identity (NameA, NameB, Language).
    using Identity = std::tuple<uint32_t, uint32_t, uint16_t>;
    const std::map<Identity, ArchivedFileFacts>& StoredFiles() const;

    // What writing files into the archive in place may change: the MPQ library writes the data of
    // new files from the end of the last file's data on, then its tables after them, and the header;
    // it rewrites the file list and attributes as new files. The bytes between the header and the
    // first stretch it may change stay as they are.
    struct WriteSpans {
        std::vector<ByteRange> Changed;  // header, tables, the data of `names` and of the archive's own
                                         // lists, and the end of its file data to the end of the file
        uint64_t HeaderEnd = 0;          // from the start of the file
        uint64_t FirstChanged = 0;       // the first byte after the header that may change
    };
    WriteSpans SpansChangedByWriting(const std::vector<std::string>& names) const;
    // The bytes between the header and the end of the last file that no file holds (MpqWriter::UnusedBytes).
    uint64_t UnusedBytes() const;

    // The archive reader that unpacks this archive's files: one kept for the archive's life, started
    // at its first read, unless another one is given to share.
    ReaderSession& Reader() const;
    void ShareReader(std::shared_ptr<ReaderSession> reader) { reader_ = std::move(reader); }

private:
    MpqArchive(void* handle, std::string path, int priority, MpqHeaderFacts facts)
        : handle_(handle), path_(std::move(path)), priority_(priority), facts_(facts) {}
    void* handle_;
    std::string path_;
    int priority_;
    MpqHeaderFacts facts_;
    uint64_t serial_ = NextSerial();
    static uint64_t NextSerial();
    mutable std::shared_ptr<ReaderSession> reader_;
    mutable std::optional<std::map<Identity, ArchivedFileFacts>> stored_;
};
using MpqArchivePtr = std::unique_ptr<MpqArchive>;

// Whether the file at `path` opens as an archive (the test open, closed at once). A damaged archive
// does not; `damaged` (when given) then gets the reason, and stays empty for a file that is no
// archive at all. `progress` as for MpqArchive::Open.
bool IsMpqArchive(const std::string& path, std::string* damaged = nullptr, const SearchProgress& progress = {});

// "{path} is damaged: {reason}"
std::string DamagedArchiveMessage(const std::string& path, const std::string& reason);

// The open archives searched together: a name is taken from the archive of highest priority that
// holds it (the equal of asking the library with archive handle 0). Holds no archive itself.
class ArchiveSet {
public:
    ArchiveSet() = default;
    ArchiveSet(std::initializer_list<const MpqArchive*> archives);
    // Null is ignored, so optional archives can be passed as they are.
    void Add(const MpqArchive* archive);

    const MpqArchive* Find(const std::string& name) const;
    std::optional<Bytes> ReadFile(const std::string& name) const;
    // Highest priority first.
    const std::vector<const MpqArchive*>& Archives() const { return archives_; }

private:
    std::vector<const MpqArchive*> archives_;
};

// How an archive is opened for writing.
enum class MpqWriteMode {
    OpenExisting,  // keep the archive and its file list
    Create,        // a new archive with a file list, in the form the game reads
};

// Add flags: every file is stored compressed; Replace lets it take the place of a file of the same
// name (otherwise such an add fails).
enum MpqAddFlag : unsigned {
    AddCompressed = 0x200,
    AddReplace = 0x001,
};

// An archive open for writing. Every failure throws Error saying what failed and why (the caller
// names the archive); the destructor closes an archive still open, discarding errors.
//
// New archives are what the game reads: MPQ format version 1 with a file list, files compressed
// with PKWARE implode.
class MpqWriter {
public:
    // Entries of a new archive's table of names, its file list included; an existing archive with
    // fewer is enlarged to this where the library can.
    static constexpr uint32_t DefaultMaxFileCount = 1024;

    MpqWriter(const std::string& path, MpqWriteMode mode, uint32_t maxFileCount = DefaultMaxFileCount);
    ~MpqWriter();
    MpqWriter(const MpqWriter&) = delete;
    MpqWriter& operator=(const MpqWriter&) = delete;

    void AddFromMemory(const std::string& name, std::span<const uint8_t> data, unsigned flags);
    void AddFromDisk(const std::string& sourcePath, const std::string& name, unsigned flags);
    bool HasFile(const std::string& name) const;
    // Drops the space of replaced files. Returns false when the library refuses (an archive holding
    // files that its file list does not name cannot be compacted); the archive is then unchanged.
    bool Compact();
    // The bytes between the header and the end of the last file that no file holds: the space of
    // files replaced or removed, which only a compaction gives back.
    uint64_t UnusedBytes() const;
    // The bytes of the archive's file data, its header to the end of its last file.
    uint64_t DataBytes() const;
    // Writes the tables and the file list to disk and closes the archive.
    void Close();

private:
    void* handle_ = nullptr;
    int savedDescriptor_ = -1;
};

// The byte offset in the file at `path` where archive data begins (an MPQ header on a 512-byte
// boundary); nullopt when the file holds none or cannot be read.
std::optional<uint64_t> FindArchiveInFile(const std::string& path);

// "\" for "/" in an internal name.
std::string InternalName(std::string name);

}  // namespace ostrel
