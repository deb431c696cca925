#pragma once
// What the fields of extended tables mean: for each kind of table, the fields by id with their
// names, how their data is laid out and the width they take when a table that lacks them gains them.
#include <cstdint>
#include <span>
#include <string>

namespace ostrel {

// Extended tables have a twelfth kind beside the eleven classic ones: the button sets.
constexpr int KindButtons = 11;
constexpr int ExtKindCount = 12;

// "units" ... "orders", "buttons"; "" for another number.
std::string ExtKindName(int kind);
// The kind a file is named after ("Units.DAT" is units), or -1.
int ExtKindOfFileName(const std::string& path);

enum class FieldShape : uint8_t {
    Single,             // one integer per entry
    Several,            // Count integers per entry, entry by entry
    RequirementBuffer,  // runs of opcodes ending in 0xFFFF; entry e's run starts at field Offset's value
    ListBuffer,         // entry e's items are [offset, offset + length) of fields Offset and Length
};

struct FieldInfo {
    uint16_t Id = 0;
    const char* Name = "";
    FieldShape Shape = FieldShape::Single;
    uint8_t Width = 2;    // bytes of one integer when the field is added to a table
    uint8_t Count = 1;    // integers per entry (Several)
    uint16_t Offset = 0;  // the offset field a buffer belongs to
    uint16_t Length = 0;  // the length field of a list
    uint32_t Default = 0; // the value of every entry of a table that lacks the field
    const char* Parts[4] = {};  // the names of the integers of a Several field
};

// The fields a kind's tables may hold, ascending by id; empty for an unknown kind.
std::span<const FieldInfo> KnownFields(int kind);
const FieldInfo* FindField(int kind, uint16_t id);

// "field 0x05 (Direction)", or "field 0x4a" for a field the kind does not know.
std::string FieldLabel(int kind, uint16_t id);

}  // namespace ostrel
