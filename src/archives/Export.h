#pragma once
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "archives/Mpq.h"
#include "archives/ReaderProcess.h"
#include "strings/StringList.h"
#include "util/FileIo.h"

namespace ostrel {

// The names of the export box's lists, in order: the eleven DAT files, the five string tables,
// then "cmdicons.grp".
const Lines& ExportFileNames();

// What a file chosen as export target is: none yet, an empty file (taken for a new archive), an
// archive, or something else that must not be overwritten.
enum class ExportTarget { Missing, Empty, Archive, Unsupported };
ExportTarget ClassifyExportTarget(const std::string& path);

// Adds one file to the archive at `archivePath` under the internal name of `name` (see
// ExportInternalName): the bytes `data` when given, otherwise a copy of the disk file
// `sourcePath`. An existing archive keeps its files and a file of the same name is replaced;
// otherwise (also for an empty file) a new archive is created. One ArchiveExport of one file.
// Returns false when `name` has no internal name (nothing is added). Throws Error naming the file
// and the archive when it could not be added; the archive is then as it was.
bool AddFileToArchive(const std::string& archivePath, const std::string& name, const Bytes* data,
                      const std::string& sourcePath = "");

// Writing several files into one archive in one pass: a working copy beside the archive is opened
// once at the first file, takes every file, is compacted at most once (only when the space left by
// replaced files has grown to a CompactionShare-th of the archive's data, and the library can),
// closed once, and then takes the archive's place. A failure thus
// leaves the archive (or the absence of one) byte for byte as it was, and the working copy is
// removed (one left by an export that was killed goes at the next export to that archive).
//
// Nothing is lost on the way: an existing archive holding a file that cannot be read is refused
// before anything is written, and the working copy replaces it only when every file it held
// (other than those replaced) and every file added read back as they were.
class ArchiveExport {
public:
    // An archive is compacted once this many times its unused space reaches its data's size.
    static constexpr uint64_t CompactionShare = 8;

    explicit ArchiveExport(std::string archivePath);
    ~ArchiveExport();
    ArchiveExport(const ArchiveExport&) = delete;
    ArchiveExport& operator=(const ArchiveExport&) = delete;

    // Adds the bytes, or a copy of a disk file, under the internal name of `name`. Returns false
    // when `name` has none (nothing is added); throws Error naming the file and the archive.
    bool Add(const std::string& name, const Bytes& data);
    bool AddDiskFile(const std::string& name, const std::string& sourcePath);
    // Closes the working copy, which then replaces the archive. Throws Error when it cannot; the
    // archive is then as it was. Nothing happens when nothing was added.
    void Commit();

private:
    bool AddTo(const std::string& name, const std::function<void(MpqWriter&, const std::string&, unsigned)>& add);
    MpqWriter& OpenWorkingCopy();
    // Waits for the reading of every file the archive held; throws Error when one cannot be read.
    void TakeEveryFileBefore();
    // Each throws Error saying what would be lost or changed: the files added must read back as
    // they were given, every other file the archive held as it was.
    void CheckAddedFiles() const;
    void CheckFilesCarriedOver() const;
    std::string CompactionPath() const;

    std::string archivePath_;
    std::string workPath_;
    bool existing_ = false;
    std::unique_ptr<MpqWriter> writer_;
    bool committed_ = false;
    // One archive reader reads every file of the archive while the export copies it, then the
    // files added back out of the working copy.
    std::shared_ptr<ReaderSession> reader_ = std::make_shared<ReaderSession>();
    std::future<std::vector<MpqArchive::Entry>> everyFileBefore_;  // read while the export copies
    std::map<std::string, Bytes> added_;      // by internal name
};

// The message shown when a file could not be exported; it names the file and the archive.
std::string ExportFailedMessage(const std::string& name, const std::string& archivePath, const std::string& reason);

}  // namespace ostrel
