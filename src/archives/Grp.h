#pragma once
#include <cstdint>
#include <vector>

#include "util/FileIo.h"

namespace ostrel {

// GRP graphics of the game: a 6-byte header (frame count, box width, box height, 16 bits each),
// then per frame 8 bytes (left, top, width, height of its pixels inside the box, 8 bits each, and
// the 32-bit file position of its line table). A line table holds one 16-bit position per line,
// counted from the start of the line table; each line is a sequence of runs:
//   0x80 | n          n transparent pixels
//   0x40 | n, colour  n pixels of one colour
//   n (below 0x40)    n pixels copied from the next n bytes
// Several frames may share one line table.
//
// Some of the game's graphics keep their frames uncompressed instead: at a frame's position lie
// its Width x Height palette indices, row by row, with index 0 for an empty pixel. The header does
// not say which form a file uses; ReadGrpHeader tells them apart by the room each frame's data
// takes (see GrpEncoding).

struct GrpFrameInfo {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    uint32_t Offset = 0;  // of the line table, or of the pixels of an uncompressed frame
};

enum class GrpEncoding {
    RunLength,
    // Chosen when every frame's data takes exactly Width x Height bytes (up to the next frame's data;
    // the last one at least that many up to the end) and at least one frame's data does not begin
    // like a line table (its first line right after the table, every line inside its data).
    Uncompressed,
};

struct GrpHeader {
    GrpEncoding Encoding = GrpEncoding::RunLength;
    int FrameCount = 0;
    int BoxWidth = 0;
    int BoxHeight = 0;
    std::vector<GrpFrameInfo> Frames;
};

// The pixels of one frame, row by row: Width x Height palette indices and as many opacity marks
// (1 opaque, 0 transparent; a transparent pixel's index is 0).
struct GrpFrame {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Pixels;
    std::vector<uint8_t> Opaque;

    bool operator==(const GrpFrame&) const = default;
};

// Reads the header and the frame table and finds the encoding. Throws Error when they do not lie
// inside the bytes.
GrpHeader ReadGrpHeader(const Bytes& grp);

// Decodes frame `index`. Throws Error when the index names no frame or its data leaves the bytes.
// A line whose runs go past the frame's width is cut at the width.
GrpFrame DecodeGrpFrame(const Bytes& grp, int index);
GrpFrame DecodeGrpFrame(const Bytes& grp, const GrpHeader& header, int index);

// A GRP of the given frames. Frames with equal pixels share their data. Throws Error when a frame
// does not fit the format (over 255 pixels wide or high, pixel and mark counts that do not match
// its size, more than 65535 frames, a box over 65535 pixels, a frame whose lines exceed 64 KB).
Bytes EncodeGrp(int boxWidth, int boxHeight, const std::vector<GrpFrame>& frames);

}  // namespace ostrel
