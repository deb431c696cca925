#pragma once
#include <initializer_list>

#include "util/FileIo.h"

namespace ostrel::test {

// Bytes written as a list of numbers and characters: ByteList({2, 0, 'A', 0}).
inline Bytes ByteList(std::initializer_list<int> values) {
    Bytes bytes;
    for (int v : values) bytes.push_back(static_cast<uint8_t>(v));
    return bytes;
}

}  // namespace ostrel::test
