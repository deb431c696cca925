#pragma once
// An extended ("Dat+") table: a table that describes itself by a header and one descriptor per
// field, so that it may hold any number of entries, wider values and fields of its own.
//
// The table keeps the file's bytes and reads and writes its values in them, so that a table
// written back unchanged is the file read, and a change touches only the bytes of that value.
// Only a field that must grow (a longer list, a field the table lacked) moves out into a buffer of
// its own; the table is then laid out anew when written: header, descriptors, then the fields'
// data in the order the file had it, fields added last.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "util/FileIo.h"

namespace ostrel {

// True when the bytes start with "Dat+": the table is extended whatever its name.
bool IsExtendedTable(std::span<const uint8_t> bytes);

struct ExtField {
    uint16_t Id = 0;
    uint16_t Flags = 0;
    uint32_t Offset = 0;  // of its data in the bytes read
    uint32_t Length = 0;  // of its data in bytes
    bool Moved = false;   // the data lives in Data rather than in the bytes read
    Bytes Data;

    int Width() const { return 1 << (Flags & 3); }
    uint64_t Count() const { return Length / static_cast<uint32_t>(Width()); }
};

class ExtTable {
public:
    static constexpr uint16_t MajorVersion = 1;
    static constexpr uint16_t MinorVersionWritten = 5;

    // Reads an extended table of `kind`; `name` names the file in messages. Throws Error saying that
    // the file is an extended table and, for a damaged one, which field is at fault.
    static ExtTable Read(Bytes bytes, int kind, const std::string& name);
    // A table of `entries` entries without fields.
    static ExtTable Empty(int kind, uint32_t entries);

    int Kind() const { return kind_; }
    uint16_t Major() const { return major_; }
    uint16_t Minor() const { return minor_; }
    uint32_t Entries() const { return entries_; }
    const std::vector<ExtField>& Fields() const { return fields_; }
    const ExtField* Field(uint16_t id) const;
    size_t UnknownFieldCount() const;

    // Integer i of a field, as the file holds it (unsigned).
    uint64_t Get(const ExtField& field, uint64_t i) const;

    // Entry e's integer `part` of a single or several field; the field's default when it is missing.
    uint64_t Value(uint16_t id, uint32_t e, int part = 0) const;
    // Sets it, adding a missing field (at the kind's width) unless the value is the default.
    // Throws Error when the value does not fit the field's width in this table.
    void SetValue(uint16_t id, uint32_t e, int part, int64_t value);

    // Entries' integer `part` of a single or several field in bulk, as a model of the table decodes
    // and encodes them: entry e's value at to[e * stride] (from[e * stride]), each cut to 32 bits,
    // the field's default for a field the table lacks. Writing a value that does not fit throws Error
    // before anything changes.
    void ReadColumn(uint16_t id, int part, int32_t* to, size_t stride) const;
    void WriteColumn(uint16_t id, int part, const int32_t* from, size_t stride);

    // A requirement list: the opcodes from entry e's offset up to and with 0xFFFF; empty when the
    // entry's offset is 0 (no requirement).
    std::vector<uint64_t> Requirements(uint16_t bufferId, uint32_t e) const;
    // Sets the list (0xFFFF is added when it is not last); an empty list sets the offset to 0. A
    // changed list is appended to the buffer, so that entries sharing the old one keep it.
    void SetRequirements(uint16_t bufferId, uint32_t e, std::vector<uint64_t> opcodes);

    // Entry e's items of a list's buffer (as far as they lie in it).
    std::vector<uint64_t> List(uint16_t bufferId, uint32_t e) const;
    // Sets entry e's items of one buffer of a list. Of the same length they are written in place;
    // otherwise the list moves to the end of every buffer of its kind, the other buffers keeping
    // their items (cut or filled with 0 to the new length).
    void SetList(uint16_t bufferId, uint32_t e, const std::vector<uint64_t>& items);

    // The file: the bytes read when nothing grew, otherwise laid out anew.
    Bytes Write() const;

    // Adds a field of `width` bytes per integer holding `count` integers of `fill` (no check of the
    // kind's catalogue: for building tables). The id must be new.
    ExtField& AddField(uint16_t id, int width, uint64_t count, uint64_t fill = 0);

private:
    std::span<uint8_t> DataOf(ExtField& field);
    std::span<const uint8_t> DataOf(const ExtField& field) const;
    ExtField* MutableField(uint16_t id);
    // 1, or the number of integers per entry of a field of several.
    uint64_t IntegersPerEntry(uint16_t id) const;
    ExtField& FieldForValue(uint16_t id, uint64_t count);
    void Put(ExtField& field, uint64_t i, int64_t value, const std::string& what);
    void Resize(ExtField& field, uint64_t count);

    int kind_ = 0;
    uint16_t major_ = MajorVersion;
    uint16_t minor_ = MinorVersionWritten;
    uint32_t entries_ = 0;
    std::vector<ExtField> fields_;
    Bytes image_;
    bool grown_ = false;
};

// The highest value a field of `width` bytes holds, and whether `value` fits (negative values down
// to the lowest signed number of that width, kept as their bytes).
uint64_t WidthMaximum(int width);
bool FitsWidth(int64_t value, int width);
// Throws Error when the value does not fit, naming `what` and the width.
void CheckFits(int64_t value, int width, const std::string& what);

}  // namespace ostrel
