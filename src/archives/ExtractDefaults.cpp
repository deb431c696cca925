/*
 * Copies the game's own data tables, string tables, icon file and palettes out of its base
 * archives into the program's Default folder. ExtractGameDefaults opens the base archives as one
 * ArchiveSet and loads each format file to learn the size every .dat must have. It then handles
 * the files in a fixed order, and a Writer records each as Written, Kept or Problem in an
 * ExtractReport, counting one progress step per file or palette group. A missing game folder, no
 * archives at all or a failed write stop the whole run by throwing; trouble with a single file
 * only lands in the report.
 */
#include "archives/ExtractDefaults.h"

#include <algorithm>
#include <array>
#include <optional>

#include "archives/ArchiveNames.h"
#include "archives/GameInstall.h"
#include "archives/Palette.h"
#include "archives/Placeholders.h"
#include "dat/FileData.h"
#include "dat/FormatFiles.h"
#include "dat/Kinds.h"
#include "util/Error.h"
#include "util/FileIo.h"
#include "util/Paths.h"

namespace ostrel {

namespace {

// The tileset palettes, in the order tried; the units and terrain palettes are taken from the first.
constexpr const char* TilesetPalettes[] = {"badlands", "platform", "install", "ashworld",
                                           "jungle",   "desert",   "ice",     "twilight"};
// The command-button PCX whose trailing palette becomes IconPal.pal.
constexpr const char* IconPcxName = "unit\\cmdbtns\\ticon.pcx";

// The palette at the end of a 256-colour PCX image: a 12 followed by 768 bytes of red, green, blue.
std::optional<Bytes> PcxPalette(const Bytes& pcx) {
    constexpr size_t size = 769;
    // The file must hold at least a 128-byte header plus the marker and palette, and the marker
    // sits 769 bytes from the end; for a 1000-byte file that is index 231.
    if (pcx.size() < 128 + size || pcx[pcx.size() - size] != 12) return std::nullopt;
    // The last 768 bytes are the 256 colours of three bytes each; for the 1000-byte file, bytes
    // 232 to 999.
    return Bytes(pcx.end() - 768, pcx.end());
}

// Collects the outcome of each file in `report` and counts progress steps. It holds references to
// the program folder and the progress callback, so it must not outlive them; it lives only inside
// ExtractGameDefaults, whose parameters they are.
class Writer {
public:
    Writer(const std::string& programDir, bool force, const std::function<void(int)>& progress)
        : programDir_(programDir), force_(force), progress_(progress) {
        report.DefaultFolder = ProgramSubfolder(programDir, "Default");
    }

    // Writes Default/<name> unless a file there is the person's own.
    void Put(const std::string& name, const Bytes& data) {
        std::string path = ResolveNoCase(report.DefaultFolder, name);
        // Only an existing file that is not a placeholder is kept, and only without `force`; a
        // missing file or a placeholder is always overwritten.
        if (FileExists(path) && !force_ && !IsPlaceholderDefault(programDir_, name)) {
            report.Files.push_back({ExtractedFile::Outcome::Kept, name, ""});
            return;
        }
        WriteFileSafely(path, data);
        report.Files.push_back({ExtractedFile::Outcome::Written, name, ""});
    }
    void Problem(const std::string& name, const std::string& detail) {
        report.Files.push_back({ExtractedFile::Outcome::Problem, name, detail});
    }
    void Missing(const std::string& name, const std::string& from) {
        Problem(name, "The game's archives hold no " + from + " (for " + name + ").");
    }
    void Step() {
        if (progress_) progress_(++steps_);
    }

    ExtractReport report;

private:
    const std::string& programDir_;
    bool force_;
    const std::function<void(int)>& progress_;
    int steps_ = 0;
};

}  // namespace

// Counts the report entries with the given outcome.
int ExtractReport::Count(ExtractedFile::Outcome outcome) const {
    return static_cast<int>(
        std::count_if(Files.begin(), Files.end(), [outcome](const ExtractedFile& f) { return f.Result == outcome; }));
}

// Only Written entries count, and the name must match exactly, so the combined "Units.pal and
// Terrain.pal" problem name never matches a single palette.
bool ExtractReport::Wrote(const std::string& name) const {
    return std::any_of(Files.begin(), Files.end(), [&](const ExtractedFile& f) {
        return f.Result == ExtractedFile::Outcome::Written && f.Name == name;
    });
}

ExtractReport ExtractGameDefaults(const std::string& programDir, const std::string& gameDir, bool force,
                                  const std::function<void(int)>& progress) {
    if (!DirectoryExists(gameDir)) throw Error("The game folder \"" + gameDir + "\" does not exist.");
    BaseArchiveSlots archives = OpenBaseArchives(gameDir);
    ArchiveSet set;
    // The slots keep ownership of the archives; the set is given raw pointers, so `archives` must
    // stay alive while `set` is read.
    for (const MpqArchivePtr& archive : archives) set.Add(archive.get());
    if (set.Archives().empty())
        throw Error("\"" + gameDir + "\" holds none of the game's archives (StarDat.mpq, BrooDat.mpq, Patch_rt.mpq).");

    std::array<FileData, DatKindCount> formats;
    // The format files give the exact size each .dat must have, checked below.
    for (int k = 0; k < DatKindCount; ++k) LoadFormatFile(formats[static_cast<size_t>(k)], k, programDir);

    Writer out(programDir, force, progress);
    // The folder must exist before the first Put writes into it.
    MakeFolder(out.report.DefaultFolder);

    for (int kind = 0; kind < DatKindCount; ++kind) {
        std::string name = DatFileName(kind) + ".dat";
        std::optional<Bytes> bytes = set.ReadFile(DatInternalName(kind));
        const uint32_t size = formats[static_cast<size_t>(kind)].FileSize();
        if (!bytes) {
            out.Missing(name, DatInternalName(kind));
        } else if (bytes->size() != size) {
            out.Problem(name, DatInternalName(kind) + " has " + std::to_string(bytes->size()) + " bytes, not the " +
                                  std::to_string(size) + " of the format file; Default/" + name +
                                  " is left as it is.");
        } else {
            out.Put(name, *bytes);
        }
        // One step per kind whatever the outcome, so the progress count reaches its end even when
        // files fail.
        out.Step();
    }
    for (int k = 0; k < TblKindCount; ++k) {
        std::string name = TblFileName(k) + ".tbl";
        if (std::optional<Bytes> bytes = set.ReadFile(TblInternalName(k)))
            out.Put(name, *bytes);
        else
            out.Missing(name, TblInternalName(k));
        out.Step();
    }
    if (std::optional<Bytes> bytes = set.ReadFile(IconsInternalName))
        out.Put(IconsFileName, *bytes);
    else
        out.Missing(IconsFileName, IconsInternalName);
    out.Step();

    std::optional<Bytes> tileset;
    // The first palette found wins; later names are tried only when every earlier one is absent.
    for (const char* name : TilesetPalettes)
        if ((tileset = set.ReadFile(std::string("tileset\\") + name + ".wpe"))) break;
    if (tileset) {
        // Decoded and encoded again to turn the .wpe into the program's palette form; both palette
        // files get the same bytes.
        Bytes palette = EncodePalette(DecodePalette(*tileset, "The tileset palette"));
        out.Put("Units.pal", palette);
        out.Put("Terrain.pal", palette);
    } else {
        // A single Problem entry stands for both palette files.
        out.Missing("Units.pal and Terrain.pal", "tileset palette (tileset\\*.wpe)");
    }
    out.Step();
    std::optional<Bytes> pcx = set.ReadFile(IconPcxName);
    // No PCX and a PCX without a trailing palette both end as Missing.
    std::optional<Bytes> iconPalette = pcx ? PcxPalette(*pcx) : std::nullopt;
    if (iconPalette)
        out.Put("IconPal.pal", EncodePalette(DecodePalette(*iconPalette, IconPcxName)));
    else
        out.Missing("IconPal.pal", std::string(IconPcxName) + " with a palette");
    out.Step();
    return out.report;
}

}  // namespace ostrel
