/*
 * Sets up every kind's table from its format file, marks the table loaded and names each output
 * entry "<kind> e". Images and default files take their size from the loaded table's FileSize.
 */
#include "support/LoadedWorkspace.h"

#include "dat/FormatFiles.h"

namespace ostrel::test {

LoadedWorkspace::LoadedWorkspace() {
    for (int k = 0; k < DatKindCount; ++k) {
        FileData& table = Table(k);
        ws.FormatLines[static_cast<size_t>(k)] = LoadFormatFile(table, k, folder.Path());
        table.SetLoaded(true);
        Lines& names = ws.EntryLists[static_cast<size_t>(k)];
        for (int e = 0; e < table.OutputEntrycount(); ++e) names.push_back(DatFileName(k) + " " + std::to_string(e));
    }
}

std::string LoadedWorkspace::WriteDefault(int kind, uint8_t fill) {
    return folder.Write("Default/" + DatFileName(kind) + ".dat", Image(kind, fill));
}

Bytes LoadedWorkspace::Image(int kind, uint8_t fill) const {
    return Bytes(ws.Doc.Table(kind).FileSize(), fill);
}

}  // namespace ostrel::test
