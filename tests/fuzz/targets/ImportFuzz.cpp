// Importing from an archive, as the open commands do: whatever the archive holds, the import ends
// with tables of their own sizes and messages, never a crash.
#include <memory>

#include "FuzzTarget.h"
#include "dat/FormatFiles.h"
#include "workspace/Workspace.h"

namespace {
class QuietUi : public ostrel::HeadlessUi {
public:
    ostrel::Button Message(ostrel::MessageType, const std::string&, ostrel::Buttons, ostrel::Button safeDefault) override {
        return safeDefault;
    }
};
}  // namespace

OSTREL_FUZZ_TARGET(import) {
    using namespace ostrel;
    static QuietUi ui;
    static std::unique_ptr<Workspace> ws = [] {
        auto made = std::make_unique<Workspace>(ui, fuzz::ResourcesFolder());
        for (int k = 0; k < DatKindCount; ++k) LoadFormatFile(made->Doc.EditableTable(k), k, fuzz::ResourcesFolder());
        return made;
    }();
    ws->Options.LoadGRPFromMPQ = (size % 2) == 0;
    ws->ImportFromArchive(fuzz::ScratchFile(data, size, ".mpq"));
    ws->Doc.CloseImportArchive();
    for (const FileData& table : ws->Doc.Tables())
        if (table.Encode().size() != table.FileSize()) __builtin_trap();
    return 0;
}
