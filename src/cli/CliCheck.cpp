// ostrel-cli check: the references of a mod that point nowhere, before the game finds them.
#include <ostream>

#include "archives/ArchiveNames.h"
#include "archives/Mpq.h"
#include "cli/Cli.h"
#include "dat/Kinds.h"
#include "util/FileIo.h"
#include "util/Paths.h"
#include "workspace/ModCheckInput.h"
#include "workspace/Workspace.h"

namespace ostrel::cli {

namespace {

// Keeps the errors of loading, to say why the mod could not be checked; the rest is not the check's
// business (a missing game only means no graphics are looked up).
class LoadingUi : public HeadlessUi {
public:
    Button Message(MessageType type, const std::string& text, Buttons, Button safeDefault) override {
        if (type == MessageType::Error) errors.push_back(text);
        return safeDefault;
    }
    Lines errors;
};

// A folder of a mod holds its string tables and command icons under their plain names, as
// `import --to` writes them.
void LoadFolderStrings(Workspace& ws, const std::string& folder) {
    std::string base = folder;
    if (base.back() != '/' && base.back() != '\\') base += PathSeparator();
    for (int k = 0; k < TblKindCount; ++k) {
        std::string path = ResolveNoCase(base, TblFileName(k) + ".tbl");
        if (FileExists(path)) ws.LoadCustomFile(k, path);
    }
    std::string icons = ResolveNoCase(base, IconsFileName);
    if (FileExists(icons)) ws.LoadCustomFile(CustomIconsFile, icons);
}

// Loads the mod at `path` over the defaults; false when there was nothing to check.
bool LoadMod(Workspace& ws, const std::string& path) {
    if (DirectoryExists(path)) {
        ws.OpenDatDirectory(path);
        LoadFolderStrings(ws, path);
        return true;
    }
    if (!FileExists(path)) {
        ws.ui().Error("\"" + path + "\" does not exist.");
        return false;
    }
    if (IsMpqArchive(path) || FindArchiveInFile(path)) {
        // The archive stays open, so that the graphics it holds count as there.
        ws.Options.LoadGRPFromMPQ = true;
        if (!ws.ImportFromArchive(path)) ws.ui().Error("\"" + path + "\" cannot be opened.");
        return true;
    }
    return ws.OpenDatFile(path) >= 0;
}

int Check(Context& c) {
    const bool csv = TakeFlag(c.args, "--csv");
    if (c.args.size() != 1) throw UsageError("needs one folder, archive, patch or DAT file");
    const std::string& path = c.args[0];

    LoadingUi ui;
    Workspace ws(ui, c.programDir);
    StartupActions noWindow;
    bool started = ws.FormCreate(noWindow);
    if (started) {
        ui.errors.clear();  // what the start-up said of the settings is not about the mod
        LoadMod(ws, path);
    }
    if (!started || !ui.errors.empty()) {
        for (const std::string& error : ui.errors) c.err << error << '\n';
        c.err << "\"" << path << "\" could not be checked.\n";
        return 2;
    }

    std::vector<ModFinding> findings = CheckOpenTables(ws);
    if (csv) {
        c.out << FindingsCsv(findings);
    } else {
        for (const ModFinding& finding : findings) c.out << FindingLine(finding) << '\n';
    }
    bool errors = !findings.empty() && findings.front().Severity == FindingSeverity::Error;
    return errors ? 1 : 0;
}

Registrar checkCommand({"check", "PATH [--csv]",
                        "the references of a mod (folder, archive, patch or DAT file) that point nowhere, "
                        "errors before warnings",
                        Check});

}  // namespace

}  // namespace ostrel::cli
