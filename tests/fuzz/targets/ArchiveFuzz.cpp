// Archives through the program's MPQ layer: opened, probed for what an import takes, every such
// file read, the file list read, as an import and a preview do.
#include "FuzzTarget.h"
#include "archives/Import.h"
#include "archives/Mpq.h"

OSTREL_FUZZ_TARGET(archive) {
    using namespace ostrel;
    std::string path = fuzz::ScratchFile(data, size, ".mpq");
    FindArchiveInFile(path);
    MpqArchivePtr archive = MpqArchive::Open(path, PriorityImport);
    if (!archive) return 0;
    ProbeImport(*archive);
    for (const auto& [internalName, fileName] : ImportedNames()) {
        std::string why;
        std::optional<Bytes> bytes = archive->ReadFile(internalName, MpqFile::DefaultMaxFileSize, &why);
        if (bytes && bytes->size() > MpqFile::DefaultMaxFileSize) __builtin_trap();
    }
    archive->ListedNames();
    ArchiveSet set{archive.get()};
    set.ReadFile("unit\\cmdbtns\\cmdicons.grp");
    return 0;
}
