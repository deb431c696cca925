#pragma once
#include "support/ScriptedUi.h"
#include "support/TempDir.h"
#include "workspace/Workspace.h"

namespace ostrel::test {

// A workspace in a temporary program folder with the real formats read, every table loaded with
// zero values, and entry lists naming entry k of a kind "<kind> k" (for example "weapons 12").
// Default files are not written; tests that need them call WriteDefault.
class LoadedWorkspace {
public:
    LoadedWorkspace();

    // Writes Default/<kind>.dat with every byte `fill` and returns its path.
    std::string WriteDefault(int kind, uint8_t fill = 0);
    // A DAT image of the kind's size, every byte `fill`.
    Bytes Image(int kind, uint8_t fill = 0) const;
    FileData& Table(int kind) { return ws.Doc.EditableTable(kind); }

    ProgramFolderFixture folder;
    ScriptedUi ui;
    Workspace ws{ui, folder.Path()};
};

}  // namespace ostrel::test
