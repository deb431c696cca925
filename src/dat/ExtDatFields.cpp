/*
 * Describes, for each of the twelve kinds of extended table, which fields it knows and how each is
 * laid out. Each catalogue is a function holding a static vector, which is built once on first use
 * from four small builders that fill in FieldInfo. KnownFields picks a catalogue by kind number
 * from an array whose order must match the kind numbers. FindField and FieldLabel search the
 * chosen catalogue. ExtKindOfFileName maps a file name back to a kind by comparing it with each
 * kind's name plus ".dat".
 */
#include "dat/ExtDatFields.h"

#include <array>
#include <cstdio>
#include <vector>

#include "dat/Kinds.h"
#include "util/Paths.h"
#include "util/Text.h"

namespace ostrel {

namespace {

using S = FieldShape;

// Builds a Single field, since that is FieldInfo's default shape, with Count 1 and no Offset or
// Length. `fallback` becomes the value that every entry reads when a table lacks the field, and is
// 0 unless a catalogue passes another value.
FieldInfo One(uint16_t id, const char* name, uint8_t width, uint32_t fallback = 0) {
    FieldInfo f;
    f.Id = id;
    f.Name = name;
    f.Width = width;
    f.Default = fallback;
    return f;
}

// Every part of a box is two bytes wide, and Count equals the number of names given. The boxes
// here pass two or four names, which fill Parts in order within its four slots.
FieldInfo Box(uint16_t id, const char* name, std::initializer_list<const char*> parts) {
    FieldInfo f = One(id, name, 2);
    f.Shape = S::Several;
    f.Count = static_cast<uint8_t>(parts.size());
    size_t i = 0;
    for (const char* part : parts) f.Parts[i++] = part;
    return f;
}

// Opcodes are two bytes, so the width is fixed at 2. `offsetField` names the field holding each
// entry's start in the buffer; for example, units' Requirements (0x40) points to 0x2b,
// "Requirement offset".
FieldInfo Requirements(uint16_t id, const char* name, uint16_t offsetField) {
    FieldInfo f = One(id, name, 2);
    f.Shape = S::RequirementBuffer;
    f.Offset = offsetField;
    return f;
}

// The length field is taken to be the id right after the offset field, so each catalogue must
// place its count field there. For example, upgrades' Given units uses offset 0x11 and gets length
// 0x12, "Given units count". Buttons use offset 0x00 and get length 0x01, "Button count".
FieldInfo List(uint16_t id, const char* name, uint8_t width, uint16_t offsetField) {
    FieldInfo f = One(id, name, width);
    f.Shape = S::ListBuffer;
    f.Offset = offsetField;
    f.Length = static_cast<uint16_t>(offsetField + 1);
    return f;
}

// The static vector lives for the whole program, so the pointers FindField returns and the spans
// KnownFields returns stay valid. Ids ascend as the header promises, and nothing between 0x35 and
// 0x40 is known. Speed multiplier is the only field here with a default other than 0: a table
// lacking 0x46 reads 1024 for every entry.
const std::vector<FieldInfo>& Units() {
    static const std::vector<FieldInfo> fields = {
        One(0x00, "Flingy", 1), One(0x01, "Subunit 1", 2), One(0x02, "Subunit 2", 2),
        One(0x03, "Infestation", 2), One(0x04, "Construction image", 4), One(0x05, "Direction", 1),
        One(0x06, "Shield enable", 1), One(0x07, "Shields", 2), One(0x08, "Hit points", 4),
        One(0x09, "Elevation level", 1), One(0x0a, "Movement flags", 1), One(0x0b, "Rank/sublabel", 1),
        One(0x0c, "Computer idle order", 1), One(0x0d, "Human idle order", 1),
        One(0x0e, "Return-to-idle order", 1), One(0x0f, "Attack unit order", 1),
        One(0x10, "Attack-move order", 1), One(0x11, "Ground weapon", 1), One(0x12, "Max ground hits", 1),
        One(0x13, "Air weapon", 1), One(0x14, "Max air hits", 1), One(0x15, "AI flags", 1),
        One(0x16, "Special ability flags", 4), One(0x17, "Target acquisition range", 1),
        One(0x18, "Sight range", 1), One(0x19, "Armor upgrade", 1), One(0x1a, "Unit size", 1),
        One(0x1b, "Armor", 1), One(0x1c, "Right-click action", 1), One(0x1d, "Ready sound", 2),
        One(0x1e, "First what sound", 2), One(0x1f, "Last what sound", 2), One(0x20, "First annoyed sound", 2),
        One(0x21, "Last annoyed sound", 2), One(0x22, "First yes sound", 2), One(0x23, "Last yes sound", 2),
        Box(0x24, "Placement box", {"Placement box width", "Placement box height"}),
        Box(0x25, "Addon position", {"Addon horizontal position", "Addon vertical position"}),
        Box(0x26, "Dimension box", {"Dimension left", "Dimension up", "Dimension right", "Dimension down"}),
        One(0x27, "Portrait", 2), One(0x28, "Mineral cost", 2), One(0x29, "Vespene cost", 2),
        One(0x2a, "Build time", 2), One(0x2b, "Requirement offset", 2), One(0x2c, "Group flags", 1),
        One(0x2d, "Supply provided", 1), One(0x2e, "Supply required", 1), One(0x2f, "Space required", 1),
        One(0x30, "Space provided", 1), One(0x31, "Build score", 2), One(0x32, "Destroy score", 2),
        One(0x33, "Unit map string", 2), One(0x34, "Brood War unit", 1),
        One(0x35, "StarEdit availability flags", 2),
        Requirements(0x40, "Requirements", 0x2b), One(0x41, "Wireframe mode", 1),
        One(0x42, "Wireframe frame", 2), One(0x43, "Command icon frame", 2), One(0x44, "Button set", 2),
        One(0x45, "Linked button unit", 2), One(0x46, "Speed multiplier", 4, 1024),
        One(0x47, "Extended flags", 4), One(0x48, "Turret maximum angle", 1),
        One(0x49, "Bunker range bonus", 1),
    };
    return fields;
}

const std::vector<FieldInfo>& Weapons() {
    static const std::vector<FieldInfo> fields = {
        One(0x00, "Label", 2), One(0x01, "Graphics", 4), One(0x02, "Unused", 1), One(0x03, "Target flags", 2),
        One(0x04, "Minimum range", 4), One(0x05, "Maximum range", 4), One(0x06, "Damage upgrade", 1),
        One(0x07, "Damage type", 1), One(0x08, "Behaviour", 1), One(0x09, "Remove after", 1),
        One(0x0a, "Explosion type", 1), One(0x0b, "Inner splash", 2), One(0x0c, "Medium splash", 2),
        One(0x0d, "Outer splash", 2), One(0x0e, "Damage amount", 2), One(0x0f, "Damage bonus", 2),
        One(0x10, "Cooldown", 1), One(0x11, "Damage factor", 1), One(0x12, "Attack angle", 1),
        One(0x13, "Launch spin", 1), One(0x14, "Forward offset", 1), One(0x15, "Upward offset", 1),
        One(0x16, "Target error message", 2), One(0x17, "Icon", 2),
    };
    return fields;
}

const std::vector<FieldInfo>& Flingy() {
    static const std::vector<FieldInfo> fields = {
        One(0x00, "Sprite", 2), One(0x01, "Top speed", 4), One(0x02, "Acceleration", 2),
        One(0x03, "Halt distance", 4), One(0x04, "Turn radius", 1), One(0x05, "Unused", 1),
        One(0x06, "Movement control", 1),
    };
    return fields;
}

const std::vector<FieldInfo>& Sprites() {
    static const std::vector<FieldInfo> fields = {
        One(0x00, "Image", 2), One(0x01, "Health bar", 1), One(0x02, "Unknown", 1), One(0x03, "Is visible", 1),
        One(0x04, "Selection circle image", 1), One(0x05, "Selection circle offset", 1),
    };
    return fields;
}

const std::vector<FieldInfo>& Images() {
    static const std::vector<FieldInfo> fields = {
        One(0x00, "GRP", 4), One(0x01, "Graphic turns", 1), One(0x02, "Clickable", 1),
        One(0x03, "Use full iscript", 1), One(0x04, "Draw if cloaked", 1), One(0x05, "Draw function", 1),
        One(0x06, "Remapping", 1), One(0x07, "Iscript id", 4), One(0x08, "Shield overlay", 4),
        One(0x09, "Attack overlay", 4), One(0x0a, "Damage overlay", 4), One(0x0b, "Special overlay", 4),
        One(0x0c, "Landing dust overlay", 4), One(0x0d, "Lift-off dust overlay", 4),
    };
    return fields;
}

// The five effect lists share one offset field (0x14) and one count field (0x15). Each is
// therefore a parallel column over the same items of an entry, so item i of Effect type belongs
// with item i of Effect value.
const std::vector<FieldInfo>& Upgrades() {
    static const std::vector<FieldInfo> fields = {
        One(0x00, "Mineral cost base", 2), One(0x01, "Mineral cost factor", 2), One(0x02, "Vespene cost base", 2),
        One(0x03, "Vespene cost factor", 2), One(0x04, "Research time base", 2),
        One(0x05, "Research time factor", 2), One(0x06, "Requirement offset", 2), One(0x07, "Icon", 2),
        One(0x08, "Label", 2), One(0x09, "Race", 1), One(0x0a, "Maximum repeats", 1),
        One(0x0b, "Brood War upgrade", 1), Requirements(0x10, "Requirements", 0x06),
        One(0x11, "Given units offset", 4), One(0x12, "Given units count", 2),
        List(0x13, "Given units", 2, 0x11), One(0x14, "Effects offset", 4), One(0x15, "Effect count", 2),
        List(0x16, "Effect type", 1, 0x14), List(0x17, "Effect first level", 1, 0x14),
        List(0x18, "Effect last level", 1, 0x14), List(0x19, "Effect unit", 2, 0x14),
        List(0x1a, "Effect value", 4, 0x14), List(0x1b, "Effect value 2", 4, 0x14),
    };
    return fields;
}

// Techdata has two requirement buffers, and each one has its own offset field: research uses 0x04
// and use uses 0x05.
const std::vector<FieldInfo>& Techdata() {
    static const std::vector<FieldInfo> fields = {
        One(0x00, "Mineral cost", 2), One(0x01, "Vespene cost", 2), One(0x02, "Research time", 2),
        One(0x03, "Energy required", 2), One(0x04, "Research requirement offset", 2),
        One(0x05, "Use requirement offset", 2), One(0x06, "Icon", 2), One(0x07, "Label", 2),
        One(0x08, "Race", 1), One(0x09, "Researched", 1), One(0x0a, "Brood War technology", 1),
        Requirements(0x10, "Research requirements", 0x04), Requirements(0x11, "Use requirements", 0x05),
        One(0x12, "Given units offset", 4), One(0x13, "Given units count", 2),
        List(0x14, "Given units", 2, 0x12),
    };
    return fields;
}

const std::vector<FieldInfo>& Sfxdata() {
    static const std::vector<FieldInfo> fields = {
        One(0x00, "Sound file", 4), One(0x01, "Unknown 1", 1), One(0x02, "Unknown 2", 1),
        One(0x03, "Unknown 3", 2), One(0x04, "Unknown 4", 1),
    };
    return fields;
}

const std::vector<FieldInfo>& Portdata() {
    static const std::vector<FieldInfo> fields = {
        One(0x00, "Idle portrait folder", 4), One(0x01, "Talking portrait folder", 4),
        One(0x02, "Idle SMK change", 1), One(0x03, "Talking SMK change", 1),
        One(0x04, "Idle unknown", 1), One(0x05, "Talking unknown", 1),
    };
    return fields;
}

const std::vector<FieldInfo>& Mapdata() {
    static const std::vector<FieldInfo> fields = {One(0x00, "Mission folder", 4)};
    return fields;
}

// Here the requirements buffer sits at 0x20, and its offset field is 0x11.
const std::vector<FieldInfo>& Orders() {
    static const std::vector<FieldInfo> fields = {
        One(0x00, "Label", 2), One(0x01, "Use weapon targeting", 1), One(0x02, "Secondary order", 1),
        One(0x03, "Non-subunit", 1), One(0x04, "Subunit inherits", 1), One(0x05, "Subunit can use", 1),
        One(0x06, "Interruptible", 1), One(0x07, "Stop moving before next order", 1),
        One(0x08, "Can be queued", 1), One(0x09, "Keep target while disabled", 1),
        One(0x0a, "Clip to walkable terrain", 1), One(0x0b, "Fleeable", 1), One(0x0c, "Requires moving", 1),
        One(0x0d, "Targeting weapon", 1), One(0x0e, "Technology energy", 1), One(0x0f, "Animation", 1),
        One(0x10, "Icon", 2), One(0x11, "Requirement offset", 2), One(0x12, "Obscured order", 1),
        Requirements(0x20, "Requirements", 0x11),
    };
    return fields;
}

// Every list shares offset 0x00 and count 0x01, so each column holds one attribute of each button
// in a set, in the same order.
const std::vector<FieldInfo>& Buttons() {
    static const std::vector<FieldInfo> fields = {
        One(0x00, "Buttons offset", 4), One(0x01, "Button count", 2),
        List(0x02, "Position", 1, 0x00), List(0x03, "Icon", 2, 0x00),
        List(0x04, "Disabled string", 2, 0x00), List(0x05, "Enabled string", 2, 0x00),
        List(0x06, "Condition", 4, 0x00), List(0x07, "Condition parameter", 2, 0x00),
        List(0x08, "Action", 4, 0x00), List(0x09, "Action parameter", 2, 0x00),
    };
    return fields;
}

}  // namespace

// Kind 11 is the button sets and gets its own name. Every other number goes to DatFileName.
std::string ExtKindName(int kind) { return kind == KindButtons ? "buttons" : DatFileName(kind); }

// Directories are stripped first, and letter case is ignored, so "Units.DAT" matches "units" +
// ".dat". The first kind that matches wins, and a name that matches none gives -1.
int ExtKindOfFileName(const std::string& path) {
    const std::string name = FileNameOf(path);
    for (int k = 0; k < ExtKindCount; ++k)
        if (EqualsNoCase(name, ExtKindName(k) + ".dat")) return k;
    return -1;
}

std::span<const FieldInfo> KnownFields(int kind) {
    using Catalogue = const std::vector<FieldInfo>& (*)();
    // The array index is the kind number, so Buttons must stay at index 11 (KindButtons) and the
    // other eleven must follow the classic kind order.
    static const std::array<Catalogue, ExtKindCount> catalogues = {
        Units, Weapons, Flingy, Sprites, Images, Upgrades, Techdata, Sfxdata, Portdata, Mapdata, Orders, Buttons};
    // An out-of-range kind gives an empty span, so FindField finds nothing and FieldLabel prints
    // only the hex id.
    if (kind < 0 || kind >= ExtKindCount) return {};
    return catalogues[static_cast<size_t>(kind)]();
}

// A linear scan, which is enough for catalogues of a few dozen fields. It returns nullptr for an
// unknown id, and also for any id of an unknown kind.
const FieldInfo* FindField(int kind, uint16_t id) {
    for (const FieldInfo& field : KnownFields(kind))
        if (field.Id == id) return &field;
    return nullptr;
}

std::string FieldLabel(int kind, uint16_t id) {
    // "0x" plus at most four hex digits plus the terminator needs seven bytes, so eight fit any
    // uint16_t. %02x pads to two digits: 5 prints as "0x05", and 0x100 prints in full.
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02x", id);
    const FieldInfo* known = FindField(kind, id);
    return std::string("field ") + hex + (known ? std::string(" (") + known->Name + ")" : "");
}

}  // namespace ostrel
