#pragma once
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "archives/Mpq.h"
#include "dat/Kinds.h"

namespace ostrel {

// Which of the files an import takes an archive holds: the five string tables, the command icons
// and the eleven DAT files under the game's internal names.
struct ImportProbe {
    std::array<bool, TblKindCount> Tbl{};
    bool Icons = false;
    std::array<bool, DatKindCount> Dat{};

    bool AnyDat() const;
    // The progress divisor: the string tables found, the icons when found, and every DAT kind.
    int Divisor() const;
};

ImportProbe ProbeImport(const MpqArchive& archive);

// Every internal name an import takes, in probing order, with its plain file name.
const std::vector<std::pair<std::string, std::string>>& ImportedNames();

// Whether an archive's file list (MpqArchive::FileListNames) holds `internalName`, without regard to
// letter case or "/".
bool ListsName(const std::vector<std::string>& fileList, const std::string& internalName);

// The editor pages whose lists are filled from string table `tblKind`.
const std::vector<int>& PagesUsingTbl(int tblKind);
// The pages that draw the command icons.
const std::vector<int>& PagesUsingIcons();

}  // namespace ostrel
