// "Export file(s)...": after the export box, the save dialog and the writing behind it.
#include "workspace/Workspace.h"

namespace ostrel {

void Workspace::FileExportExecute(int count, const std::function<bool(const PatchPaths&)>& patchSetup) {
    if (count <= 0) return;
    FileDialogOptions dialog;
    dialog.Filters = {{"MPQ archives (*.mpq)", "*.mpq"}, {"Executable files (*.exe)", "*.exe"}, {"All Files (*.*)", "*.*"}};
    dialog.FilterIndex = ExportAsExe ? 1 : 0;
    dialog.DefaultExtension = "mpq";
    std::optional<std::string> fileName = ui_.ChooseSaveFile(dialog);
    if (!fileName || fileName->empty()) return;
    // Nothing written (a No, a refused file, a failure): no patch either, not even from a
    // temporary archive that an earlier export left behind.
    if (ExportSaveDialogCanClose(*fileName).empty()) return;
    FinishExeExport(*fileName, patchSetup);
}

}  // namespace ostrel
