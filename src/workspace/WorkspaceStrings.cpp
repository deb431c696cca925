// String tables and the items of list controls, with their messages.
#include "strings/ListFill.h"
#include "strings/Tbl.h"
#include "util/Error.h"
#include "workspace/Workspace.h"

namespace ostrel {

bool Workspace::LoadCustomFile(CustomFile& file, const std::string& path) {
    try {
        file.LoadFile(path);
        return true;
    } catch (const Error& e) {
        ui_.Error(e.what());
        return false;
    }
}

const CustomFile& Workspace::TblInUse(int tblKind) const {
    auto k = static_cast<size_t>(tblKind);
    return TblFromArchive[k] ? ArchiveTbls[k] : Tbls[k];
}

std::optional<Lines> Workspace::TblToList(const CustomFile& file, int forKind) {
    bool isImagesTable = &file == &Tbls[TblImages] || &file == &ArchiveTbls[TblImages];
    try {
        return ostrel::TblToList(file, TblListHasNone(forKind, isImagesTable));
    } catch (const Error& e) {
        ui_.Error(e.what());
        return std::nullopt;
    }
}

Lines Workspace::FillFromListFile(const std::string& name) {
    try {
        return ostrel::FillFromListFile(ProgramDir, name);
    } catch (const Error& e) {
        ui_.Error(e.what());
        return {};
    }
}

Lines Workspace::FillFromTbl(const std::string& name, int forKind) {
    int tblKind = TblKindNamed(name);
    if (tblKind < 0) return {};
    return TblToList(TblInUse(tblKind), forKind).value_or(Lines{});
}

}  // namespace ostrel
