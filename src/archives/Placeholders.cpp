#include "archives/Placeholders.h"

#include <array>
#include <cstdio>
#include <filesystem>

#include "archives/Grp.h"
#include "archives/Palette.h"
#include "dat/FormatFiles.h"
#include "dat/Kinds.h"
#include "strings/Tbl.h"
#include "util/Lines.h"
#include "util/Paths.h"

namespace ostrel {

namespace {

// StatTxtStrings pads stat_txt.tbl with filler strings up to this many entries, whatever the entry
// counts are.
constexpr int StatTxtMinimum = 1556;
// Used only when the Icons list is missing or empty.
constexpr int DefaultIconCount = 390;

// Lines of Data/<name>.txt, or nothing when it is absent.
Lines EntryNames(const std::string& programDir, const std::string& name) {
    // An absent file gives an empty list, which NamesOrNumbers then turns into numbered names.
    std::string path = ResolveNoCase(programDir, "Data/" + name + ".txt");
    return FileExists(path) ? LoadLines(path) : Lines{};
}

// A number with leading zeros up to `width` digits.
std::string Padded(int n, int width) {
    std::string text = std::to_string(n);
    // For example, Padded(7, 3) gives "007". A number that is already as wide as `width` or wider
    // is left as it is.
    return std::string(text.size() < static_cast<size_t>(width) ? static_cast<size_t>(width) - text.size() : 0, '0') + text;
}

// `count` strings: the entry list's names where it has them, prefix + number after that.
Lines NamesOrNumbers(const Lines& names, int count, const std::string& prefix) {
    Lines out;
    for (int i = 0; i < count; ++i)
        out.push_back(static_cast<size_t>(i) < names.size() ? names[static_cast<size_t>(i)] : prefix + std::to_string(i));
    return out;
}

// prefix + number with leading zeros + suffix, for each of `count` entries.
Lines Numbers(int count, const std::string& prefix, int width, const std::string& suffix) {
    Lines out;
    for (int i = 0; i < count; ++i) out.push_back(prefix + Padded(i, width) + suffix);
    return out;
}

// Unit names first, as in the game's table, then the names of the other labelled kinds.
Lines StatTxtStrings(const std::string& programDir, const std::array<int, DatKindCount>& counts) {
    Lines strings = NamesOrNumbers(EntryNames(programDir, "units"), counts[KindUnits], "Unit #");
    // The kinds are appended in this fixed order, each block as long as its entry count. A
    // string's position therefore depends on the counts of every kind before it.
    for (int kind : {KindWeapons, KindUpgrades, KindTechdata, KindOrders}) {
        Lines names = NamesOrNumbers(EntryNames(programDir, DatFileName(kind)), counts[static_cast<size_t>(kind)],
                                     PageCaption(kind) + " #");
        strings.insert(strings.end(), names.begin(), names.end());
    }
    while (strings.size() < StatTxtMinimum) strings.push_back("Placeholder string #" + std::to_string(strings.size()));
    return strings;
}

// 16 plain colours, a 6x6x6 colour cube, then 24 greys.
Palette PlaceholderPalette() {
    Palette palette;
    static const uint8_t basic[16][3] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                         {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                                         {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                         {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
    for (int i = 0; i < 16; ++i) palette[static_cast<size_t>(i)] = {basic[i][0], basic[i][1], basic[i][2]};
    static const uint8_t level[6] = {0, 95, 135, 175, 215, 255};
    // Index i splits into base-6 digits for red, green and blue. For example, i = 100 gives digits
    // 2, 4 and 4, so palette entry 116 becomes (135, 215, 215).
    for (int i = 0; i < 216; ++i) palette[static_cast<size_t>(16 + i)] = {level[i / 36], level[i / 6 % 6], level[i % 6]};
    for (int i = 0; i < 24; ++i) {
        // Greys run from 8 to 238 in steps of 10 and fill entries 232 to 255.
        auto grey = static_cast<uint8_t>(8 + 10 * i);
        palette[static_cast<size_t>(232 + i)] = {grey, grey, grey};
    }
    return palette;
}

// A 3x5 font of the digits, one row of three bits per entry, top row first.
constexpr uint16_t DigitRows[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 2, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

// Icon n: a coloured frame with a darker inside and the number n in white, drawn twice the
// font's size, so a person sees at once which icon number a field holds.
GrpFrame IconFrame(int n) {
    GrpFrame frame;
    // Offsets of 2 around a 32x30 frame centre it in the 36x34 icon size that PlaceholderIcons
    // passes to EncodeGrp.
    frame.Left = 2;
    frame.Top = 2;
    frame.Width = 32;
    frame.Height = 30;
    size_t area = static_cast<size_t>(frame.Width * frame.Height);
    // The colours repeat every six icons. The indices below are entries of PlaceholderPalette: 196
    // is cube entry 180, with digits 5, 0 and 0, which is pure red.
    int hue = n % 6;  // red, green, blue, yellow, magenta, cyan
    static const int bright[6] = {196, 46, 27, 226, 201, 51};
    static const int dark[6] = {52, 22, 17, 58, 53, 23};
    frame.Pixels.assign(area, static_cast<uint8_t>(dark[hue]));
    // Every pixel is marked opaque, so DrawGrpFrame paints the whole 32x30 block.
    frame.Opaque.assign(area, 1);
    auto set = [&](int x, int y, int colour) { frame.Pixels[static_cast<size_t>(y * frame.Width + x)] = static_cast<uint8_t>(colour); };
    for (int x = 0; x < frame.Width; ++x) set(x, 0, bright[hue]), set(x, frame.Height - 1, bright[hue]);
    for (int y = 0; y < frame.Height; ++y) set(0, y, bright[hue]), set(frame.Width - 1, y, bright[hue]);

    std::string digits = std::to_string(n);
    // Each digit takes 6 pixels plus a 2-pixel gap, less the final gap. For example, "123" is 22
    // pixels wide and starts at x = 5, y = 10.
    int width = static_cast<int>(digits.size()) * 8 - 2;
    int left = (frame.Width - width) / 2, top = (frame.Height - 10) / 2;
    for (size_t d = 0; d < digits.size(); ++d)
        for (int row = 0; row < 5; ++row)
            for (int column = 0; column < 3; ++column)
                if (DigitRows[digits[d] - '0'][row] & (4 >> column))
                    for (int dy = 0; dy < 2; ++dy)
                        for (int dx = 0; dx < 2; ++dx)
                            set(left + static_cast<int>(d) * 8 + column * 2 + dx, top + row * 2 + dy, 15);
    return frame;
}

Bytes PlaceholderIcons(int count) {
    std::vector<GrpFrame> frames;
    for (int n = 0; n < count; ++n) frames.push_back(IconFrame(n));
    // Every frame shares the 36x34 size that IconFrame's offsets assume.
    return EncodeGrp(36, 34, frames);
}

Bytes TextBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

std::string ReadmeText() {
    return "Placeholder default files\r\n"
           "=========================\r\n"
           "\r\n"
           "Ostrel loads the files of this folder at start, and uses them to reload, compare and merge\r\n"
           "entries. The game's own tables, string tables, command icons and palettes belong to the\r\n"
           "game's maker and do not ship with Ostrel, so the build generated stand-ins for every file\r\n"
           "that was missing here:\r\n"
           "\r\n"
           "- the eleven DAT files (units.dat ... orders.dat) of their exact sizes, every value 0;\r\n"
           "- stat_txt.tbl, images.tbl, sfxdata.tbl, portdata.tbl and mapdata.tbl with made-up strings\r\n"
           "  (stat_txt.tbl starts with the unit names of Data/units.txt);\r\n"
           "- cmdicons.grp, whose icons show their own numbers;\r\n"
           "- IconPal.pal, Units.pal and Terrain.pal, a general 256-colour palette.\r\n"
           "\r\n"
           "Placeholders.txt notes which files were generated; nothing else reads it.\r\n"
           "\r\n"
           "To work with the game's real values, replace them with the game's files. With the game\r\n"
           "installed, run\r\n"
           "\r\n"
           "    ostrel-cli extract-defaults\r\n"
           "\r\n"
           "(or give the game's folder with --game DIR). It takes the files from the game's archives and\r\n"
           "replaces the placeholders; files you put here yourself are kept unless you add --force.\r\n"
           "You may also copy the files by hand: arr\\<kind>.dat, rez\\stat_txt.tbl, arr\\images.tbl,\r\n"
           "arr\\sfxdata.tbl, arr\\portdata.tbl, arr\\mapdata.tbl and unit\\cmdbtns\\cmdicons.grp from the\r\n"
           "game's archives, keeping the names above. A file that is present is never overwritten by\r\n"
           "the build.\r\n";
}

std::string HashText(const Bytes& bytes) {
    // The hash is written as 16 zero-padded lowercase hex digits, so the same bytes always give
    // the same text for the record comparison.
    uint64_t hash = 1469598103934665603ULL;  // FNV-1a
    for (uint8_t b : bytes) hash = (hash ^ b) * 1099511628211ULL;
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

std::string DefaultFolder(const std::string& programDir) { return ProgramSubfolder(programDir, "Default"); }

}  // namespace

std::vector<PlaceholderFile> MakePlaceholderDefaults(const std::string& programDir) {
    std::vector<PlaceholderFile> files;
    // The counts are filled in while each format is loaded, because the string tables below take
    // their lengths from them.
    std::array<int, DatKindCount> counts{};
    for (int k = 0; k < DatKindCount; ++k) {
        FileData table;
        LoadFormatFile(table, k, programDir);
        counts[static_cast<size_t>(k)] = table.OutputEntrycount();
        files.push_back({DatFileName(k) + ".dat", Bytes(table.FileSize(), 0)});
    }
    files.push_back({"stat_txt.tbl", MakeTbl(StatTxtStrings(programDir, counts))});
    files.push_back({"images.tbl", MakeTbl(Numbers(counts[KindImages], "placeholder\\image", 3, ".grp"))});
    files.push_back({"sfxdata.tbl", MakeTbl(Numbers(counts[KindSfxdata], "placeholder\\sound", 4, ".wav"))});
    files.push_back({"portdata.tbl", MakeTbl(Numbers(counts[KindPortdata], "placeholder\\portrait", 3, ""))});
    files.push_back({"mapdata.tbl", MakeTbl(Numbers(counts[KindMapdata], "campaign\\placeholder\\mission", 2, ""))});

    Lines iconNames = EntryNames(programDir, "Icons");
    files.push_back({"cmdicons.grp", PlaceholderIcons(iconNames.empty() ? DefaultIconCount : static_cast<int>(iconNames.size()))});
    Bytes palette = EncodePalette(PlaceholderPalette());
    // All three palette files hold the same bytes.
    for (const char* name : {"IconPal.pal", "Units.pal", "Terrain.pal"}) files.push_back({name, palette});
    return files;
}

std::vector<std::string> WriteMissingPlaceholders(const std::string& programDir) {
    std::string folder = DefaultFolder(programDir);
    std::error_code ec;
    // Creation errors are left in ec, and the writes below go ahead either way.
    std::filesystem::create_directories(NativePath(folder), ec);

    std::vector<PlaceholderFile> files = MakePlaceholderDefaults(programDir);
    // The readme joins the list so that it too is written only when absent and gets a record line.
    files.push_back({PlaceholderReadmeName, TextBytes(ReadmeText())});
    std::string recordPath = ResolveNoCase(folder, PlaceholderRecordName);
    // Earlier lines are kept, so names written in past runs stay recorded.
    Lines record = FileExists(recordPath) ? LoadLines(recordPath) : Lines{};

    std::vector<std::string> written;
    for (const PlaceholderFile& file : files) {
        // A file already present, whether placeholder or real, is left alone, and its record line
        // is not changed.
        if (FileExists(ResolveNoCase(folder, file.Name))) continue;
        WriteFileSafely(folder + file.Name, file.Data);
        written.push_back(file.Name);
        std::string line = file.Name + "=" + HashText(file.Data);
        // A name that is already recorded has its line replaced rather than repeated, as happens
        // when a deleted placeholder is written again.
        int index = IndexOfName(record, file.Name);
        if (index < 0)
            record.push_back(line);
        else
            record[static_cast<size_t>(index)] = line;
    }
    // The record is rewritten only when at least one file was written.
    if (!written.empty()) WriteFileSafely(recordPath, JoinLines(record));
    return written;
}

bool IsPlaceholderDefault(const std::string& programDir, const std::string& name) {
    std::string folder = DefaultFolder(programDir);
    std::string recordPath = ResolveNoCase(folder, PlaceholderRecordName);
    std::string path = ResolveNoCase(folder, name);
    // A missing record or a missing file gives false rather than an error.
    if (!FileExists(recordPath) || !FileExists(path)) return false;
    std::optional<std::string> hash = ValueOf(LoadLines(recordPath), name);
    // A file whose bytes changed since it was recorded, or a name that was never recorded, does
    // not count as a placeholder.
    return hash && *hash == HashText(ReadWholeFile(path));
}

}  // namespace ostrel
