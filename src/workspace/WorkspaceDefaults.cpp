// Placeholder defaults: the notice before a reload from them, and the extraction of the game's own
// files into Default/.
#include "archives/ArchiveNames.h"
#include "archives/ExtractDefaults.h"
#include "archives/Import.h"
#include "archives/Placeholders.h"
#include "strings/ListFill.h"
#include "tools/DerivedNames.h"
#include "util/Error.h"
#include "util/FileIo.h"
#include "util/Paths.h"
#include "util/Text.h"
#include "workspace/Workspace.h"

namespace ostrel {

namespace {

// The menu path both prompts name, so they send the person to the same command.
constexpr const char* ExtractCommand = "File > \"Extract Defaults from the Game...\"";

// The same file, whichever separators and letter case its two names use.
bool SameFile(const std::string& a, const std::string& b) {
    // Two empty names never count as the same file, so a table with no name is never taken for one
    // in Default/.
    return !a.empty() && !b.empty() && ToLower(NormalizeSeparators(a)) == ToLower(NormalizeSeparators(b));
}

// Joins, in report order and separated by commas, the names of the files with the given outcome;
// empty when there are none.
std::string Listed(const ExtractReport& report, ExtractedFile::Outcome outcome) {
    std::string list;
    for (const ExtractedFile& file : report.Files)
        if (file.Result == outcome) list += (list.empty() ? "" : ", ") + file.Name;
    return list;
}

// Lists the written files, or "nothing". It adds the kept files only when there are any, then one
// line with the detail of each file that had a problem.
std::string Summary(const ExtractReport& report) {
    std::string text = "Extracted from the game into " + report.DefaultFolder + ":\n";
    std::string written = Listed(report, ExtractedFile::Outcome::Written);
    text += written.empty() ? "nothing" : written;
    std::string kept = Listed(report, ExtractedFile::Outcome::Kept);
    if (!kept.empty()) text += "\n\nKept, as they are not placeholders: " + kept;
    for (const ExtractedFile& file : report.Files)
        if (file.Result == ExtractedFile::Outcome::Problem) text += "\n" + file.Detail;
    return text;
}

// Only lists that had at least one name replaced appear, each with its count in brackets. With
// none, the result is empty, so the message gains no empty heading.
std::string NamesSummary(const std::vector<NamedListReport>& named) {
    std::string list;
    for (const NamedListReport& file : named)
        if (file.Replaced > 0) list += (list.empty() ? "" : ", ") + file.FileName + " (" + std::to_string(file.Replaced) + ")";
    return list.empty() ? "" : "\n\nNamed from the game's tables in Data/: " + list;
}

}  // namespace

// A kind out of range counts as no placeholder rather than reaching for a file name it has none
// for.
bool Workspace::PlaceholderDefault(int kind) const {
    return kind >= 0 && kind < DatKindCount && IsPlaceholderDefault(ProgramDir, DatFileName(kind) + ".dat");
}

// True lets the reload go on: no placeholder, the answer No, or an extraction that ran through.
// Cancel, or a failed or abandoned extraction, stops it.
bool Workspace::ConfirmPlaceholderReload(int kind) {
    if (!PlaceholderDefault(kind)) return true;
    Button answer = ui_.Message(
        MessageType::Confirmation,
        "The default tables in Default/ are placeholders: every value is 0, not the game's own data.\n"
        "The game's own tables can be extracted from its archives with " +
            std::string(ExtractCommand) + ".\n\nExtract them now? (No reloads from the placeholders.)",
        ButtonYes | ButtonNo | ButtonCancel, ButtonCancel);
    if (answer == ButtonNo) return true;
    if (answer != ButtonYes) return false;
    return ExtractDefaultsExecute();
}

void Workspace::OfferExtractDefaults() {
    // Asked at most once, and only where the game is known and the person can be asked.
    if (DefaultsOffered || !GameFound || !ui_.CanAsk()) return;
    bool placeholders = false;
    // Stops at the first placeholder table.
    for (int k = 0; k < DatKindCount && !placeholders; ++k) placeholders = PlaceholderDefault(k);
    if (!placeholders) return;
    // Set before the question, so a No is not asked again later.
    DefaultsOffered = true;
    Button answer = ui_.Message(MessageType::Confirmation,
                                "The default tables in Default/ are placeholders, and the game was found in \"" +
                                    GameDir + "\".\nExtract the game's own tables into Default/ now?\n\n"
                                    "This can be done later with " + ExtractCommand + ".",
                                ButtonYes | ButtonNo, ButtonNo);
    if (answer == ButtonYes) ExtractDefaultsExecute();
}

bool Workspace::ExtractDefaultsExecute() {
    std::string gameDir = GameDir;
    // Without a usable game folder the person picks one; a cancelled or empty choice returns false
    // before anything is written.
    if (gameDir.empty() || !DirectoryExists(gameDir)) {
        std::optional<std::string> chosen = ui_.ChooseFolder("Select the folder of the game:", LastFolder);
        if (!chosen || chosen->empty()) return false;
        gameDir = *chosen;
    }

    ExtractReport report;
    ui_.ProgressStart("Extracting Defaults...", ExtractDefaultsSteps);
    try {
        report = ExtractGameDefaults(ProgramDir, gameDir, false, [this](int step) { ui_.ProgressSet(step); });
    } catch (const Error& e) {
        // The progress display is hidden before the error shows, on both paths.
        ui_.ProgressHide();
        ui_.Error(e.what());
        return false;
    }
    ui_.ProgressHide();
    // The numbered names of images, sprites, sounds, portraits, maps and scripts give way to the
    // names the tables now in Default/ give them.
    std::vector<NamedListReport> named;
    // A failure here is reported but does not stop the reloads below; the list of named files then
    // stays empty.
    try {
        named = WriteDerivedNames(ProgramDir, report.DefaultFolder);
    } catch (const Error& e) {
        ui_.Error(e.what());
    }
    ui_.Message(report.Count(ExtractedFile::Outcome::Problem) > 0 ? MessageType::Warning : MessageType::Information,
                Summary(report) + NamesSummary(named));
    for (const NamedListReport& file : named) {
        if (file.Replaced == 0) continue;
        // Raised once for each list file with replacements, even one that matches no table kind.
        ++ListFilesGeneration;
        for (int k = 0; k < DatKindCount; ++k) {
            if (!EqualsNoCase(file.FileName, DatFileName(k) + ".txt")) continue;
            try {
                // When loading fails, that kind keeps its old list and its tree is not rebuilt.
                EntryLists[static_cast<size_t>(k)] = LoadListFile(ListFilePath(ProgramDir, DatFileName(k)));
                RebuildTree[static_cast<size_t>(k)] = true;
            } catch (const Error& e) {
                ui_.Error(e.what());
            }
        }
    }

    // Whatever was loaded from the files just replaced is loaded again.
    for (int k = 0; k < TblKindCount; ++k) {
        const std::string name = TblFileName(k) + ".tbl";
        const std::string tblName = Doc.GameTbl(k).Name;
        // Reloads only tables the document now takes from the very default file just written; a
        // string table loaded from elsewhere stays.
        if (!report.Wrote(name) || !SameFile(tblName, ProgramFile("Default/" + name))) continue;
        if (LoadCustomFile(k, tblName)) CustomFileReplaced(k);
    }
    const std::string iconsName = Doc.GameIcons().Name;
    if (report.Wrote(IconsFileName) && SameFile(iconsName, ProgramFile(std::string("Default/") + IconsFileName)))
        if (LoadCustomFile(CustomIconsFile, iconsName)) CustomFileReplaced(CustomIconsFile);

    std::vector<int> reloaded;
    for (int k = 0; k < DatKindCount; ++k)
        if (Doc.Table(k).FromDefault() && report.Wrote(DatFileName(k) + ".dat")) reloaded.push_back(k);
    if (!reloaded.empty() && ConfirmReplacing(reloaded)) {
        {
            ReplacingScope confirmed(replaceConfirmed_);
            // The reopens form one step, which ends with this block, before the edits are reported
            // as changed.
            Document::StepScope step(Doc, "Extract Defaults", {reloaded.front(), -1, -1});
            // Reverse order, so the kind the step names is the last one opened.
            for (auto k = reloaded.rbegin(); k != reloaded.rend(); ++k) OpenDatFile(DefaultDatPath(*k));
        }
        ui_.EditsChanged();
    }
    ui_.RunPageSwitch();
    // True even when some files had problems or no table was reloaded.
    return true;
}

}  // namespace ostrel
