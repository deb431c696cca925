#pragma once
// Tables of varied values for tests and benchmarks of the shown pages: the placeholder tables hold
// zeros, so that showing one entry after another would change nothing.
#include <cstdint>

#include "dat/FileData.h"

namespace ostrel::test {

// Fills every value of `table` with a byte from a simple generator started at `seed`, so that every
// control of a page changes from one entry to the next and references spread over many entries.
inline void FillVaried(FileData& table, uint32_t seed) {
    for (int e = 0; e < table.OutputEntrycount(); ++e)
        for (int v = 0; v < table.Varcount(); ++v) {
            seed = seed * 1103515245u + 12345u;
            table.SetValue(e, v, static_cast<int32_t>(seed >> 16 & 0xFFu));
        }
}

}  // namespace ostrel::test
