/*
 * Builds extended table images byte by byte. Put writes little-endian integers of a given width.
 * WriteExtTable lays out a 16-byte header, one 12-byte descriptor per field and then each field's
 * data, and DataOffset computes the same layout, so descriptors and tests agree on where the data
 * lies. ExtTableOfKind fills an ExtSpec from the kind's known fields with pseudo-random values
 * driven by `seed`, so equal arguments give equal tables.
 */
#include "support/ExtDatWriter.h"

#include <map>

#include "dat/ExtDatFields.h"

namespace ostrel::test {

namespace {

// Keeps only the low `width` bytes, lowest first: 0x1234 at width 1 gives the single byte 0x34.
void Put(Bytes& out, uint64_t value, int width) {
    for (int b = 0; b < width; ++b) out.push_back(static_cast<uint8_t>(value >> (8 * b)));
}

}  // namespace

// Flags 2 give width 4; FlagsOfWidth maps any width other than 1, 2 or 4 to 3, which is width 8.
int WidthOfFlags(uint16_t flags) { return 1 << (flags & 3); }
uint16_t FlagsOfWidth(int width) { return width == 1 ? 0 : width == 2 ? 1 : width == 4 ? 2 : 3; }

Bytes Integers(const std::vector<uint64_t>& values, int width) {
    Bytes out;
    for (uint64_t value : values) Put(out, value, width);
    return out;
}

Bytes WriteExtTable(const ExtSpec& spec) {
    Bytes out = {'D', 'a', 't', '+'};
    Put(out, spec.Major, 2);
    Put(out, spec.Minor, 2);
    Put(out, spec.Entries, 4);
    Put(out, spec.FieldCount.value_or(static_cast<uint32_t>(spec.Fields.size())), 4);
    for (const RawField& field : spec.Fields) {
        Put(out, field.Id, 2);
        Put(out, field.Flags, 2);
        // Without an override, the descriptor points where DataOffset places this id, which
        // matches where the second loop writes the data as long as ids are distinct.
        Put(out, field.Offset.value_or(DataOffset(spec, field.Id)), 4);
        Put(out, field.Length.value_or(static_cast<uint32_t>(field.Data.size())), 4);
    }
    for (const RawField& field : spec.Fields) {
        out.insert(out.end(), spec.Gap, 0xEE);
        out.insert(out.end(), field.Data.begin(), field.Data.end());
    }
    return out;
}

// The header and descriptors take 16 bytes plus 12 per field, then each field adds Gap and its
// data: two fields of 6 and 4 bytes with Gap 2 start at 42 and 50. An unknown id gives the offset
// just past all the data, and a repeated id gives the first field's place.
uint32_t DataOffset(const ExtSpec& spec, uint16_t id) {
    auto at = static_cast<uint32_t>(16 + 12 * spec.Fields.size());
    for (const RawField& field : spec.Fields) {
        at += spec.Gap;
        if (field.Id == id) return at;
        at += static_cast<uint32_t>(field.Data.size());
    }
    return at;
}

RawField* FindRaw(ExtSpec& spec, uint16_t id) {
    for (RawField& field : spec.Fields)
        if (field.Id == id) return &field;
    return nullptr;
}

ExtSpec ExtTableOfKind(int kind, uint32_t entries, int width, uint32_t seed) {
    ExtSpec spec;
    spec.Entries = entries;
    // Each call advances `seed` and takes the bits above the low 8 modulo `limit`; a limit of 0
    // gives 0.
    auto next = [&seed](uint64_t limit) {
        seed = seed * 1103515245u + 12345u;
        return limit == 0 ? 0 : (seed >> 8) % limit;
    };
    // The buffers first, so that the offset and length fields can point into them.
    std::map<uint16_t, std::vector<uint64_t>> perEntry;  // offset/length fields' values
    std::map<uint16_t, std::vector<uint64_t>> buffers;
    for (const FieldInfo& info : KnownFields(kind)) {
        if (info.Shape == FieldShape::RequirementBuffer) {
            std::vector<uint64_t>& buffer = buffers[info.Id];
            std::vector<uint64_t>& offsets = perEntry[info.Offset];
            buffer.push_back(0);  // offset 0 means "no requirement"
            for (uint32_t e = 0; e < entries; ++e) {
                if (e % 2) {
                    offsets.push_back(0);
                    continue;
                }
                // Offsets count buffer items, not bytes. Each even entry gets 0 to 2 items from
                // 0xFF00 up, followed by 0xFFFF; with two entries the offsets are 1 and 0.
                offsets.push_back(buffer.size());
                for (uint64_t i = 0, n = next(3); i < n; ++i) buffer.push_back(0xFF00 + next(0x40));
                buffer.push_back(0xFFFF);
            }
        } else if (info.Shape == FieldShape::ListBuffer && !perEntry.count(info.Offset)) {
            // Fields sharing an offset field get one set of offsets and lengths. Entry e holds e %
            // 4 items after those of earlier entries: entries 0 to 4 have lengths 0, 1, 2, 3, 0
            // and offsets 0, 0, 1, 3, 6.
            std::vector<uint64_t>& offsets = perEntry[info.Offset];
            std::vector<uint64_t>& lengths = perEntry[info.Length];
            uint64_t at = 0;
            for (uint32_t e = 0; e < entries; ++e) {
                offsets.push_back(at);
                lengths.push_back(e % 4);
                at += e % 4;
            }
        }
    }
    for (const FieldInfo& info : KnownFields(kind)) {
        RawField field;
        field.Id = info.Id;
        int w = info.Width;
        std::vector<uint64_t> values;
        if (info.Shape == FieldShape::RequirementBuffer) {
            values = buffers[info.Id];
        } else if (info.Shape == FieldShape::ListBuffer) {
            const std::vector<uint64_t>& lengths = perEntry[info.Length];
            uint64_t total = 0;
            for (uint64_t length : lengths) total += length;
            // The list holds as many items as the lengths add up to, written at the field's own
            // width.
            for (uint64_t i = 0; i < total; ++i) values.push_back(next(w >= 2 ? 60000 : 250));
        } else if (perEntry.count(info.Id)) {
            values = perEntry[info.Id];
            // The `width` override applies to offset, length and plain fields, never to the
            // buffers.
            if (width) w = width;
        } else {
            if (width) w = width;
            // Values stay below 2^30 at width 4 or 8, and below 256^w otherwise, so they fit the
            // width.
            const uint64_t limit = w >= 4 ? 1u << 30 : uint64_t{1} << (8 * w);
            for (uint64_t i = 0; i < uint64_t{entries} * info.Count; ++i) values.push_back(next(limit));
        }
        field.Flags = FlagsOfWidth(w);
        field.Data = Integers(values, w);
        spec.Fields.push_back(std::move(field));
    }
    return spec;
}

}  // namespace ostrel::test
