// Palettes: the 1024- and 768-byte forms and JASC-PAL text.
#include "FuzzTarget.h"
#include "archives/Palette.h"
#include "util/Error.h"

OSTREL_FUZZ_TARGET(palette) {
    using namespace ostrel;
    try {
        Palette palette = DecodePalette(Bytes(data, data + size));
        if (DecodePalette(EncodePalette(palette)) != palette) __builtin_trap();
    } catch (const Error&) {
    }
    return 0;
}
