/*
 * Reads the game's data tables and string tables from a folder and turns their contents into names
 * for the program's list files. Each table is loaded with its kind's format file and accepted only
 * when its size matches that format; a missing or mis-sized table or a missing string table just
 * yields an empty name list. Images are named from their GRP string, sounds, portraits and maps
 * from their file string, and sprites and script IDs then take the names of the images they point
 * to. DeriveNames produces the lists, MergeDerivedNames lays them over placeholder lines,
 * WriteDerivedNames applies that to the files on disk, and SkippedTables reports why sources gave
 * nothing.
 */
#include "tools/DerivedNames.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "dat/FileData.h"
#include "dat/FormatFiles.h"
#include "dat/Kinds.h"
#include "strings/ListFill.h"
#include "strings/Tbl.h"
#include "util/FileIo.h"
#include "util/Paths.h"
#include "util/Text.h"

namespace ostrel {

namespace {

// The variables the names come from.
constexpr int ImageGrp = 0;
// The images variable holding a script ID, read by ScriptNames; SpriteImage is the sprites
// variable holding an image number.
constexpr int ImageIscript = 7;
constexpr int SpriteImage = 0;
constexpr int FileString = 0;  // sfxdata, portdata and mapdata: the number of their string

// The tables and string tables the names come from.
constexpr int SourceKinds[] = {KindImages, KindSprites, KindSfxdata, KindPortdata, KindMapdata};
// Sprites have no string table here since their names come through images; NameSourceCount adds
// both arrays, 5 + 4 = 9.
constexpr int SourceTbls[] = {TblImages, TblSfxdata, TblPortdata, TblMapdata};

// Why the table at `path` gives no names, or "" when it can.
std::string TableProblem(const FileData& format, const std::string& path) {
    // The checks run in order (presence, a readable size, a size equal to the format's FileSize)
    // and the first failure is the reason given.
    if (!FileExists(path)) return "not in the folder";
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(NativePath(path), error);
    if (error) return "cannot be read: " + error.message();
    if (size != format.FileSize())
        return std::to_string(size) + " bytes, where a " + DatFileName(format.Kind()) + " table has " +
               std::to_string(format.FileSize());
    return "";
}

std::optional<FileData> LoadTable(const std::string& programDir, const std::string& tablesDir, int kind) {
    std::string path = ResolveNoCase(tablesDir, DatFileName(kind) + ".dat");
    FileData table;
    // The format file is loaded before the check because FileSize comes from it.
    LoadFormatFile(table, kind, programDir);
    if (!TableProblem(table, path).empty()) return std::nullopt;
    Bytes bytes = ReadWholeFile(path);
    // The size is checked again on the bytes actually read, since the file may have changed after
    // TableProblem looked; Decode only ever gets a full image.
    if (bytes.size() != table.FileSize()) return std::nullopt;
    table.Decode(bytes);
    return table;
}

// A string table's image; empty when there is none.
Bytes LoadStrings(const std::string& tablesDir, int tblKind) {
    std::string path = ResolveNoCase(tablesDir, TblFileName(tblKind) + ".tbl");
    // The read is capped at StringTableLimit; a missing file gives an empty image, which
    // NamesByString treats as no names.
    return FileExists(path) ? ReadWholeFile(path, StringTableLimit) : Bytes{};
}

// The readable name of string `number` counted from 1 (0 is none), "" when there is none.
std::string StringNumbered(const std::vector<std::string_view>& strings, int32_t number) {
    // Example: number 3 reads strings[2]; 0, negatives and numbers past the table give "".
    if (number < 1 || static_cast<size_t>(number) > strings.size()) return "";
    return ReadableFileName(strings[static_cast<size_t>(number) - 1]);
}

// Each entry of `table` named by the string its `variable` numbers.
Lines NamesByString(const std::optional<FileData>& table, const Bytes& image, int variable) {
    Lines names;
    const std::vector<std::string_view> strings = TblStrings(image);
    // A missing table or string table gives an empty list rather than a list of "", so
    // MergeDerivedNames replaces nothing; an entry without a value for the variable gets "".
    if (!table || strings.empty()) return names;
    for (int e = 0; e < table->OutputEntrycount(); ++e)
        names.push_back(table->HasValue(e, variable) ? StringNumbered(strings, table->Value(e, variable)) : "");
    return names;
}

// Each entry of `table` named after the entry of `named` that its `variable` holds.
Lines NamesByReference(const std::optional<FileData>& table, const Lines& named, int variable) {
    Lines names;
    if (!table || named.empty()) return names;
    for (int e = 0; e < table->OutputEntrycount(); ++e) {
        // Example: a sprite whose image variable holds 12 takes named[12]; a missing value (-1) or
        // a number past the list gives "".
        int32_t id = table->HasValue(e, variable) ? table->Value(e, variable) : -1;
        names.push_back(id >= 0 && static_cast<size_t>(id) < named.size() ? named[static_cast<size_t>(id)] : "");
    }
    return names;
}

// Script IDs named after the first named image that runs them.
Lines ScriptNames(const std::optional<FileData>& images, const Lines& imageNames) {
    Lines names;
    if (!images || imageNames.empty()) return names;
    // Stops at the shorter of the table and the name list.
    for (int e = 0; e < images->OutputEntrycount() && static_cast<size_t>(e) < imageNames.size(); ++e) {
        const std::string& name = imageNames[static_cast<size_t>(e)];
        int32_t id = images->Value(e, ImageIscript);
        // Script IDs are small numbers; a wild value names nothing rather than growing the list.
        if (name.empty() || id < 0 || id > 0xFFFF) continue;
        // The list grows to the highest script ID seen plus one; IDs no named image runs stay "",
        // and the first image for an ID keeps it.
        if (static_cast<size_t>(id) >= names.size()) names.resize(static_cast<size_t>(id) + 1);
        if (names[static_cast<size_t>(id)].empty()) names[static_cast<size_t>(id)] = name;
    }
    return names;
}

}  // namespace

std::string ReadableFileName(std::string_view raw) {
    // Game file names are short paths; a string without its zero names nothing longer.
    constexpr size_t longestPath = 260;
    std::string name;
    // find returns npos when there is no zero, so min then cuts at 260 characters.
    for (char c : raw.substr(0, std::min(raw.find('\0'), longestPath)))
        if (static_cast<unsigned char>(c) >= 32) name += c;
    constexpr std::string_view unitFolder = "unit\\";
    // The prefix match ignores letter case and strips only when something follows, so "unit\"
    // alone stays as it is.
    if (name.size() > unitFolder.size() && EqualsNoCase(std::string_view(name).substr(0, unitFolder.size()), unitFolder))
        name.erase(0, unitFolder.size());
    size_t dot = name.rfind('.');
    size_t separator = name.find_last_of("\\/");
    // A dot at the start or right after a separator begins the name rather than an extension:
    // ".grp" and "a\.x" keep it, "sound\misc\click.wav" gives "sound\misc\click".
    if (dot != std::string::npos && dot > 0 && (separator == std::string::npos || dot > separator + 1)) name.resize(dot);
    return name;
}

bool IsPlaceholderName(const std::string& line, const std::vector<std::string>& prefixes) {
    for (const std::string& prefix : prefixes) {
        // Matching is case-sensitive and needs at least one digit after the prefix: with "Image
        // #", "Image #12" is a placeholder, while "Image #" and "Image #12a" are not.
        if (line.size() <= prefix.size() || line.compare(0, prefix.size(), prefix) != 0) continue;
        if (std::all_of(line.begin() + static_cast<std::ptrdiff_t>(prefix.size()), line.end(),
                        [](char c) { return c >= '0' && c <= '9'; }))
            return true;
    }
    return false;
}

std::vector<DerivedList> DeriveNames(const std::string& programDir, const std::string& tablesDir,
                                     const Lines& imageList) {
    std::optional<FileData> images = LoadTable(programDir, tablesDir, KindImages);
    DerivedList imageNames{"images", {"Image #"}, NamesByString(images, LoadStrings(tablesDir, TblImages), ImageGrp)};

    // Sprites and scripts take the name an image has once the list is named: the list's own
    // ("Scourge", or what the person wrote), else the one from its file. A line with "None" names
    // no image, as in the trees.
    FileData imageFormat;
    // The format only supplies the entry count, so imageReferences has one line per image even
    // when images.dat is missing.
    LoadFormatFile(imageFormat, KindImages, programDir);
    const Lines namedImages = MergeDerivedNames(imageList, imageNames);
    Lines imageReferences(static_cast<size_t>(imageFormat.OutputEntrycount()));
    for (size_t i = 0; i < imageReferences.size(); ++i) {
        // namedImages already holds derived names over placeholders, so a placeholder reaches the
        // else branch only when no name was derived for it; that branch may then store "".
        const bool listed = i < namedImages.size() && !namedImages[i].empty() &&
                            namedImages[i].find("None") == std::string::npos;
        if (listed && !IsPlaceholderName(namedImages[i], imageNames.Prefixes))
            imageReferences[i] = namedImages[i];
        else if (i < imageNames.Names.size())
            imageReferences[i] = imageNames.Names[i];
    }

    std::optional<FileData> sprites = LoadTable(programDir, tablesDir, KindSprites);
    // The lists come as images, sprites, sfxdata, portdata, mapdata, IscriptIDList; portraits use
    // two prefixes, one per kind of portrait.
    return {
        imageNames,
        {"sprites", {"Sprite #"}, NamesByReference(sprites, imageReferences, SpriteImage)},
        {"sfxdata", {"Sound #"},
         NamesByString(LoadTable(programDir, tablesDir, KindSfxdata), LoadStrings(tablesDir, TblSfxdata), FileString)},
        {"portdata", {"Idle portrait #", "Talking portrait #"},
         NamesByString(LoadTable(programDir, tablesDir, KindPortdata), LoadStrings(tablesDir, TblPortdata), FileString)},
        {"mapdata", {"Campaign mission #"},
         NamesByString(LoadTable(programDir, tablesDir, KindMapdata), LoadStrings(tablesDir, TblMapdata), FileString)},
        {"IscriptIDList", {"Iscript #"}, ScriptNames(images, imageReferences)},
    };
}

std::vector<SkippedTable> SkippedTables(const std::string& programDir, const std::string& tablesDir) {
    std::vector<SkippedTable> skipped;
    // Data tables get the full TableProblem check; string tables are checked only for presence.
    for (int kind : SourceKinds) {
        FileData format;
        LoadFormatFile(format, kind, programDir);
        const std::string name = DatFileName(kind) + ".dat";
        if (std::string problem = TableProblem(format, ResolveNoCase(tablesDir, name)); !problem.empty())
            skipped.push_back({name, problem});
    }
    for (int tbl : SourceTbls) {
        const std::string name = TblFileName(tbl) + ".tbl";
        if (!FileExists(ResolveNoCase(tablesDir, name))) skipped.push_back({name, "not in the folder"});
    }
    return skipped;
}

size_t NameSourceCount() { return std::size(SourceKinds) + std::size(SourceTbls); }

Lines MergeDerivedNames(const Lines& lines, const DerivedList& derived, int* replaced) {
    Lines merged = lines;
    int count = 0;
    // Only lines both lists cover are looked at; lines past the end of either stay, and an empty
    // derived name leaves its placeholder alone.
    for (size_t i = 0; i < merged.size() && i < derived.Names.size(); ++i) {
        if (derived.Names[i].empty() || !IsPlaceholderName(merged[i], derived.Prefixes)) continue;
        merged[i] = derived.Names[i];
        ++count;
    }
    // `replaced` may be null when the caller does not need the count.
    if (replaced) *replaced = count;
    return merged;
}

std::vector<NamedListReport> WriteDerivedNames(const std::string& programDir, const std::string& tablesDir) {
    std::vector<NamedListReport> reports;
    const std::string imagesPath = ListFilePath(programDir, "images");
    // The images list is read before any list is written, so sprite and script names follow that
    // file as it stood at the start.
    const Lines imageList = FileExists(imagesPath) ? LoadLines(imagesPath) : Lines{};
    for (const DerivedList& derived : DeriveNames(programDir, tablesDir, imageList)) {
        std::string path = ListFilePath(programDir, derived.ListName);
        if (!FileExists(path)) continue;
        const Bytes raw = ReadWholeFile(path);
        const std::string_view text(reinterpret_cast<const char*>(raw.data()), raw.size());
        Lines lines = SplitLines(text);
        NamedListReport report;
        report.FileName = FileNameOf(path);
        Lines merged = MergeDerivedNames(lines, derived, &report.Replaced);
        // Counts lines still numbered after the merge, the ones the tables had no name for.
        report.Placeholders = static_cast<int>(
            std::count_if(merged.begin(), merged.end(), [&](const std::string& line) { return IsPlaceholderName(line, derived.Prefixes); }));
        // A list where nothing was replaced is not rewritten but still gets its report.
        if (report.Replaced > 0) {
            // The file keeps its own line breaks.
            WriteFileSafely(path, JoinLines(merged, text.find("\r\n") != std::string_view::npos ? "\r\n" : "\n"));
        }
        reports.push_back(report);
    }
    return reports;
}

}  // namespace ostrel
