// Clipboard records from other programs: a record that names a kind is pasted only when it fits.
#include <array>

#include "FuzzTarget.h"
#include "dat/FormatFiles.h"
#include "dat/Kinds.h"
#include "editor/Clipboard.h"

OSTREL_FUZZ_TARGET(clipboard) {
    using namespace ostrel;
    static std::array<FileData, DatKindCount> tables = [] {
        std::array<FileData, DatKindCount> loaded;
        for (int k = 0; k < DatKindCount; ++k) LoadFormatFile(loaded[static_cast<size_t>(k)], k, fuzz::ResourcesFolder());
        return loaded;
    }();
    Bytes record(data, data + size);
    std::optional<int32_t> kind = ClipRecordKind(record);
    if (!kind || *kind < 0 || *kind >= DatKindCount) return 0;
    FileData& table = tables[static_cast<size_t>(*kind)];
    if (ClipRecordFits(record, table)) PasteClipRecord(record, table, table.OutputEntrycount() - 1);
    return 0;
}
