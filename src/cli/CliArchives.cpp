// Archive commands: import, export, patch, extract-defaults.
#include <filesystem>
#include <functional>
#include <ostream>
#include <utility>

#include "archives/ArchiveNames.h"
#include "archives/Export.h"
#include "archives/ExtractDefaults.h"
#include "archives/GameInstall.h"
#include "archives/Mpq.h"
#include "archives/Palette.h"
#include "archives/Patch.h"
#include "archives/Placeholders.h"
#include "cli/Cli.h"
#include "config/ConfigPaths.h"
#include "config/IniFile.h"
#include "dat/FormatFiles.h"
#include "dat/Kinds.h"
#include "util/Error.h"
#include "tools/DerivedNames.h"
#include "util/Paths.h"
#include "workspace/Workspace.h"

namespace ostrel::cli {

namespace {

// The workspace's messages on the terminal: information on standard output, the rest on standard
// error; questions take their safe answer.
class TerminalUi : public HeadlessUi {
public:
    TerminalUi(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}
    // Never asks anything: every question returns its safe answer, so a command never waits on the
    // terminal.
    Button Message(MessageType type, const std::string& text, Buttons, Button safeDefault) override {
        if (type == MessageType::Information) {
            out_ << text << '\n';
        } else {
            err_ << text << '\n';
            // Only errors are counted; warnings go to standard error too but leave the exit status
            // alone.
            if (type == MessageType::Error) errors++;
        }
        return safeDefault;
    }
    int errors = 0;

private:
    std::ostream& out_;
    std::ostream& err_;
};

std::string InFolder(const std::string& folder, const std::string& name) {
    return (std::filesystem::path(NativePath(folder)) / name).string();
}

// Three ways to fail: no file, a file IsMpqArchive found damaged (then `damaged` holds the
// detail), or a readable file that is simply no MPQ archive.
void RequireArchive(const std::string& path) {
    if (!FileExists(path)) throw Error("Target file does not exist!");
    std::string damaged;
    if (IsMpqArchive(path, &damaged)) return;
    if (!damaged.empty()) throw Error(DamagedArchiveMessage(path, damaged));
    throw Error("\"" + path + "\" is not an MPQ archive.");
}

int Import(Context& c) {
    std::string folder = TakeOption(c.args, "--to");
    if (c.args.size() != 1 || folder.empty()) throw UsageError("needs one archive and --to DIR");
    const std::string& archive = c.args[0];
    RequireArchive(archive);

    TerminalUi ui(c.out, c.err);
    Workspace ws(ui, c.programDir);
    // Every DAT kind gets its format file from the program's folder before the archive is
    // imported.
    for (int k = 0; k < DatKindCount; ++k) LoadFormatFile(ws.Doc.EditableTable(k), k, c.programDir);
    // Graphics are not loaded from the archive: this command writes only DAT files, string tables
    // and icons.
    ws.Options.LoadGRPFromMPQ = false;
    if (!ws.ImportFromArchive(archive)) throw Error("\"" + archive + "\" cannot be opened.");
    // An archive with no DAT file gives exit status 1, with nothing written and no folder made.
    if (ws.Doc.ImportArchiveName().empty()) return 1;  // it held no DAT file; the message was shown

    MakeFolder(folder);
    // Only tables that came from the archive are written, each under its plain name plus ".tbl",
    // so defaults are never copied into DIR.
    for (int k = 0; k < TblKindCount; ++k)
        if (ws.Doc.TblFromArchive(k)) WriteFileSafely(InFolder(folder, TblFileName(k) + ".tbl"), ws.Doc.ArchiveTbl(k).Data);
    if (ws.Doc.IconsFromArchive()) WriteFileSafely(InFolder(folder, IconsFileName), ws.Doc.ArchiveIcons().Data);
    for (int kind = 0; kind < DatKindCount; ++kind)
        if (ws.Doc.Table(kind).FromArchive())
            WriteFileSafely(InFolder(folder, DatFileName(kind) + ".dat"), ws.Doc.Table(kind).Encode());
    // Status 1 when the workspace reported any error, even though the files above were written.
    return ui.errors > 0 ? 1 : 0;
}

// Said once while another program writes into the archive.
std::function<void()> WaitingNote(Context& c, const std::string& target) {
    // `c` is held by reference, so the Context must outlive the ArchiveExport; std::exchange
    // returns the old flag, so only the first call prints and later waits are silent.
    return [&c, target, told = false]() mutable {
        if (!std::exchange(told, true)) c.err << "Waiting: another program is writing into \"" << target << "\".\n";
    };
}

int Export(Context& c) {
    if (c.args.size() < 2) throw UsageError("needs the archive and at least one file");
    const std::string& target = c.args[0];
    std::vector<std::string> files(c.args.begin() + 1, c.args.end());
    // Every file is checked before the archive is touched: a file with no internal name or one
    // that does not exist throws before anything is written.
    for (const std::string& file : files) {
        if (!ExportInternalName(FileNameOf(file)))
            throw Error("\"" + file + "\" has no place in a game archive: its name holds none of \".dat\", \".tbl\" "
                        "or \"cmdicons\".");
        if (!FileExists(file)) throw Error("\"" + file + "\" does not exist.");
    }
    if (ClassifyExportTarget(target) == ExportTarget::Unsupported)
        throw Error("Unsupported file type. Please choose an MPQ file.");

    ArchiveExport archive(target, WaitingNote(c, target));
    for (const std::string& file : files) {
        archive.AddDiskFile(FileNameOf(file), file);
        // Prints the internal name the file was placed under, not the path it came from.
        c.out << *ExportInternalName(FileNameOf(file)) << '\n';
    }
    archive.Commit();
    return 0;
}

int Compact(Context& c) {
    if (c.args.size() != 1) throw UsageError("needs one archive");
    const std::string& target = c.args[0];
    RequireArchive(target);
    // Taken before ArchiveExport opens the archive, so the report compares the size before
    // compacting with the size after it.
    const uint64_t before = std::filesystem::file_size(NativePath(target));
    ArchiveExport archive(target, WaitingNote(c, target));
    archive.Compact();
    c.out << "Compacted " << target << ": " << before << " bytes before, "
          << std::filesystem::file_size(NativePath(target)) << " now\n";
    return 0;
}

// As the patch setup does: an existing patch keeps everything before its archive, and only the
// archive is replaced. A file that holds no archive is not overwritten unless asked to.
int Patch(Context& c) {
    // Taken out first, so --force may stand anywhere among the arguments.
    bool force = TakeFlag(c.args, "--force");
    if (c.args.size() != 2) throw UsageError("needs the executable to write and the archive");
    PatchPaths paths{c.args[0], c.args[1]};
    RequireArchive(paths.Archive);
    bool existing = FileExists(paths.Executable);
    // Only an existing file is searched; for a new path archiveAt stays nullopt and the patch is
    // written afresh below.
    std::optional<uint64_t> archiveAt = existing ? FindArchiveInFile(paths.Executable) : std::nullopt;
    // A bare archive (at the very start) has no program in front: it is no patch either.
    if (existing && (!archiveAt || *archiveAt == 0)) {
        if (!force)
            throw Error("\"" + paths.Executable + "\" exists and is no self-executing patch. Nothing was written; "
                        "--force replaces it with a new patch.");
        // With --force the file is replaced by a whole new patch, its old contents gone.
        WritePatch(paths.Executable, paths.Archive, {});
        c.out << "Wrote " << paths.Executable << '\n';
        return 0;
    }
    // Reached for a path that does not exist or a file whose archive starts after offset 0, such
    // as a patch whose archive begins past its program; the message then says which of the two it
    // was.
    WriteOrReplacePatch(paths, {});
    c.out << (existing ? "Replaced the archive inside " : "Wrote ") << paths.Executable << '\n';
    return 0;
}

// ---- extract-defaults ----

// The game folder kept in Ostrel's settings ("SC" of "Files"), or "".
std::string ConfiguredGameDir(const std::string& programDir) {
    // A silent UI: the workspace is made only to find where the settings file lives.
    HeadlessUi ui;
    Workspace ws(ui, programDir);
    std::string file = ConfigFileToRead(ws.ConfigFilePath(), programDir);
    if (!FileExists(file)) return "";
    try {
        return LocalConfigPath(IniFile::Load(file).ReadString("Files", "SC", ""));
    } catch (const Error&) {
        return "";
    }
}

// What the names written into Data/ came to, one line per list.
void PrintNamedLists(Context& c, const std::vector<NamedListReport>& reports) {
    for (const NamedListReport& list : reports) {
        // One line per list, such as "names   FILE: 120 named, 3 still numbered"; the second part
        // only when placeholders remain.
        c.out << "names   " << list.FileName << ": " << list.Replaced << " named";
        if (list.Placeholders > 0) c.out << ", " << list.Placeholders << " still numbered";
        c.out << '\n';
    }
}

int ExtractDefaults(Context& c) {
    std::string gameOption = TakeOption(c.args, "--game");
    std::string namesFrom = TakeOption(c.args, "--names-from");
    bool force = TakeFlag(c.args, "--force");
    // The options are removed first, so any argument left over is one this command does not know.
    if (!c.args.empty()) throw UsageError("takes only --game DIR, --force and --names-from DIR");
    // Names from a mod's own tables: the game is not needed for that.
    if (!namesFrom.empty()) {
        if (!gameOption.empty() || force) throw UsageError("--names-from DIR takes no --game or --force");
        if (!DirectoryExists(namesFrom)) throw Error("The folder \"" + namesFrom + "\" does not exist.");
        const std::vector<SkippedTable> skipped = SkippedTables(c.programDir, namesFrom);
        // When every name source was skipped the folder held none of them, which is an error; a
        // partial folder only reports the skipped tables and names from the rest.
        if (skipped.size() == NameSourceCount())
            throw Error("The folder \"" + namesFrom + "\" holds none of the tables the names come from (images.dat, "
                        "sprites.dat, sfxdata.dat, portdata.dat, mapdata.dat and their string tables). Nothing was named.");
        for (const SkippedTable& table : skipped) c.err << "skipped " << table.FileName << ": " << table.Reason << '\n';
        PrintNamedLists(c, WriteDerivedNames(c.programDir, namesFrom));
        return 0;
    }

    // Found as at start: the folder in the settings, else the one the game's setup recorded.
    std::string gameDir = gameOption;
    if (gameDir.empty()) gameDir = ConfiguredGameDir(c.programDir);
    // A folder from the settings that no longer exists falls back to the setup's record, but a
    // folder given with --game is never replaced: it is checked below and its absence is an error.
    if (gameDir.empty() || (gameOption.empty() && !DirectoryExists(gameDir)))
        gameDir = RegistryInstallPath().value_or("");
    if (gameDir.empty())
        throw Error("Ostrel could not find an installation of Starcraft on this computer. Give its folder with --game DIR.");
    if (!DirectoryExists(gameDir)) throw Error("The game folder \"" + gameDir + "\" does not exist.");
    // `force` lets files that are not placeholders be replaced too.
    ExtractReport report = ExtractGameDefaults(c.programDir, gameDir, force);
    for (const ExtractedFile& file : report.Files) {
        switch (file.Result) {
            case ExtractedFile::Outcome::Written: c.out << "wrote   " << file.Name << '\n'; break;
            case ExtractedFile::Outcome::Kept:
                c.out << "kept    " << file.Name << " (not a placeholder; --force replaces it)\n";
                break;
            // Problems are printed and the rest go on; the total below counts only files written.
            case ExtractedFile::Outcome::Problem: c.err << file.Detail << '\n'; break;
        }
    }
    c.out << report.Count(ExtractedFile::Outcome::Written) << " files written to " << report.DefaultFolder << '\n';
    PrintNamedLists(c, WriteDerivedNames(c.programDir, report.DefaultFolder));
    // Names are written even when some files failed; the exit status is 1 then.
    return report.Count(ExtractedFile::Outcome::Problem) > 0 ? 1 : 0;
}

// Each Registrar adds its command to Commands() during static initialisation, in the order they
// stand in this file.
Registrar importCommand({"import", "ARCHIVE --to DIR",
                         "the DAT files, string tables and command icons of an archive, written into DIR", Import});
Registrar exportCommand({"export", "OUT.mpq FILE...",
                         "files into an archive under the game's internal names (arr\\units.dat, rez\\stat_txt.tbl, ...)",
                         Export});
Registrar compactCommand({"compact", "ARCHIVE",
                          "gives back the space of the files an export replaced, rewriting the archive", Compact});
Registrar patchCommand({"patch", "OUT.exe ARCHIVE [--force]",
                        "a self-executing patch that carries the archive; in an existing patch only the archive is "
                        "replaced (--force overwrites a file that holds none)",
                        Patch});
Registrar extractDefaultsCommand({"extract-defaults", "[--game DIR] [--force] | --names-from DIR",
                                  "fills Default/ from the game's archives, replacing the placeholders (others only "
                                  "with --force), and names images, sprites, sounds, portraits, maps and scripts in "
                                  "Data/ from them; --names-from takes the names from a folder of tables instead",
                                  ExtractDefaults});

}  // namespace

}  // namespace ostrel::cli
