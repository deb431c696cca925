/*
 * Maps classic variables to extended fields and converts whole tables in both directions.
 * ClassicPlaces is the one mapping both converters use. ExtendClassic asks it at entry 0 to create
 * fields at the classic widths, then at every entry to copy the values. MakeClassic asks it at
 * entry 0 to mark which fields a classic table holds, then at every entry to gather the parts and
 * recombine them. ExtendedEntries gives the entry count both directions agree on, halving portdata
 * because its classic entries hold both portrait sets.
 */
#include "dat/ExtDatClassic.h"

#include "dat/ExtDatFields.h"
#include "dat/Kinds.h"
#include "util/Error.h"

namespace ostrel {

namespace {

// Classic portdata holds the idle portraits, then the talking ones; extended tables hold each half
// as a field of its own.
constexpr int PortraitHalf = 110;

// Builds the "kind entry e, name" start of error messages. A several field is named by its part,
// and a field missing from the catalogue gets an empty name.
std::string Place(const ExtTable& table, uint32_t e, const FieldInfo* info, int part) {
    std::string name = info ? (info->Shape == FieldShape::Several ? info->Parts[part] : info->Name) : "";
    return ExtKindName(table.Kind()) + " entry " + std::to_string(e) + ", " + name;
}

}  // namespace

std::vector<ClassicPlace> ClassicPlaces(int kind, int v, int e) {
    const auto entry = static_cast<uint32_t>(e);
    const auto id = static_cast<uint16_t>(v);
    switch (kind) {
    case KindUnits:
        // Units variables 36 to 43 are gathered into three several fields: 36–37 become parts 0–1
        // of 0x24, 38–39 parts of 0x25, and 40–43 parts of 0x26. From 44 on the ids close the gap,
        // so v 44 becomes field 39 (0x27).
        if (v >= 36 && v <= 37) return {{0x24, static_cast<uint8_t>(v - 36), 0, 0, entry}};
        if (v >= 38 && v <= 39) return {{0x25, static_cast<uint8_t>(v - 38), 0, 0, entry}};
        if (v >= 40 && v <= 43) return {{0x26, static_cast<uint8_t>(v - 40), 0, 0, entry}};
        if (v >= 44) return {{static_cast<uint16_t>(v - 5), 0, 0, 0, entry}};
        return {{id, 0, 0, 0, entry}};
    case KindTechdata:
        // The classic four-byte value holds the research requirement and the use requirement.
        if (v == 4) return {{0x04, 0, 0, 16, entry}, {0x05, 0, 16, 16, entry}};
        // Past the split value the ids shift up by one to make room for 0x05, so v 5 becomes field
        // 6.
        return {{static_cast<uint16_t>(v > 4 ? v + 1 : v), 0, 0, 0, entry}};
    case KindPortdata: {
        // Entries from 110 on are talking portraits: entry 115 of variable 3 becomes entry 5 of
        // field 7, while its entry 5 lies in field 6.
        const bool talking = e >= PortraitHalf;
        return {{static_cast<uint16_t>(2 * v + (talking ? 1 : 0)), 0, 0, 0, talking ? entry - PortraitHalf : entry}};
    }
    default: return {{id, 0, 0, 0, entry}};
    }
}

uint32_t ExtendedEntries(int kind, int classicEntries) {
    // Rounding up keeps the last idle portrait of an odd count: 221 classic entries give 111
    // extended ones.
    return static_cast<uint32_t>(kind == KindPortdata ? (classicEntries + 1) / 2 : classicEntries);
}

ExtTable ExtendClassic(const FileData& classic) {
    const int kind = classic.Kind();
    ExtTable table = ExtTable::Empty(kind, ExtendedEntries(kind, classic.OutputEntrycount()));
    // The fields first, at the classic widths (a split value's halves take two bytes each).
    for (int v = 0; v < classic.Varcount(); ++v) {
        for (const ClassicPlace& place : ClassicPlaces(kind, v, 0)) {
            // At entry 0 a portdata place names only the idle field, so the loop also adds id + 1,
            // its talking field. Other kinds repeat the id, and the Field check skips that second
            // pass, as it does a field several variables share (the parts of 0x24).
            for (uint16_t id : {place.Id, static_cast<uint16_t>(kind == KindPortdata ? place.Id + 1 : place.Id)}) {
                if (table.Field(id)) continue;
                const FieldInfo* info = FindField(kind, id);
                const uint64_t per = info && info->Shape == FieldShape::Several ? info->Count : 1;
                // A split half's width comes from its bit count (16 / 8 = 2 bytes); any other
                // field takes the classic variable's size.
                const int width = place.Bits ? place.Bits / 8 : classic.Size(v);
                table.AddField(id, width, per * table.Entries());
            }
        }
    }
    for (int e = 0; e < classic.OutputEntrycount(); ++e)
        for (int v = 0; v < classic.Varcount(); ++v) {
            // The value is cut to 32 bits so that a negative classic value keeps its bytes when
            // shifted and masked.
            const auto value = static_cast<uint32_t>(classic.Value(e, v));
            for (const ClassicPlace& place : ClassicPlaces(kind, v, e)) {
                // For the techdata split, a classic value 0x00030002 gives 2 to field 0x04 and 3
                // to field 0x05.
                const uint64_t part = place.Bits ? (value >> place.Shift) & ((1u << place.Bits) - 1) : value;
                table.SetValue(place.Id, place.Entry, place.Part, static_cast<int64_t>(part));
            }
        }
    return table;
}

void MakeClassic(const ExtTable& extended, FileData& classic) {
    const int kind = extended.Kind();
    const std::string kindName = ExtKindName(kind);
    // A classic table of another kind, or any buttons table, has no mapping here.
    if (kind != classic.Kind() || kind == KindButtons)
        throw Error("A " + kindName + " table has no classic form.");
    const uint32_t classicEntries = ExtendedEntries(kind, classic.OutputEntrycount());
    // The limit is the classic count converted: for portdata, 221 classic entries allow 111
    // extended ones, and the message names entry 111 as the first that does not fit.
    if (extended.Entries() > classicEntries)
        throw Error(kindName + " entry " + std::to_string(classicEntries) + " does not fit: a classic " + kindName +
                    " table has " + std::to_string(classicEntries) + " entries.");

    // Every field must be one that the classic table holds, or hold only its default.
    std::vector<bool> classicField(0x10000, false);
    // The mask, indexed by field id, marks each field that some classic variable lands in; for
    // portdata the talking half is marked too.
    for (int v = 0; v < classic.Varcount(); ++v)
        for (const ClassicPlace& place : ClassicPlaces(kind, v, 0)) {
            classicField[place.Id] = true;
            if (kind == KindPortdata) classicField[place.Id + 1u] = true;
        }
    for (const ExtField& field : extended.Fields()) {
        // A field the classic table lacks passes only when each of its integers equals the
        // catalogue default (per-entry fields) or 0 (buffers and unknown fields). The first other
        // value throws.
        if (classicField[field.Id]) continue;
        const FieldInfo* info = FindField(kind, field.Id);
        const bool perEntry = info && (info->Shape == FieldShape::Single || info->Shape == FieldShape::Several);
        for (uint64_t i = 0; i < field.Count(); ++i) {
            const uint64_t value = extended.Get(field, i);
            if (value == (perEntry ? info->Default : 0)) continue;
            const std::string where = perEntry ? Place(extended, static_cast<uint32_t>(i), info, 0) + " = " + std::to_string(value)
                                               : FieldLabel(kind, field.Id);
            throw Error(where + " does not fit: classic " + kindName + " tables have no " + FieldLabel(kind, field.Id) + ".");
        }
    }

    for (int e = 0; e < classic.OutputEntrycount(); ++e)
        for (int v = 0; v < classic.Varcount(); ++v) {
            uint64_t value = 0;
            for (const ClassicPlace& place : ClassicPlaces(kind, v, e)) {
                // A place beyond the extended table's entries contributes nothing, so that part
                // stays 0 in the classic value.
                if (place.Entry >= extended.Entries()) continue;
                const uint64_t part = extended.Value(place.Id, place.Entry, place.Part);
                const FieldInfo* info = FindField(kind, place.Id);
                const int width = place.Bits ? place.Bits / 8 : classic.Size(v);
                const std::string where = Place(extended, place.Entry, info, place.Part) + " = " + std::to_string(part);
                // The check is against the unsigned maximum, since Value returns the field's bytes
                // unsigned.
                if (part > WidthMaximum(width))
                    throw Error(where + " does not fit: a classic " + kindName + " table holds " +
                                std::to_string(width) + (width == 1 ? " byte" : " bytes") + " there.");
                // A nonzero value cannot be stored for an entry outside the variable's classic
                // range; a zero there is passed over.
                if (part != 0 && !classic.HasValue(e, v))
                    throw Error(where + " does not fit: a classic " + kindName + " table holds it only for entries " +
                                std::to_string(classic.VarStart(v)) + " to " + std::to_string(classic.VarEnd(v)) + ".");
                // Parts are ORed in at their shifts, so the two techdata halves recombine into one
                // four-byte value.
                value |= part << place.Shift;
            }
            classic.SetValue(e, v, static_cast<int32_t>(static_cast<uint32_t>(value)));
        }
}

}  // namespace ostrel
