/*
 * Gathers what the mod check needs from the workspace, and asks whether to write anyway when the
 * check finds errors. CheckInputOf fills a ModCheckInput with pointers into the workspace and into
 * the caller's names array, so both must outlive the input. CheckOpenTables keeps that array alive
 * for the length of the check. The question is asked with No as its default.
 */
#include "workspace/ModCheckInput.h"

#include "strings/ListFill.h"
#include "util/Error.h"
#include "workspace/Workspace.h"

namespace ostrel {

ModCheckInput CheckInputOf(const Workspace& ws, std::array<Lines, DatKindCount>& names) {
    ModCheckInput input;
    for (int k = 0; k < DatKindCount; ++k) {
        const auto index = static_cast<size_t>(k);
        input.Tables[index] = &ws.Doc.Table(index);
        input.FormatLines[index] = &ws.FormatLines[index];
        names[index] = ws.EntryNames(k);
        input.EntryNames[index] = &names[index];
    }
    for (int k = 0; k < TblKindCount; ++k) input.StringTables[static_cast<size_t>(k)] = &ws.TblInUse(k);
    input.IconCount = IconCountOf(ws.Doc.IconsInUse());

    // The directory is copied into the callback; a list file that fails to read gives nullopt
    // instead of a size.
    input.ListSize = [programDir = ws.ProgramDir](const std::string& name) -> std::optional<size_t> {
        try {
            return FillFromListFile(programDir, name).size();
        } catch (const Error&) {
            return std::nullopt;
        }
    };

    ArchiveSet archives = ws.OpenArchives();
    // With no open archive HasFile stays unset; otherwise the callback holds its own copy of the
    // ArchiveSet.
    if (!archives.Archives().empty())
        input.HasFile = [archives](const std::string& name) { return archives.Find(name) != nullptr; };
    return input;
}

std::vector<ModFinding> CheckOpenTables(const Workspace& ws) {
    std::array<Lines, DatKindCount> names;
    return CheckMod(CheckInputOf(ws, names));
}

std::string WritingDespiteErrorsQuestion(const std::vector<ModFinding>& findings) {
    size_t errors = 0;
    while (errors < findings.size() && findings[errors].Severity == FindingSeverity::Error) ++errors;
    if (errors == 0) return "";
    return "File > Check Mod found " + std::to_string(errors) + (errors == 1 ? " reference" : " references") +
           " that point nowhere; the game may show garbage or crash where they are used. The first:\n" +
           FindingLine(findings.front()) + "\n\nWrite the files anyway?";
}

bool ConfirmWritingDespiteErrors(Workspace& ws) { return ConfirmWritingDespiteErrors(ws, CheckOpenTables(ws)); }

bool ConfirmWritingDespiteErrors(Workspace& ws, const std::vector<ModFinding>& findings) {
    std::string question = WritingDespiteErrorsQuestion(findings);
    if (question.empty()) return true;
    // Writing goes on only on an explicit Yes.
    return ws.ui().Message(MessageType::Warning, question, ButtonYes | ButtonNo, ButtonNo) == ButtonYes;
}

}  // namespace ostrel
