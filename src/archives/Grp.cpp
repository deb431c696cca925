/*
 * Reads and writes GRP frame images: a 6-byte header with frame count, box width and box height,
 * an 8-byte entry per frame with left, top, width, height and a 32-bit data offset, then the frame
 * data. ReadGrpHeader parses the entries and lets FindEncoding decide whether the data is
 * run-length lines or raw pixels; DecodeGrpFrame then fills a frame's Pixels and Opaque arrays
 * from that. EncodeGrp always writes run-length data, and frames whose encoded data is identical
 * share a single copy. All numbers are little-endian.
 */
#include "archives/Grp.h"

#include <algorithm>
#include <map>
#include <string>

#include "util/Error.h"

namespace ostrel {

namespace {

constexpr size_t HeaderSize = 6;
constexpr size_t FrameEntrySize = 8;

// Little-endian, so bytes 0x34 0x12 read as 0x1234.
uint32_t Read16(const Bytes& b, size_t at) { return b[at] | (b[at + 1] << 8); }
uint32_t Read32(const Bytes& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
void Put16(Bytes& b, size_t at, uint32_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void Put32(Bytes& b, size_t at, uint32_t v) {
    Put16(b, at, v & 0xFFFF);
    Put16(b, at + 2, v >> 16);
}

std::string FrameText(int index) { return "Frame " + std::to_string(index) + " of the GRP"; }

// One line of runs into the frame's row `y`; runs past the width are cut.
void DecodeLine(const Bytes& grp, size_t at, int index, int y, GrpFrame& frame) {
    auto outside = [&] { return Error(FrameText(index) + ": line " + std::to_string(y) + " runs past the end of the data."); };
    // Offset of row y's first pixel in the frame's arrays.
    size_t row = static_cast<size_t>(y) * static_cast<size_t>(frame.Width);
    int x = 0;
    while (x < frame.Width) {
        if (at >= grp.size()) throw outside();
        uint8_t code = grp[at++];
        int count = 0;
        // A code with the high bit set skips that many transparent pixels: 0x85 skips 5. A skip
        // past the width simply ends the line.
        if (code & 0x80) {
            x += code & 0x7F;
            continue;
        }
        // Repeats one colour (low 6 bits) times: 0x45 0x07 draws colour 7 five times, cut at the
        // width.
        if (code & 0x40) {
            if (at >= grp.size()) throw outside();
            uint8_t colour = grp[at++];
            count = std::min(code & 0x3F, frame.Width - x);
            for (int i = 0; i < count; ++i, ++x) {
                frame.Pixels[row + static_cast<size_t>(x)] = colour;
                frame.Opaque[row + static_cast<size_t>(x)] = 1;
            }
            continue;
        }
        // Otherwise the code counts literal colour bytes, which must lie fully inside the data
        // even when the width cuts them.
        if (at + code > grp.size()) throw outside();
        count = std::min<int>(code, frame.Width - x);
        for (int i = 0; i < count; ++i, ++x) {
            frame.Pixels[row + static_cast<size_t>(x)] = grp[at + static_cast<size_t>(i)];
            frame.Opaque[row + static_cast<size_t>(x)] = 1;
        }
        // Advances past every literal byte, including those cut at the width, so the next code is
        // read from the right place.
        at += code;
    }
}

size_t Area(const GrpFrameInfo& info) { return static_cast<size_t>(info.Width) * static_cast<size_t>(info.Height); }

GrpFrame EmptyFrame(const GrpFrameInfo& info) {
    GrpFrame frame;
    frame.Left = info.Left;
    frame.Top = info.Top;
    frame.Width = info.Width;
    frame.Height = info.Height;
    // Every pixel starts as colour 0 and transparent, so skipped runs and unreached pixels stay
    // transparent.
    frame.Pixels.assign(Area(info), 0);
    frame.Opaque.assign(Area(info), 0);
    return frame;
}

// The run-length lines of a frame whose line table starts at `table`.
void DecodeRunLengthFrame(const Bytes& grp, size_t table, int index, GrpFrame& frame) {
    // Two bytes per row; each line position counts from the table's start.
    if (table + 2 * static_cast<size_t>(frame.Height) > grp.size())
        throw Error(FrameText(index) + ": its line table lies outside the data.");
    for (int y = 0; y < frame.Height; ++y)
        DecodeLine(grp, table + Read16(grp, table + 2 * static_cast<size_t>(y)), index, y, frame);
}

// The bytes from each frame's data to the next frame's data (or to the end of the bytes); 0 for
// data that starts beyond the end. Frames without pixels have no data, whatever their position says.
std::vector<size_t> FrameSpans(const Bytes& grp, const GrpHeader& header) {
    std::vector<size_t> starts;
    for (const GrpFrameInfo& info : header.Frames)
        if (Area(info) != 0) starts.push_back(info.Offset);
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    std::vector<size_t> spans;
    for (const GrpFrameInfo& info : header.Frames) {
        auto next = std::upper_bound(starts.begin(), starts.end(), static_cast<size_t>(info.Offset));
        size_t end = next == starts.end() ? grp.size() : *next;
        // With frames at 100 and 300 in a 500-byte file, the spans are 200 and 200; an offset
        // beyond the end gives 0.
        spans.push_back(info.Offset <= end ? end - info.Offset : 0);
    }
    return spans;
}

// Whether a frame's data begins like a line table: its first line right after the table, every
// line inside the frame's data. Uncompressed pixels rarely do (their first pixels are mostly empty).
bool LooksLikeRunLength(const Bytes& grp, const GrpFrameInfo& info, size_t span) {
    const size_t table = info.Offset;
    const size_t lines = 2 * static_cast<size_t>(info.Height);
    // The first line must begin right after the table, which is 2 × height bytes: 8 for a frame 4
    // rows high.
    if (span < lines || table + span > grp.size() || Read16(grp, table) != lines) return false;
    for (int y = 0; y < info.Height; ++y) {
        const size_t line = Read16(grp, table + 2 * static_cast<size_t>(y));
        // Each line must start after the table and before the frame's data ends.
        if (line < lines || line >= span) return false;
    }
    return true;
}

GrpEncoding FindEncoding(const Bytes& grp, const GrpHeader& header) {
    std::vector<size_t> spans = FrameSpans(grp, header);
    uint32_t lastStart = 0;
    for (const GrpFrameInfo& info : header.Frames)
        if (Area(info) != 0) lastStart = std::max(lastStart, info.Offset);
    bool anyPixels = false;
    for (size_t i = 0; i < header.Frames.size(); ++i) {
        const GrpFrameInfo& info = header.Frames[i];
        if (Area(info) == 0) continue;
        anyPixels = true;
        // Raw pixels take exactly width × height bytes, except that the last frame's data may be
        // followed by more bytes. Two 8×4 frames at 100 and 132 in a 170-byte file have spans 32
        // and 38 and both fit.
        bool fits = info.Offset == lastStart ? spans[i] >= Area(info) : spans[i] == Area(info);
        if (!fits) return GrpEncoding::RunLength;
    }
    // A file without any pixels is treated as run-length.
    if (!anyPixels) return GrpEncoding::RunLength;
    // Run-length data can take exactly that room too (also a damaged or cut one); only data that
    // does not begin like line tables is taken for pixels.
    for (size_t i = 0; i < header.Frames.size(); ++i)
        if (Area(header.Frames[i]) != 0 && !LooksLikeRunLength(grp, header.Frames[i], spans[i]))
            return GrpEncoding::Uncompressed;
    // Every frame both fits exactly and looks like a line table, so it is taken as run-length.
    return GrpEncoding::RunLength;
}

// Encodes one row: transparent stretches of up to 127 as 0x80|n, three to 63 equal opaque pixels
// as 0x40|n plus the colour, anything else as up to 63 literal bytes that stop before a run of
// three. The row transparent, transparent, 5, 5, 5, 5, 9, 8 gives 0x82, 0x44 0x05, 0x02 9 8.
void AppendRuns(const GrpFrame& frame, int y, Bytes& out) {
    size_t row = static_cast<size_t>(y) * static_cast<size_t>(frame.Width);
    auto opaque = [&](int x) { return frame.Opaque[row + static_cast<size_t>(x)] != 0; };
    auto pixel = [&](int x) { return frame.Pixels[row + static_cast<size_t>(x)]; };
    auto repeatAt = [&](int x) {
        int n = 1;
        while (x + n < frame.Width && n < 0x3F && opaque(x + n) && pixel(x + n) == pixel(x)) ++n;
        return n;
    };
    int x = 0;
    while (x < frame.Width) {
        if (!opaque(x)) {
            int n = 0;
            while (x + n < frame.Width && n < 0x7F && !opaque(x + n)) ++n;
            out.push_back(static_cast<uint8_t>(0x80 | n));
            x += n;
        } else if (int repeat = repeatAt(x); repeat >= 3) {
            out.push_back(static_cast<uint8_t>(0x40 | repeat));
            out.push_back(pixel(x));
            x += repeat;
        } else {
            int n = 0;
            while (x + n < frame.Width && n < 0x3F && opaque(x + n) && (n == 0 || repeatAt(x + n) < 3)) ++n;
            out.push_back(static_cast<uint8_t>(n));
            for (int i = 0; i < n; ++i) out.push_back(pixel(x + i));
            x += n;
        }
    }
}

// The line table and lines of one frame, positions counted from the table's start.
Bytes EncodeFrameData(const GrpFrame& frame, int index) {
    // The table is reserved first and filled in as each line is appended after it.
    Bytes data(2 * static_cast<size_t>(frame.Height));
    for (int y = 0; y < frame.Height; ++y) {
        // Line positions are 16-bit, so each line must start within 64 KB of the table.
        if (data.size() > 0xFFFF) throw Error(FrameText(index) + " holds more than 64 KB of lines.");
        Put16(data, 2 * static_cast<size_t>(y), static_cast<uint32_t>(data.size()));
        AppendRuns(frame, y, data);
    }
    return data;
}

}  // namespace

GrpHeader ReadGrpHeader(const Bytes& grp) {
    if (grp.size() < HeaderSize) throw Error("The GRP data is too short for a GRP header.");
    GrpHeader header;
    header.FrameCount = static_cast<int>(Read16(grp, 0));
    header.BoxWidth = static_cast<int>(Read16(grp, 2));
    header.BoxHeight = static_cast<int>(Read16(grp, 4));
    // Every frame entry must fit inside the data before any is read.
    if (HeaderSize + FrameEntrySize * static_cast<size_t>(header.FrameCount) > grp.size())
        throw Error("The GRP data is too short for its " + std::to_string(header.FrameCount) + " frames.");
    header.Frames.reserve(static_cast<size_t>(header.FrameCount));
    for (int i = 0; i < header.FrameCount; ++i) {
        size_t at = HeaderSize + FrameEntrySize * static_cast<size_t>(i);
        GrpFrameInfo info;
        // Position and size are single bytes, so each is at most 255.
        info.Left = grp[at];
        info.Top = grp[at + 1];
        info.Width = grp[at + 2];
        info.Height = grp[at + 3];
        info.Offset = Read32(grp, at + 4);
        header.Frames.push_back(info);
    }
    // The encoding is decided once for the whole file, not per frame.
    header.Encoding = FindEncoding(grp, header);
    return header;
}

// Parses the header again on each call; for many frames, the overload taking a header avoids that.
GrpFrame DecodeGrpFrame(const Bytes& grp, int index) { return DecodeGrpFrame(grp, ReadGrpHeader(grp), index); }

GrpFrame DecodeGrpFrame(const Bytes& grp, const GrpHeader& header, int index) {
    if (index < 0 || index >= header.FrameCount)
        throw Error("The GRP has no frame " + std::to_string(index) + " (it has " + std::to_string(header.FrameCount) +
                    ").");
    const GrpFrameInfo& info = header.Frames[static_cast<size_t>(index)];
    GrpFrame frame = EmptyFrame(info);
    // A frame with no area reads no data, whatever its offset says.
    if (frame.Pixels.empty()) return frame;
    if (header.Encoding == GrpEncoding::RunLength) {
        DecodeRunLengthFrame(grp, info.Offset, index, frame);
        return frame;
    }
    if (static_cast<size_t>(info.Offset) + frame.Pixels.size() > grp.size())
        throw Error(FrameText(index) + ": its pixels lie outside the data.");
    auto pixels = grp.begin() + static_cast<std::ptrdiff_t>(info.Offset);
    std::copy(pixels, pixels + static_cast<std::ptrdiff_t>(frame.Pixels.size()), frame.Pixels.begin());
    // In raw frames colour 0 counts as transparent.
    for (size_t i = 0; i < frame.Pixels.size(); ++i) frame.Opaque[i] = frame.Pixels[i] != 0;
    return frame;
}

Bytes EncodeGrp(int boxWidth, int boxHeight, const std::vector<GrpFrame>& frames) {
    // The frame count and box size are 16-bit header fields.
    if (frames.size() > 0xFFFF) throw Error("A GRP holds at most 65535 frames.");
    if (boxWidth < 0 || boxWidth > 0xFFFF || boxHeight < 0 || boxHeight > 0xFFFF)
        throw Error("A GRP frame box is at most 65535 pixels wide and high.");
    Bytes grp(HeaderSize + FrameEntrySize * frames.size());
    Put16(grp, 0, static_cast<uint32_t>(frames.size()));
    Put16(grp, 2, static_cast<uint32_t>(boxWidth));
    Put16(grp, 4, static_cast<uint32_t>(boxHeight));

    // Encoded frame data maps to its offset in the file, so identical frames share one copy.
    std::map<Bytes, uint32_t> written;  // frame data already in the file, by content
    for (size_t i = 0; i < frames.size(); ++i) {
        const GrpFrame& frame = frames[i];
        int index = static_cast<int>(i);
        auto fits = [](int v) { return v >= 0 && v <= 0xFF; };
        if (!fits(frame.Left) || !fits(frame.Top) || !fits(frame.Width) || !fits(frame.Height))
            throw Error(FrameText(index) + ": position and size must lie between 0 and 255.");
        size_t area = static_cast<size_t>(frame.Width) * static_cast<size_t>(frame.Height);
        if (frame.Pixels.size() != area || frame.Opaque.size() != area)
            throw Error(FrameText(index) + ": its pixels do not match its size.");

        Bytes data = EncodeFrameData(frame, index);
        // A new entry records the current end of the file, where its data is appended next.
        auto [it, added] = written.try_emplace(data, static_cast<uint32_t>(grp.size()));
        if (added) {
            // Frame offsets are 32-bit, so the file must stay below 4 GB.
            if (grp.size() + data.size() > 0xFFFFFFFFu) throw Error("The GRP would exceed 4 GB.");
            grp.insert(grp.end(), data.begin(), data.end());
        }
        size_t at = HeaderSize + FrameEntrySize * i;
        grp[at] = static_cast<uint8_t>(frame.Left);
        grp[at + 1] = static_cast<uint8_t>(frame.Top);
        grp[at + 2] = static_cast<uint8_t>(frame.Width);
        grp[at + 3] = static_cast<uint8_t>(frame.Height);
        // A repeated frame points at the data already written for its twin.
        Put32(grp, at + 4, it->second);
    }
    return grp;
}

}  // namespace ostrel
