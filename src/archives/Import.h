#pragma once
#include <array>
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

// The editor pages whose lists are filled from string table `tblKind`.
const std::vector<int>& PagesUsingTbl(int tblKind);
// The pages that draw the command icons.
const std::vector<int>& PagesUsingIcons();

}  // namespace ostrel
