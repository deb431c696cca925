#pragma once
// Extended ("Dat+") tables written for tests from a description of their fields, independently of
// the engine's own writer, so that what the engine reads is what the format says and not what the
// engine writes. Descriptors can be given offsets and lengths of their own to make damaged files.
#include <cstdint>
#include <optional>
#include <vector>

#include "util/FileIo.h"

namespace ostrel::test {

struct RawField {
    uint16_t Id = 0;
    uint16_t Flags = 0;  // the low two bits: width 1, 2, 4 or 8
    Bytes Data;
    std::optional<uint32_t> Offset;  // written into the descriptor instead of the data's place
    std::optional<uint32_t> Length;  // written instead of the data's length
};

struct ExtSpec {
    uint16_t Major = 1;
    uint16_t Minor = 5;
    uint32_t Entries = 0;
    std::vector<RawField> Fields;
    uint32_t Gap = 0;  // bytes of 0xEE before each field's data
    std::optional<uint32_t> FieldCount;  // written instead of the number of fields
};

// A field of that id and flags holding these bytes, placed where WriteExtTable puts it.
inline RawField Raw(uint16_t id, uint16_t flags, Bytes data) {
    RawField field;
    field.Id = id;
    field.Flags = flags;
    field.Data = std::move(data);
    return field;
}

// The file: header, descriptors, then the fields' data in order (each after Gap bytes).
Bytes WriteExtTable(const ExtSpec& spec);

int WidthOfFlags(uint16_t flags);
uint16_t FlagsOfWidth(int width);
// `count` integers of `width` bytes holding `values` (cut to the width).
Bytes Integers(const std::vector<uint64_t>& values, int width);

// A table of every field the kind knows, with varied values: each single or several field at the
// kind's width (or at `width` when given), requirement lists for every second entry, and lists of
// e % 4 items for entry e.
ExtSpec ExtTableOfKind(int kind, uint32_t entries, int width = 0, uint32_t seed = 1);

// The field of that id in the description, or nullptr.
RawField* FindRaw(ExtSpec& spec, uint16_t id);
// Where the field's data lies in the file WriteExtTable makes of `spec`.
uint32_t DataOffset(const ExtSpec& spec, uint16_t id);

}  // namespace ostrel::test
