#pragma once
#include <gtest/gtest.h>

#include "FakeEditorControls.h"
#include "dat/FormatFiles.h"
#include "dat/Kinds.h"
#include "editor/PageBinding.h"
#include "support/ScriptedUi.h"
#include "support/TempDir.h"
#include "workspace/Workspace.h"

namespace ostrel::test {

// A workspace with every table loaded (all values 0), fake controls and the binding over them.
// The helpers act as a person would: select entries, type, click and choose.
class BindingFixture : public testing::Test {
protected:
    BindingFixture() {
        for (int k = 0; k < DatKindCount; ++k) {
            LoadFormatFile(ws.Doc.EditableTable(k), k, folder.Path());
            ws.Doc.EditableTable(k).SetLoaded(true);
        }
    }

    FileData& Table(int kind) { return ws.Doc.EditableTable(kind); }

    // Makes `kind` current, selects the entries (the first is the selected node) and shows it.
    void Show(int kind, std::vector<int> ids, int unitPage = UnitPageBasic) {
        ws.CurrentKind = kind;
        controls.unitPage = unitPage;
        controls.Select(ids);
        binding.ShowEntry(ids.front(), kind);
    }
    void Show(int kind, int id, int unitPage = UnitPageBasic) { Show(kind, std::vector<int>{id}, unitPage); }

    // Types `text` over the box's text key by key, as a person does after selecting it all (the
    // empty text deletes it), and leaves the box.
    void Type(const std::string& edit, const std::string& text) {
        TypeKeys(edit, text);
        binding.ExitEdit(edit);
    }
    // The keystrokes alone: the typing goes on.
    void TypeKeys(const std::string& edit, const std::string& text) {
        if (text.empty()) {
            controls.SetText(edit, "");
            binding.ChangeDataBox(edit);
        }
        for (size_t typed = 1; typed <= text.size(); ++typed) {
            controls.SetText(edit, text.substr(0, typed));
            binding.ChangeDataBox(edit);
        }
    }
    void Click(const std::string& check) {
        controls.SetChecked(check, !controls.Checked(check));
        binding.ChangeDataBox(check);
    }
    void Choose(const std::string& list, int index) {
        controls.SetItemIndex(list, index);
        binding.ChangeDataBox(list);
    }
    std::string Text(const std::string& name) { return controls.Text(name); }
    int Index(const std::string& name) { return controls.ItemIndex(name); }
    bool Enabled(const std::string& name) { return controls.controls[name].Enabled; }

    ProgramFolderFixture folder;
    ScriptedUi ui;
    Workspace ws{ui, folder.Path()};
    FakeEditorControls controls;
    PageBinding binding{ws, controls};
};

}  // namespace ostrel::test
