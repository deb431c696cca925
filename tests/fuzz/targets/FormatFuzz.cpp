// DAT format files: any text is read into a table or refused with a message.
#include "FuzzTarget.h"
#include "dat/FileData.h"
#include "util/Error.h"

OSTREL_FUZZ_TARGET(format) {
    using namespace ostrel;
    if (size == 0) return 0;
    // The first byte picks the kind: units reads interleaved groups, the others refuse them.
    std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    FileData table;
    table.SetKind(data[0] % 11);
    try {
        table.ReadFormat(SplitLines(text), "fuzz.def");
    } catch (const Error&) {
        return 0;
    }
    // A table that was taken decodes and encodes a file of its size without leaving it.
    Bytes image(table.FileSize());
    for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i * 31 + 7);
    table.Decode(image);
    if (table.Encode().size() != table.EncodedSize()) __builtin_trap();
    return 0;
}
