#include "support/StartupFolder.h"

#include <filesystem>

#include "dat/FormatFiles.h"
#include "dat/Kinds.h"

namespace fs = std::filesystem;

namespace ostrel::test {

uint32_t StartupFolder::DatSize(int kind) {
    FileData table;
    LoadFormatFile(table, kind, ResourcesDir());
    return table.FileSize();
}

std::string StartupFolder::GameLine() const { return "[Files]\r\nSC=" + Path() + "StarCraft\r\n"; }

StartupFolder::StartupFolder() {
    fs::copy(ResourcesDir() + "Data", Path() + "Data", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    for (int k = 0; k < DatKindCount; ++k) Write("Default/" + DatFileName(k) + ".dat", Bytes(DatSize(k), 0));
    for (int t = 0; t < TblKindCount; ++t) Write("Default/" + TblFileName(t) + ".tbl", Bytes{0, 0});
    Write("Default/cmdicons.grp", Bytes(16, 0));
    // A game folder (its program is enough to count as the game), so that the search asks nothing.
    Write("StarCraft/StarCraft.exe", "");
    Write("Ostrel.ini", "[Options]\r\nShowSplash=0\r\n" + GameLine());
}

}  // namespace ostrel::test
