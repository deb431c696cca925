// DAT files on disk: saving, loading into a named table, reloading one entry from the default file.
#include <filesystem>

#include "dat/FileData.h"
#include "dat/Kinds.h"
#include "util/Error.h"
#include "util/Paths.h"

namespace ostrel {

std::string InvalidDatMessage(const std::string& path) {
    return "\"" + path + "\" is not a valid DAT file that Ostrel can recognize.";
}

bool IsInDefaultFolder(const std::string& path, const std::string& programDir) {
    // The folder as it is named on disk, whatever the case of its name.
    return NormalizeSeparators(FolderOf(path)) == NormalizeSeparators(ProgramSubfolder(programDir, "Default"));
}

std::string DefaultDatPath(const std::string& programDir, int kind) {
    return ResolveNoCase(programDir, NormalizeSeparators("Default/" + DatFileName(kind) + ".dat"));
}

void FileData::WriteDatFile(const std::string& path) const { WriteFileSafely(path, Encode()); }

void FileData::LoadChecked(const std::string& path, const std::string& programDir) {
    // A file of another size is refused unread, however large.
    std::error_code sizeError;
    const uintmax_t size = std::filesystem::file_size(NativePath(path), sizeError);
    if (!sizeError && size != fileSize_)
        throw Error(InvalidDatMessage(path) + "\n" + DatSizeNote(FileNameOf(path), size, *this));
    Bytes bytes = ReadWholeFile(path);
    if (bytes.size() != fileSize_)
        throw Error(InvalidDatMessage(path) + "\n" + DatSizeNote(FileNameOf(path), bytes.size(), *this));
    fileName_ = path;
    loaded_ = true;
    fromDefault_ = IsInDefaultFolder(path, programDir);
    Decode(bytes);
    fromArchive_ = false;
}

void FileData::ReloadEntryFromDefault(int e, const std::string& programDir) {
    Bytes bytes = ReadWholeFile(DefaultDatPath(programDir, kind_));
    for (int v = 0; v < varcount_; ++v)
        SetValue(e, v, HasValue(e, v) ? static_cast<int32_t>(ReadValueAt(bytes, e, v)) : 0);
}

}  // namespace ostrel
