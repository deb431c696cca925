#pragma once
#include <span>
#include <string>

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
// `sourcePath`. An existing archive is opened and a file of the same name replaced; otherwise (also
// for an empty file) a new archive is created. The archive is compacted and closed again.
// Returns false when `name` has no internal name (nothing is added). Throws Error naming the file
// and the archive when it could not be added.
bool AddFileToArchive(const std::string& archivePath, const std::string& name, const Bytes* data,
                      const std::string& sourcePath = "");

// Writing several files into one archive as a whole: they go into a working copy beside it, which
// takes the archive's place only when every file went in. A failure thus leaves the archive (or
// the absence of one) as it was.
class ArchiveExport {
public:
    explicit ArchiveExport(std::string archivePath);
    ~ArchiveExport();
    ArchiveExport(const ArchiveExport&) = delete;
    ArchiveExport& operator=(const ArchiveExport&) = delete;

    // As AddFileToArchive, into the working copy.
    bool Add(const std::string& name, const Bytes& data);
    bool AddDiskFile(const std::string& name, const std::string& sourcePath);
    // The working copy replaces the archive. Throws Error when it cannot.
    void Commit();

private:
    std::string archivePath_;
    std::string workPath_;
    bool committed_ = false;
};

// The message shown when a file could not be exported; it names the file and the archive.
std::string ExportFailedMessage(const std::string& name, const std::string& archivePath, const std::string& reason);

}  // namespace ostrel
