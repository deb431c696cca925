/*
 * Checks the GRP codec. ReadGrpHeader reads the frame count, box size and 8-byte frame entries,
 * and tells run-length frames from uncompressed ones. DecodeGrpFrame turns one frame into Width x
 * Height palette indices, with a parallel Opaque mark for each pixel. EncodeGrp writes frames in
 * run-length form. Hand-built byte strings fix the layout, random frames must survive encoding and
 * decoding unchanged, and cut or scrambled input must raise Error rather than crash.
 */
#include <gtest/gtest.h>

#include <random>

#include "archives/Grp.h"
#include "support/ByteList.h"
#include "util/Error.h"

namespace ostrel {
namespace {

constexpr auto B = test::ByteList;

// One frame of 6 x 2 pixels at (1, 2) in an 8 x 4 box, its line table at 14:
//   line 0: 2 transparent, 3 x colour 7, copy [9]
//   line 1: copy [1 2 3], 3 transparent
const Bytes Handmade = B({1, 0, 8, 0, 4, 0,            // header
                          1, 2, 6, 2, 14, 0, 0, 0,     // frame 0
                          4, 0, 9, 0,                  // line table
                          0x82, 0x43, 7, 0x01, 9,      // line 0
                          0x03, 1, 2, 3, 0x83});       // line 1

GrpFrame Frame(int left, int top, int width, int height, std::vector<uint8_t> pixels, std::vector<uint8_t> opaque) {
    return {left, top, width, height, std::move(pixels), std::move(opaque)};
}

// The line table at 14 holds 4 and 9, counted from the table itself, so the lines start at bytes
// 18 and 23; a high-bit byte gives transparent pixels, 0x40 plus a count repeats the next byte,
// and a small count copies that many bytes.
TEST(Grp, DecodesEveryKindOfRun) {
    GrpHeader header = ReadGrpHeader(Handmade);
    EXPECT_EQ(header.FrameCount, 1);
    EXPECT_EQ(header.BoxWidth, 8);
    EXPECT_EQ(header.BoxHeight, 4);
    EXPECT_EQ(DecodeGrpFrame(Handmade, 0), Frame(1, 2, 6, 2, {0, 0, 7, 7, 7, 9, 1, 2, 3, 0, 0, 0},
                                                 {0, 0, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0}));
}

TEST(Grp, RunsPastTheWidthAreCut) {
    // Byte 16, 0x48, asks for 8 pixels of colour 5 on a 4-pixel line, and 0x10 after it would copy
    // bytes that are not there; decoding stops once the line is full, so neither matters.
    Bytes grp = B({1, 0, 4, 0, 1, 0, 0, 0, 4, 1, 14, 0, 0, 0, 2, 0, 0x48, 5, 0x10});
    EXPECT_EQ(DecodeGrpFrame(grp, 0), Frame(0, 0, 4, 1, {5, 5, 5, 5}, {1, 1, 1, 1}));
}

TEST(Grp, EveryTruncationIsAClearError) {
    for (size_t size = 0; size < Handmade.size(); ++size) {
        // Every shorter prefix, the empty one included, must throw.
        Bytes cut(Handmade.begin(), Handmade.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_THROW(DecodeGrpFrame(cut, 0), Error) << size;
    }
}

TEST(Grp, NamesTheFrameThatDoesNotExist) {
    // Below zero, one past the last and far beyond all give the same message with the real count.
    for (int index : {-1, 1, 70000}) {
        try {
            DecodeGrpFrame(Handmade, index);
            FAIL() << index;
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), "The GRP has no frame " + std::to_string(index) + " (it has 1).");
        }
    }
}

TEST(Grp, ALineTableOutsideTheDataIsAnError) {
    Bytes grp = Handmade;
    // Bytes 10 to 13 hold frame 0's 32-bit offset, so setting the outer two to 0xFF points it far
    // past the data.
    grp[10] = 0xFF;  // the line table far beyond the end
    grp[13] = 0xFF;
    EXPECT_THROW(DecodeGrpFrame(grp, 0), Error);
    // Announces 200 frames but has no room for their 8-byte entries.
    Bytes header = B({200, 0, 8, 0, 8, 0});  // 200 frames announced, none there
    EXPECT_THROW(ReadGrpHeader(header), Error);
}

// Two uncompressed frames in a 4 x 3 box: 2 x 2 pixels at (0, 1) and 3 x 1 at (1, 0), each at
// its position as Width x Height palette indices, 0 for an empty pixel.
const Bytes Uncompressed = B({2, 0, 4, 0, 3, 0,          // header
                              0, 1, 2, 2, 22, 0, 0, 0,   // frame 0
                              1, 0, 3, 1, 26, 0, 0, 0,   // frame 1
                              5, 0, 7, 8,                // frame 0's pixels
                              0, 9, 3});                 // frame 1's pixels

TEST(Grp, DecodesUncompressedFrames) {
    GrpHeader header = ReadGrpHeader(Uncompressed);
    EXPECT_EQ(header.Encoding, GrpEncoding::Uncompressed);
    // Data starts at 22, after 6 header bytes and two 8-byte entries; index 0 reads as empty, so
    // Opaque is 1 where the pixel is non-zero.
    EXPECT_EQ(DecodeGrpFrame(Uncompressed, header, 0), Frame(0, 1, 2, 2, {5, 0, 7, 8}, {1, 0, 1, 1}));
    EXPECT_EQ(DecodeGrpFrame(Uncompressed, header, 1), Frame(1, 0, 3, 1, {0, 9, 3}, {0, 1, 1}));
}

TEST(Grp, TellsTheEncodingByTheRoomOfEachFrame) {
    struct Case {
        const char* what;
        Bytes grp;
        GrpEncoding expected;
    } cases[] = {
        {"runs", Handmade, GrpEncoding::RunLength},
        {"pixels", Uncompressed, GrpEncoding::Uncompressed},
        // 3 x 2 pixels as two lines of 3 transparent: line table and runs take 6 bytes, as the
        // pixels would; data that reads as runs stays runs.
        {"runs of the pixels' size", B({1, 0, 3, 0, 2, 0, 0, 0, 3, 2, 14, 0, 0, 0, 4, 0, 5, 0, 0x83, 0x83}),
         GrpEncoding::RunLength},
        {"pixels with bytes after the last frame", [] { Bytes b = Uncompressed; b.push_back(0); return b; }(),
         GrpEncoding::Uncompressed},
        {"no frame with pixels", B({1, 0, 4, 0, 4, 0, 0, 0, 0, 0, 99, 0, 0, 0}), GrpEncoding::RunLength},
    };
    // A frame whose data room equals Width x Height may still be runs; data that decodes as runs
    // is kept as runs, and with no frame holding pixels the result is run-length.
    for (const Case& c : cases) EXPECT_EQ(ReadGrpHeader(c.grp).Encoding, c.expected) << c.what;
}

TEST(Grp, UncompressedPixelsOutsideTheDataAreAnError) {
    GrpHeader header = ReadGrpHeader(Uncompressed);
    Bytes cut(Uncompressed.begin(), Uncompressed.end() - 1);
    // Cutting the last byte leaves frame 0 (bytes 22 to 25) intact, but frame 1 needs bytes 26 to
    // 28.
    EXPECT_NO_THROW(DecodeGrpFrame(cut, header, 0));
    try {
        DecodeGrpFrame(cut, header, 1);
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Frame 1 of the GRP: its pixels lie outside the data.");
    }
}

// The uncompressed form of frames whose empty pixels are index 0.
Bytes UncompressedGrp(int boxWidth, int boxHeight, const std::vector<GrpFrame>& frames) {
    // Count and box sizes become a low byte followed by 0, so these callers keep them below 256.
    Bytes grp = B({static_cast<int>(frames.size()), 0, boxWidth, 0, boxHeight, 0});
    // Pixel data follows the header and all entries; each frame's offset is written as 4
    // little-endian bytes and then advanced by its pixel count.
    size_t at = 6 + 8 * frames.size();
    for (const GrpFrame& f : frames) {
        for (int v : {f.Left, f.Top, f.Width, f.Height}) grp.push_back(static_cast<uint8_t>(v));
        for (int shift : {0, 8, 16, 24}) grp.push_back(static_cast<uint8_t>(at >> shift));
        at += f.Pixels.size();
    }
    for (const GrpFrame& f : frames) grp.insert(grp.end(), f.Pixels.begin(), f.Pixels.end());
    return grp;
}

GrpFrame RandomFrame(std::mt19937& random, int width, int height) {
    // Random left and top in 0 to 255, the range of a one-byte field.
    GrpFrame f{static_cast<int>(random() % 256), static_cast<int>(random() % 256), width, height, {}, {}};
    for (int i = 0; i < width * height; ++i) {
        int mode = static_cast<int>(random() % 10);
        // Every third 40-pixel stretch is fully transparent; elsewhere about one pixel in ten is.
        uint8_t opaque = (i / 40) % 3 != 0 && mode != 0;  // long transparent stretches too
        // Six in ten pixels are 42, giving repeat runs, and the rest are random, giving copy runs.
        uint8_t pixel = mode < 6 ? 42 : static_cast<uint8_t>(random());  // long repeats too
        f.Opaque.push_back(opaque);
        // Transparent pixels hold 0 so that the frame equals what decoding returns.
        f.Pixels.push_back(opaque ? pixel : 0);
    }
    return f;
}

TEST(Grp, EncodeThenDecodeGivesTheFramesBack) {
    std::mt19937 random(3);
    std::vector<GrpFrame> frames = {RandomFrame(random, 255, 3), RandomFrame(random, 1, 1), RandomFrame(random, 0, 0),
                                    RandomFrame(random, 37, 255), RandomFrame(random, 200, 40)};
    // Wide runs of every kind: over 127 transparent, over 63 of one colour, over 63 to copy.
    GrpFrame wide{0, 0, 255, 3, std::vector<uint8_t>(765, 0), std::vector<uint8_t>(765, 0)};
    for (int x = 0; x < 255; ++x) {
        // Row 0 stays 255 transparent pixels, row 1 is 255 pixels of colour 9, and row 2 runs
        // through 0 to 254 with no repeats.
        wide.Opaque[static_cast<size_t>(255 + x)] = 1, wide.Pixels[static_cast<size_t>(255 + x)] = 9;
        wide.Opaque[static_cast<size_t>(510 + x)] = 1, wide.Pixels[static_cast<size_t>(510 + x)] = static_cast<uint8_t>(x);
    }
    frames.push_back(wide);

    // The box may exceed 255 because the header stores its sizes in 16 bits.
    Bytes grp = EncodeGrp(300, 280, frames);
    GrpHeader header = ReadGrpHeader(grp);
    EXPECT_EQ(header.FrameCount, static_cast<int>(frames.size()));
    EXPECT_EQ(header.BoxWidth, 300);
    EXPECT_EQ(header.BoxHeight, 280);
    for (size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(DecodeGrpFrame(grp, header, static_cast<int>(i)), frames[i]) << i;
}

TEST(Grp, UncompressedFramesOfEverySizeDecodeAsWritten) {
    std::mt19937 random(7);
    std::vector<GrpFrame> frames;
    for (auto [w, h] : {std::pair{40, 30}, {1, 1}, {0, 0}, {255, 2}, {3, 255}}) {
        GrpFrame f = RandomFrame(random, w, h);
        // The uncompressed form carries only indices, so the marks are rebuilt with index 0 as
        // empty.
        for (size_t i = 0; i < f.Pixels.size(); ++i) f.Opaque[i] = f.Pixels[i] != 0;
        frames.push_back(f);
    }
    Bytes grp = UncompressedGrp(255, 255, frames);
    GrpHeader header = ReadGrpHeader(grp);
    ASSERT_EQ(header.Encoding, GrpEncoding::Uncompressed);
    for (size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(DecodeGrpFrame(grp, header, static_cast<int>(i)), frames[i]) << i;
}

TEST(Grp, EqualFramesShareTheirData) {
    std::mt19937 random(5);
    GrpFrame a = RandomFrame(random, 20, 20);
    GrpFrame b = a;
    // b differs from a only in Left, so its pixel data is the same and must be stored once.
    b.Left = (a.Left + 1) % 256;
    GrpHeader header = ReadGrpHeader(EncodeGrp(40, 40, {a, b, RandomFrame(random, 20, 20)}));
    EXPECT_EQ(header.Frames[0].Offset, header.Frames[1].Offset);
    EXPECT_NE(header.Frames[0].Offset, header.Frames[2].Offset);
    EXPECT_EQ(header.Frames[1].Left, b.Left);
}

TEST(Grp, RefusesFramesTheFormatCannotHold) {
    struct Case {
        const char* what;
        GrpFrame frame;
    } cases[] = {
        {"too wide", Frame(0, 0, 256, 1, std::vector<uint8_t>(256), std::vector<uint8_t>(256))},
        {"negative", Frame(-1, 0, 1, 1, {0}, {0})},
        {"pixels missing", Frame(0, 0, 2, 2, {0, 0, 0}, {0, 0, 0, 0})},
        {"marks missing", Frame(0, 0, 1, 1, {0}, {})},
    };
    // A width of 256 overflows its byte, a negative offset has no encoding, and pixels or marks
    // fewer than Width x Height are refused; the box of 70000 below exceeds 16 bits.
    for (const Case& c : cases) EXPECT_THROW(EncodeGrp(8, 8, {c.frame}), Error) << c.what;
    EXPECT_THROW(EncodeGrp(70000, 8, {}), Error);
}

TEST(Grp, RandomAndDamagedBytesGiveErrorsNotCrashes) {
    std::mt19937 random(11);
    Bytes valid = EncodeGrp(64, 64, {RandomFrame(random, 30, 30), RandomFrame(random, 64, 10)});
    for (int round = 0; round < 3000; ++round) {
        Bytes grp;
        if (round % 2) {
            grp = valid;
            // Odd rounds damage four bytes of a valid GRP and then cut it to a random length; even
            // rounds use up to 199 random bytes.
            for (int n = 0; n < 4; ++n) grp[random() % grp.size()] = static_cast<uint8_t>(random());
            grp.resize(random() % (grp.size() + 1));
        } else {
            grp.resize(random() % 200);
            for (auto& b : grp) b = static_cast<uint8_t>(random());
            if (grp.size() > 1) grp[1] = 0;  // a modest frame count
        }
        try {
            GrpHeader header = ReadGrpHeader(grp);
            for (int i = 0; i < header.FrameCount; ++i) {
                try {
                    GrpFrame frame = DecodeGrpFrame(grp, header, i);
                    // A frame that does decode must hold exactly Width x Height pixels.
                    ASSERT_EQ(frame.Pixels.size(), static_cast<size_t>(frame.Width * frame.Height));
                } catch (const Error&) {
                }
            }
        } catch (const Error&) {
        }
    }
}

}  // namespace
}  // namespace ostrel
