#pragma once
#include <cstddef>

#include "util/FileIo.h"

namespace ostrel::test {

// Where every string of SharedStartsWithoutZero starts: inside the positions, whose bytes (1, 1)
// hold no zero.
inline constexpr size_t SharedStart = 0x0101;

// A string table of `size` bytes whose strings all start at SharedStart and have no terminating
// zero, so each runs to the end of the table: at 60 KB some 29,000 strings of nearly 60 KB each.
// `textBytes` of text follow the positions.
inline Bytes SharedStartsWithoutZero(size_t size, size_t textBytes = 2000) {
    const size_t count = (size - 2 - textBytes) / 2;
    Bytes image(size, 'x');
    image[0] = static_cast<uint8_t>(count & 0xFF);
    image[1] = static_cast<uint8_t>(count >> 8);
    for (size_t i = 0; i < count; ++i) image[2 + 2 * i] = image[3 + 2 * i] = 1;
    return image;
}

}  // namespace ostrel::test
