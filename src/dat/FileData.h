#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "util/FileIo.h"
#include "util/Lines.h"

namespace ostrel {

// One DAT table: its format (read from a format file), every value of every entry, and the copy
// buffers of the editor's copy and paste commands.
//
// Copies are shallow: a copy shares the values, the format arrays and the copy buffers of its
// source, so a value changed through either is seen through both. The compare tool relies on this
// to work on the editor's current values.
// A value as every listing of the tables writes it: the number its bytes hold in a file, unsigned
// (a four-byte -1 is 4294967295, as the file and a table's text keep it).
inline uint32_t FileValue(int32_t value) { return static_cast<uint32_t>(value); }
inline std::string ValueText(int32_t value) { return std::to_string(FileValue(value)); }

class FileData {
public:
    FileData();

    // ---- format ----
    int32_t InputEntrycount() const { return inputEntrycount_; }
    int32_t OutputEntrycount() const { return outputEntrycount_; }
    int32_t Varcount() const { return varcount_; }
    uint32_t FileSize() const { return fileSize_; }
    void SetFileSize(uint32_t size) { fileSize_ = size; }
    int32_t Kind() const { return kind_; }
    void SetKind(int32_t kind) { kind_ = kind; }

    int32_t Offset(int v) const { return shared_->Offset[static_cast<size_t>(v)]; }
    int32_t Size(int v) const { return shared_->Size[static_cast<size_t>(v)]; }
    int32_t VarStart(int v) const { return shared_->VarStart[static_cast<size_t>(v)]; }
    int32_t VarEnd(int v) const { return shared_->VarEnd[static_cast<size_t>(v)]; }
    // 1 and 0 in tables other than units.
    int32_t VarArray(int v) const;
    int32_t VarArrayIndex(int v) const;
    bool HasVarArrays() const { return !shared_->VarArray.empty(); }
    // Entry e has a value of variable v in a DAT file.
    bool HasValue(int e, int v) const { return e >= VarStart(v) && e <= VarEnd(v); }
    // Byte position in a DAT file of entry e's value of variable v.
    int64_t Position(int e, int v) const;

    // Reads the format from the lines of a format file. Needs Kind set first. `sourceName` names
    // the file in messages. Throws Error: a required key that is absent or not an integer gives
    // "'<text>' is not a valid integer value"; a format that would place values outside the file or
    // outside memory is refused with a message naming the file and the key.
    void ReadFormat(const Lines& lines, const std::string& sourceName = "");
    bool FormatLoaded() const { return formatLoaded_; }

    // ---- values (entry-major: entry e, variable v is element e * Varcount + v) ----
    int32_t Value(int e, int v) const { return shared_->Values[Index(e, v)]; }
    void SetValue(int e, int v, int32_t value) { shared_->Values[Index(e, v)] = value; }
    int32_t* Values() { return shared_->Values.data(); }
    const int32_t* Values() const { return shared_->Values.data(); }

    // ---- file state ----
    const std::string& FileName() const { return fileName_; }
    void SetFileName(const std::string& name) { fileName_ = name; }
    bool Loaded() const { return loaded_; }
    void SetLoaded(bool on) { loaded_ = on; }
    bool FromDefault() const { return fromDefault_; }
    void SetFromDefault(bool on) { fromDefault_ = on; }
    bool FromArchive() const { return fromArchive_; }
    void SetFromArchive(bool on) { fromArchive_ = on; }
    void SetFormatLoaded(bool on) { formatLoaded_ = on; }

    // ---- DAT images (the byte layout of a DAT file) ----
    // Fills the values from a file image; bytes beyond the image count as 0. Changes no flag.
    void Decode(const Bytes& bytes);
    uint32_t EncodedSize() const;
    // The image of the values, EncodedSize() bytes long.
    Bytes Encode() const;

    // ---- files ----
    // Writes the table safely (a failure leaves the old file whole). Throws Error.
    void WriteDatFile(const std::string& path) const;
    // Loads a DAT file of exactly FileSize bytes into this table and sets the file state.
    // Throws Error ("\"{path}\" is not a valid DAT file that Ostrel can recognize." or a file error).
    void LoadChecked(const std::string& path, const std::string& programDir);
    // Re-reads entry e from the kind's default file; the file state stays. Throws Error.
    void ReloadEntryFromDefault(int e, const std::string& programDir);

    // ---- copy buffers ----
    void CopyEntry(int e);
    void PasteEntry(int e);
    void CopyPage(int e, int page);
    void PastePage(int e, int page);
    void PasteMixed(int e);
    const std::vector<int32_t>& EntryCopy() const { return shared_->EntryCopy; }
    const std::vector<int32_t>& PageCopy() const { return shared_->PageCopy; }
    const std::vector<int32_t>& MixedCopy() const { return shared_->MixedCopy; }

    // Clipboard record: words 2 + v hold the values of entry e.
    void EntryToRecord(int e, uint32_t* record) const;
    void RecordToEntry(int e, const uint32_t* record);

private:
    struct Shared {
        std::vector<int32_t> Values, Offset, Size, VarStart, VarEnd, VarArray, VarArrayIndex;
        std::vector<int32_t> EntryCopy, PageCopy, MixedCopy;
    };

    size_t Index(int e, int v) const {
        return static_cast<size_t>(e) * static_cast<size_t>(varcount_) + static_cast<size_t>(v);
    }
    uint32_t ReadValueAt(std::span<const uint8_t> image, int e, int v) const;

    int32_t inputEntrycount_ = 0;
    int32_t outputEntrycount_ = 0;
    int32_t kind_ = 0;
    int32_t varcount_ = 0;
    uint32_t fileSize_ = 0;
    std::shared_ptr<Shared> shared_;
    std::string fileName_;
    bool loaded_ = false;
    bool fromDefault_ = false;
    bool fromArchive_ = false;
    bool formatLoaded_ = false;
};

// "\"{path}\" is not a valid DAT file that Ostrel can recognize."
std::string InvalidDatMessage(const std::string& path);
// The same, followed on a new line by DatSizeNote.
std::string InvalidDatMessage(const std::string& path, uint64_t size, std::span<const FileData> tables);

// For a file whose size fits no table: "units.dat is 43616 bytes; a units table is 19876 bytes." when
// the file is named after a kind, otherwise the sizes of all tables with a loaded format.
std::string DatSizeNote(const std::string& path, uint64_t size, std::span<const FileData> tables);
std::string DatSizeNote(const std::string& fileName, uint64_t size, const FileData& table);

// The variables each units editor page owns, ascending. Variable 49 is shared: page 0 owns its
// bits 0..2, page 4 its bits 3..7.
const std::vector<int>& UnitPageVariables(int page);

// True when `path` lies in programDir + "Default" + separator, compared character for character
// (letter case counted) after turning either separator into the native one.
bool IsInDefaultFolder(const std::string& path, const std::string& programDir);
// "Default/<kind>.dat" below the program folder, found without regard to letter case.
std::string DefaultDatPath(const std::string& programDir, int kind);

}  // namespace ostrel
