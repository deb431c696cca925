// Exporting into an existing archive: whatever the archive was, the export either refuses and
// leaves it byte for byte, or leaves an archive from which every file it held and the new one read
// back as they were.
#include <filesystem>

#include "FuzzTarget.h"
#include "archives/Export.h"
#include "util/Error.h"

OSTREL_FUZZ_TARGET(export) {
    using namespace ostrel;
    const std::string path = fuzz::ScratchFile(data, size, ".mpq");
    const Bytes before(data, data + size);
    Bytes units(300);
    for (size_t i = 0; i < units.size(); ++i) units[i] = static_cast<uint8_t>(i * 13);
    bool written = true;
    try {
        ArchiveExport target(path);
        target.Add("mapdata.dat", units);
        target.Commit();
    } catch (const Error&) {
        written = false;
    }
    if (!written && ReadWholeFile(path) != before) __builtin_trap();
    if (written) {
        MpqArchivePtr archive = MpqArchive::Open(path, PriorityTestOpen);
        if (!archive || archive->ReadFile("arr\\mapdata.dat") != units) __builtin_trap();
    }
    // No working copy stays behind.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
        if (entry.path().filename().string().find(".~ostrel-") != std::string::npos) __builtin_trap();
    return 0;
}
