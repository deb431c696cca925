// DAT files of every kind, decoded with the program's own format files and encoded back.
#include <array>

#include "FuzzTarget.h"
#include "dat/FormatFiles.h"
#include "dat/Kinds.h"
#include "util/Error.h"

namespace {
std::array<ostrel::FileData, ostrel::DatKindCount>& Tables() {
    static std::array<ostrel::FileData, ostrel::DatKindCount> tables = [] {
        std::array<ostrel::FileData, ostrel::DatKindCount> loaded;
        for (int k = 0; k < ostrel::DatKindCount; ++k)
            ostrel::LoadFormatFile(loaded[static_cast<size_t>(k)], k, ostrel::fuzz::ResourcesFolder());
        return loaded;
    }();
    return tables;
}
}  // namespace

OSTREL_FUZZ_TARGET(dat) {
    using namespace ostrel;
    Bytes bytes(data, data + size);
    for (FileData& table : Tables()) {
        // A file of the table's own size comes back byte for byte; any other is decoded as far as it goes.
        table.Decode(bytes);
        Bytes image = table.Encode();
        if (bytes.size() == table.FileSize() && image != bytes) __builtin_trap();
    }
    return 0;
}
