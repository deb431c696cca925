/*
 * Reads and writes extended "Dat+" tables. Such a table has a 16-byte header (magic, major and
 * minor version, entry count, field count), then one 12-byte descriptor per field (id, flags,
 * offset, length), then the field data. Read checks the layout and keeps the whole image; a
 * field's data stays a slice of that image until a change copies it into the field's own buffer
 * and marks it Moved. Per-entry values sit at entry × IntegersPerEntry + part in a field, while
 * requirement and list buffers are reached through an offset (and length) field of the entry.
 * Write returns the image untouched unless something grew, and otherwise packs a new one.
 */
#include "dat/ExtDat.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>
#include <utility>

#include "dat/ExtDatFields.h"
#include "util/Error.h"

namespace ostrel {

namespace {

constexpr size_t HeaderSize = 16;
constexpr size_t DescriptorSize = 12;
constexpr uint16_t RequirementEnd = 0xFFFF;
// Mods' largest tables have 65,535 entries; a count far beyond would have a field set in a table
// that lacks it take gigabytes.
constexpr uint32_t MaxEntries = 1024 * 1024;

// Widths up to 8 bytes, least significant byte first.
uint64_t LoadLe(const uint8_t* at, int width) {
    uint64_t value = 0;
    for (int b = 0; b < width; ++b) value |= static_cast<uint64_t>(at[b]) << (8 * b);
    return value;
}

void StoreLe(uint8_t* at, int width, uint64_t value) {
    for (int b = 0; b < width; ++b) at[b] = static_cast<uint8_t>(value >> (8 * b));
}

void Append(Bytes& bytes, uint64_t value, int width) {
    bytes.resize(bytes.size() + static_cast<size_t>(width));
    StoreLe(bytes.data() + bytes.size() - static_cast<size_t>(width), width, value);
}

// The width code kept in a field's Flags: 1, 2 and 4 bytes give 0, 1 and 2, and any other width
// gives 3.
int WidthFlag(int width) { return width == 1 ? 0 : width == 2 ? 1 : width == 4 ? 2 : 3; }

// Integers per entry of a known field that holds a fixed number per entry; 0 for buffers.
uint64_t PerEntry(const FieldInfo& info) {
    switch (info.Shape) {
    case FieldShape::Single: return 1;
    case FieldShape::Several: return info.Count;
    default: return 0;
    }
}

// Singular for exactly one: "1 byte", "16 bytes".
std::string Bytes_(uint64_t n) { return std::to_string(n) + (n == 1 ? " byte" : " bytes"); }

// step is the byte distance between consecutive entries in the field, and stride the distance
// between destination values. 8-byte values keep only their low 32 bits.
template <int W>
void ReadInts(const uint8_t* from, uint64_t step, uint32_t count, int32_t* to, size_t stride) {
    for (uint32_t e = 0; e < count; ++e, from += step, to += stride)
        *to = static_cast<int32_t>(static_cast<uint32_t>(LoadLe(from, W)));
}

template <int W>
void WriteInts(const int32_t* from, size_t stride, uint32_t count, uint8_t* to, uint64_t step) {
    for (uint32_t e = 0; e < count; ++e, from += stride, to += step) StoreLe(to, W, static_cast<uint32_t>(*from));
}

}  // namespace

// Throws before any change, so callers can check every value first and leave the table whole on
// failure.
void CheckFits(int64_t value, int width, const std::string& what) {
    if (!FitsWidth(value, width))
        throw Error("The value " + std::to_string(value) + " does not fit " + what + " (" + Bytes_(static_cast<uint64_t>(width)) +
                    " in this table: 0 to " + std::to_string(WidthMaximum(width)) + ").");
}

bool IsExtendedTable(std::span<const uint8_t> bytes) {
    return bytes.size() >= 4 && std::memcmp(bytes.data(), "Dat+", 4) == 0;
}

// The largest unsigned value of that width, for example 255 for 1 byte and 65535 for 2.
uint64_t WidthMaximum(int width) { return width >= 8 ? UINT64_MAX : (uint64_t{1} << (8 * width)) - 1; }

// Accepts both signed and unsigned readings of the width: for 1 byte, -128 up to 255.
bool FitsWidth(int64_t value, int width) {
    if (width >= 8) return true;
    const int64_t lowest = -(int64_t{1} << (8 * width - 1));
    return value >= lowest && (value < 0 || static_cast<uint64_t>(value) <= WidthMaximum(width));
}

ExtTable ExtTable::Read(Bytes bytes, int kind, const std::string& name) {
    // Every refusal throws, so the checks below run in order and stop at the first failure.
    auto refuse = [&](const std::string& why) -> void {
        throw Error("\"" + name + "\" is an extended (Dat+) table that Ostrel cannot read: " + why);
    };
    if (!IsExtendedTable(bytes)) refuse("it does not start with \"Dat+\".");
    if (bytes.size() < HeaderSize)
        refuse("it is " + Bytes_(bytes.size()) + " long, shorter than its header (16 bytes).");
    ExtTable table;
    table.kind_ = kind;
    table.major_ = static_cast<uint16_t>(LoadLe(&bytes[4], 2));
    table.minor_ = static_cast<uint16_t>(LoadLe(&bytes[6], 2));
    table.entries_ = static_cast<uint32_t>(LoadLe(&bytes[8], 4));
    const uint64_t fieldCount = LoadLe(&bytes[12], 4);
    if (table.major_ != MajorVersion)
        refuse("it is of version " + std::to_string(table.major_) + "." + std::to_string(table.minor_) +
               "; Ostrel reads version 1 tables.");
    if (table.entries_ > MaxEntries)
        refuse("it claims " + std::to_string(table.entries_) + " entries; Ostrel reads tables of up to " +
               std::to_string(MaxEntries) + ".");
    // fieldCount is at most 2^32 - 1, so this 64-bit product cannot overflow.
    if (HeaderSize + fieldCount * DescriptorSize > bytes.size())
        refuse("the descriptors of its " + std::to_string(fieldCount) + " fields run past the end of the file (" +
               Bytes_(bytes.size()) + ").");

    std::unordered_set<uint16_t> seen;
    table.fields_.reserve(static_cast<size_t>(fieldCount));
    for (uint64_t i = 0; i < fieldCount; ++i) {
        const uint8_t* at = &bytes[HeaderSize + i * DescriptorSize];
        ExtField field;
        field.Id = static_cast<uint16_t>(LoadLe(at, 2));
        field.Flags = static_cast<uint16_t>(LoadLe(at + 2, 2));
        field.Offset = static_cast<uint32_t>(LoadLe(at + 4, 4));
        field.Length = static_cast<uint32_t>(LoadLe(at + 8, 4));
        const std::string label = FieldLabel(kind, field.Id);
        if (!seen.insert(field.Id).second) refuse(label + " is described twice.");
        // The sum is taken in 64 bits so a huge offset plus length cannot wrap past the check.
        if (uint64_t{field.Offset} + field.Length > bytes.size())
            refuse(label + " lies outside the file (bytes " + std::to_string(field.Offset) + " to " +
                   std::to_string(uint64_t{field.Offset} + field.Length) + " of " + Bytes_(bytes.size()) + ").");
        const uint64_t descriptorsEnd = HeaderSize + fieldCount * DescriptorSize;
        // An empty field may carry any offset, since it covers no bytes.
        if (field.Length > 0 && field.Offset < descriptorsEnd)
            refuse(label + " lies over the header and the field descriptors (bytes 0 to " + std::to_string(descriptorsEnd) + ").");
        const auto width = static_cast<uint64_t>(field.Width());
        if (field.Length % width != 0)
            refuse("the length of " + label + ", " + Bytes_(field.Length) + ", is not a multiple of its width (" +
                   Bytes_(width) + ").");
        // Known fixed-shape fields must hold exactly one full column: 228 entries of a 3-integer,
        // 2-byte field take 228 × 3 × 2 = 1368 bytes. Buffers and unknown fields only need a
        // length that is a multiple of their width.
        if (const FieldInfo* info = FindField(kind, field.Id); info && PerEntry(*info) != 0) {
            const uint64_t expected = uint64_t{table.entries_} * PerEntry(*info) * width;
            if (field.Length != expected)
                refuse(label + " holds " + Bytes_(field.Length) + " where " + std::to_string(table.entries_) +
                       " entries take " + Bytes_(expected) + ".");
        }
        table.fields_.push_back(std::move(field));
    }
    // The image moves in, so fields read here point into it through Offset and Length.
    table.image_ = std::move(bytes);
    return table;
}

ExtTable ExtTable::Empty(int kind, uint32_t entries) {
    ExtTable table;
    table.kind_ = kind;
    table.entries_ = entries;
    // Marked grown so Write lays out the header and fields anew instead of returning the empty
    // image.
    table.grown_ = true;
    return table;
}

const ExtField* ExtTable::Field(uint16_t id) const {
    for (const ExtField& field : fields_)
        if (field.Id == id) return &field;
    return nullptr;
}

ExtField* ExtTable::MutableField(uint16_t id) { return const_cast<ExtField*>(std::as_const(*this).Field(id)); }

uint64_t ExtTable::IntegersPerEntry(uint16_t id) const {
    const FieldInfo* info = FindField(kind_, id);
    // Unknown fields and buffers count as one integer per entry.
    return info ? std::max<uint64_t>(PerEntry(*info), 1) : 1;
}

size_t ExtTable::UnknownFieldCount() const {
    return static_cast<size_t>(std::count_if(fields_.begin(), fields_.end(),
                                             [&](const ExtField& f) { return !FindField(kind_, f.Id); }));
}

std::span<const uint8_t> ExtTable::DataOf(const ExtField& field) const {
    // A Moved field owns its bytes; any other field still refers to the read image.
    if (field.Moved) return {field.Data.data(), field.Data.size()};
    return {image_.data() + field.Offset, field.Length};
}

std::span<uint8_t> ExtTable::DataOf(ExtField& field) {
    if (field.Moved) return {field.Data.data(), field.Data.size()};
    return {image_.data() + field.Offset, field.Length};
}

uint64_t ExtTable::Get(const ExtField& field, uint64_t i) const {
    // An index past the field's end reads as 0.
    if (i >= field.Count()) return 0;
    return LoadLe(DataOf(field).data() + i * static_cast<uint64_t>(field.Width()), field.Width());
}

uint64_t ExtTable::Value(uint16_t id, uint32_t e, int part) const {
    const ExtField* field = Field(id);
    if (!field) {
        const FieldInfo* info = FindField(kind_, id);
        // An absent field reads as the known default of that id, or 0 for an unknown id.
        return info ? info->Default : 0;
    }
    return Get(*field, uint64_t{e} * IntegersPerEntry(id) + static_cast<uint64_t>(part));
}

ExtField& ExtTable::AddField(uint16_t id, int width, uint64_t count, uint64_t fill) {
    ExtField field;
    field.Id = id;
    field.Flags = static_cast<uint16_t>(WidthFlag(width));
    field.Moved = true;
    // Write sorts fields by Offset, so added fields land after every field read from the file, in
    // the order they were added.
    field.Offset = UINT32_MAX;  // after every field read
    field.Data.reserve(static_cast<size_t>(count * static_cast<uint64_t>(width)));
    for (uint64_t i = 0; i < count; ++i) Append(field.Data, fill, width);
    field.Length = static_cast<uint32_t>(field.Data.size());
    fields_.push_back(std::move(field));
    grown_ = true;
    return fields_.back();
}

ExtField& ExtTable::FieldForValue(uint16_t id, uint64_t count) {
    // An existing field is returned whatever its size; count only shapes a new one.
    if (ExtField* field = MutableField(id)) return *field;
    const FieldInfo* info = FindField(kind_, id);
    if (!info) throw Error(FieldLabel(kind_, id) + " is no field of " + ExtKindName(kind_) + " tables.");
    return AddField(id, info->Width, count, info->Default);
}

void ExtTable::Put(ExtField& field, uint64_t i, int64_t value, const std::string& what) {
    // The check runs before the resize, so a value that does not fit changes nothing.
    CheckFits(value, field.Width(), what);
    if (i >= field.Count()) Resize(field, i + 1);
    StoreLe(DataOf(field).data() + i * static_cast<uint64_t>(field.Width()), field.Width(), static_cast<uint64_t>(value));
}

void ExtTable::Resize(ExtField& field, uint64_t count) {
    // Keeps Length within 32 bits: a 4-byte field may hold at most 1,073,741,823 integers.
    if (count > UINT32_MAX / static_cast<uint64_t>(field.Width()))
        throw Error(FieldLabel(kind_, field.Id) + " would be larger than 4 GB.");
    // The first change copies the field's slice out of the image, and later changes edit that
    // copy.
    if (!field.Moved) {
        auto data = DataOf(field);
        field.Data.assign(data.begin(), data.end());
        field.Moved = true;
    }
    field.Data.resize(static_cast<size_t>(count * static_cast<uint64_t>(field.Width())), 0);
    field.Length = static_cast<uint32_t>(field.Data.size());
    grown_ = true;
}

void ExtTable::SetValue(uint16_t id, uint32_t e, int part, int64_t value) {
    const FieldInfo* info = FindField(kind_, id);
    const uint64_t per = IntegersPerEntry(id);
    if (e >= entries_)
        throw Error("Entry " + std::to_string(e) + " does not exist: " + ExtKindName(kind_) + " has entries 0 to " +
                    std::to_string(int64_t{entries_} - 1) + ".");
    // Writing a known default into an absent field would only create it, so nothing is stored.
    if (!Field(id) && info && static_cast<uint64_t>(value) == info->Default) return;
    ExtField& field = FieldForValue(id, uint64_t{entries_} * per);
    // Unknown fields can be set only when they hold one value per entry.
    if (!info && field.Count() != entries_)
        throw Error(FieldLabel(kind_, id) + " holds no single value per entry; it is kept as it is.");
    Put(field, uint64_t{e} * per + static_cast<uint64_t>(part), value, FieldLabel(kind_, id));
}

void ExtTable::ReadColumn(uint16_t id, int part, int32_t* to, size_t stride) const {
    const ExtField* field = Field(id);
    const uint64_t per = IntegersPerEntry(id);
    // A missing or short field is read value by value, so missing values come back as defaults or
    // 0.
    if (!field || field->Count() < uint64_t{entries_} * per) {
        for (uint32_t e = 0; e < entries_; ++e) to[e * stride] = static_cast<int32_t>(Value(id, e, part));
        return;
    }
    const int width = field->Width();
    const uint8_t* from = DataOf(*field).data() + static_cast<uint64_t>(part) * static_cast<uint64_t>(width);
    const uint64_t step = per * static_cast<uint64_t>(width);
    switch (width) {
    case 1: ReadInts<1>(from, step, entries_, to, stride); break;
    case 2: ReadInts<2>(from, step, entries_, to, stride); break;
    case 4: ReadInts<4>(from, step, entries_, to, stride); break;
    default: ReadInts<8>(from, step, entries_, to, stride); break;
    }
}

void ExtTable::WriteColumn(uint16_t id, int part, const int32_t* from, size_t stride) {
    const uint64_t per = IntegersPerEntry(id);
    ExtField* field = MutableField(id);
    // A missing or short field goes through SetValue, which creates or grows it as needed.
    if (!field || field->Count() < uint64_t{entries_} * per) {
        for (uint32_t e = 0; e < entries_; ++e) SetValue(id, e, part, static_cast<uint32_t>(from[e * stride]));
        return;
    }
    const int width = field->Width();
    // All values are checked before any is written, so a failure leaves the column as it was. Each
    // value counts as unsigned 32-bit, so -1 is refused in a 1- or 2-byte field, while 4- and
    // 8-byte fields take every value.
    if (width < 4) {
        const uint64_t highest = WidthMaximum(width);
        for (uint32_t e = 0; e < entries_; ++e)
            if (static_cast<uint32_t>(from[e * stride]) > highest)
                CheckFits(static_cast<uint32_t>(from[e * stride]), width, FieldLabel(kind_, id));
    }
    uint8_t* to = DataOf(*field).data() + static_cast<uint64_t>(part) * static_cast<uint64_t>(width);
    const uint64_t step = per * static_cast<uint64_t>(width);
    switch (width) {
    case 1: WriteInts<1>(from, stride, entries_, to, step); break;
    case 2: WriteInts<2>(from, stride, entries_, to, step); break;
    case 4: WriteInts<4>(from, stride, entries_, to, step); break;
    default: WriteInts<8>(from, stride, entries_, to, step); break;
    }
}

std::vector<uint64_t> ExtTable::Requirements(uint16_t bufferId, uint32_t e) const {
    const FieldInfo* info = FindField(kind_, bufferId);
    const ExtField* buffer = Field(bufferId);
    std::vector<uint64_t> opcodes;
    if (!info || !buffer) return opcodes;
    const uint64_t offset = Value(info->Offset, e);
    // An offset of 0 means the entry has no requirements.
    if (offset == 0) return opcodes;
    // The list runs to the first RequirementEnd (kept as its last item) or to the end of the
    // buffer.
    for (uint64_t i = offset; i < buffer->Count(); ++i) {
        opcodes.push_back(Get(*buffer, i));
        if (opcodes.back() == RequirementEnd) break;
    }
    return opcodes;
}

void ExtTable::SetRequirements(uint16_t bufferId, uint32_t e, std::vector<uint64_t> opcodes) {
    const FieldInfo* info = FindField(kind_, bufferId);
    if (!info || info->Shape != FieldShape::RequirementBuffer)
        throw Error(FieldLabel(kind_, bufferId) + " holds no requirements.");
    // A list that runs to the end of the buffer unterminated is shown, and taken back, as it is.
    const std::vector<uint64_t> current = Requirements(bufferId, e);
    // The first comparison covers an unterminated list taken back as it is; the second covers the
    // same list once the terminator is added.
    if (opcodes == current) return;
    if (!opcodes.empty() && opcodes.back() != RequirementEnd) opcodes.push_back(RequirementEnd);
    if (opcodes == current) return;
    if (opcodes.empty()) {
        SetValue(info->Offset, e, 0, 0);
        return;
    }
    // Creates an empty buffer when none exists; the resize below then zero-fills index 0.
    ExtField& buffer = FieldForValue(bufferId, 0);
    // Offset 0 means "no requirement", so a list never starts there.
    uint64_t at = std::max<uint64_t>(buffer.Count(), 1);
    const std::string what = FieldLabel(kind_, bufferId);
    // Every opcode is checked before the offset or the buffer changes.
    for (uint64_t opcode : opcodes) CheckFits(static_cast<int64_t>(opcode), buffer.Width(), what);
    SetValue(info->Offset, e, 0, static_cast<int64_t>(at));
    Resize(buffer, at + opcodes.size());
    for (size_t i = 0; i < opcodes.size(); ++i) Put(buffer, at + i, static_cast<int64_t>(opcodes[i]), what);
}

std::vector<uint64_t> ExtTable::List(uint16_t bufferId, uint32_t e) const {
    const FieldInfo* info = FindField(kind_, bufferId);
    const ExtField* buffer = Field(bufferId);
    std::vector<uint64_t> items;
    if (!info || info->Shape != FieldShape::ListBuffer || !buffer) return items;
    const uint64_t offset = Value(info->Offset, e), length = Value(info->Length, e);
    const uint64_t count = buffer->Count();
    // The range is clipped to the buffer, and an offset at or past its end gives an empty list.
    const uint64_t end = offset >= count ? offset : offset + std::min(length, count - offset);
    for (uint64_t i = offset; i < end; ++i) items.push_back(Get(*buffer, i));
    return items;
}

void ExtTable::SetList(uint16_t bufferId, uint32_t e, const std::vector<uint64_t>& items) {
    const FieldInfo* info = FindField(kind_, bufferId);
    if (!info || info->Shape != FieldShape::ListBuffer) throw Error(FieldLabel(kind_, bufferId) + " is no list.");
    if (items == List(bufferId, e)) return;
    const std::string what = FieldLabel(kind_, bufferId);
    const int width = Field(bufferId) ? Field(bufferId)->Width() : info->Width;
    for (uint64_t item : items) CheckFits(static_cast<int64_t>(item), width, what);

    const uint64_t offset = Value(info->Offset, e), length = Value(info->Length, e);
    ExtField& buffer = FieldForValue(bufferId, 0);
    // A list of the same length whose range lies inside the buffer is overwritten in place.
    if (items.size() == length && offset <= buffer.Count() && length <= buffer.Count() - offset) {
        for (size_t i = 0; i < items.size(); ++i) Put(buffer, offset + i, static_cast<int64_t>(items[i]), what);
        return;
    }
    // The list moves behind the longest buffer of its kind, each buffer keeping its own items.
    std::vector<const FieldInfo*> siblings;
    uint64_t at = 0;
    // Sibling buffers share one offset field, and so one offset and length per entry; all of them
    // must move together.
    for (const FieldInfo& sibling : KnownFields(kind_)) {
        if (sibling.Shape != FieldShape::ListBuffer || sibling.Offset != info->Offset) continue;
        siblings.push_back(&sibling);
        if (const ExtField* field = Field(sibling.Id)) at = std::max(at, field->Count());
    }
    std::vector<std::vector<uint64_t>> lists;
    for (const FieldInfo* sibling : siblings) {
        // Sibling lists are read before the offset and length change below. Each is padded with 0
        // or cut to the new length.
        std::vector<uint64_t> list = sibling->Id == bufferId ? items : List(sibling->Id, e);
        list.resize(items.size(), 0);
        lists.push_back(std::move(list));
    }
    // Example: siblings of 10 and 7 items and a new 3-item list give offset 10 and length 3, and
    // both buffers grow to 13.
    SetValue(info->Offset, e, 0, static_cast<int64_t>(items.empty() ? 0 : at));
    SetValue(info->Length, e, 0, static_cast<int64_t>(items.size()));
    if (items.empty()) return;
    for (size_t s = 0; s < siblings.size(); ++s) {
        ExtField& field = FieldForValue(siblings[s]->Id, 0);
        Resize(field, at + items.size());
        for (size_t i = 0; i < items.size(); ++i)
            Put(field, at + i, static_cast<int64_t>(lists[s][i]), FieldLabel(kind_, siblings[s]->Id));
    }
}

Bytes ExtTable::Write() const {
    // An unchanged table is written byte for byte as it was read.
    if (!grown_) return image_;
    // Laid out anew: the fields' data in the order the file had it, fields added last.
    std::vector<size_t> order(fields_.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // A stable sort by the old offset keeps the file's data order, with added fields last since
    // their Offset is UINT32_MAX.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return fields_[a].Offset < fields_[b].Offset; });
    uint64_t total = HeaderSize + DescriptorSize * fields_.size();
    std::vector<uint64_t> offsets(fields_.size());
    for (size_t i : order) {
        // Data is packed directly after the descriptors, with no gaps, and each field receives a
        // new offset.
        offsets[i] = total;
        total += fields_[i].Length;
    }
    if (total > UINT32_MAX) throw Error("The " + ExtKindName(kind_) + " table would be larger than 4 GB.");
    Bytes out;
    out.reserve(static_cast<size_t>(total));
    out.insert(out.end(), {'D', 'a', 't', '+'});
    Append(out, major_, 2);
    Append(out, minor_, 2);
    Append(out, entries_, 4);
    Append(out, fields_.size(), 4);
    // Descriptors follow the order of fields_, while the data follows the sorted order.
    for (size_t i = 0; i < fields_.size(); ++i) {
        Append(out, fields_[i].Id, 2);
        Append(out, fields_[i].Flags, 2);
        Append(out, offsets[i], 4);
        Append(out, fields_[i].Length, 4);
    }
    for (size_t i : order) {
        auto data = DataOf(fields_[i]);
        out.insert(out.end(), data.begin(), data.end());
    }
    return out;
}

}  // namespace ostrel
