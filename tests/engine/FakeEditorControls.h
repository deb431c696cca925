/*
 * Stands in for the editor's control surface in tests. Each EditorControls getter and setter reads
 * or writes a Control record in a map keyed by control name, so a test can drive the binding code
 * and then inspect what it set. Tree selection, active unit page and decimal separator are public
 * fields, returned as they stand. Draw requests append a text line to draws instead of painting.
 */
#pragma once
#include <map>
#include <string>
#include <vector>

#include "editor/EditorControls.h"

namespace ostrel::test {

// The editor's controls as plain values, for tests of the binding. Every control of every page
// exists (found by name on first use); draw calls are recorded as text.
class FakeEditorControls : public EditorControls {
public:
    // The defaults describe a fresh control: no item selected (Index -1), unchecked, enabled and
    // visible, with empty text and caption.
    struct Control {
        std::string Text;
        int Index = -1;
        Lines Items;
        bool Checked = false;
        bool Enabled = true;
        bool Visible = true;
        int Position = 0;
        std::string Caption;
    };

    std::string Text(const std::string& name) const override { return Get(name).Text; }
    void SetText(const std::string& name, const std::string& text) override { controls[name].Text = text; }
    int ItemIndex(const std::string& name) const override { return Get(name).Index; }
    void SetItemIndex(const std::string& name, int index) override { controls[name].Index = index; }
    int ItemCount(const std::string& name) const override { return static_cast<int>(Get(name).Items.size()); }
    Lines Items(const std::string& name) const override { return Get(name).Items; }
    void SetItems(const std::string& name, const Lines& items) override {
        controls[name].Items = items;
        // Replacing the items clears the selection, so an index into the old list does not carry
        // over to the new one.
        controls[name].Index = -1;
    }
    bool Checked(const std::string& name) const override { return Get(name).Checked; }
    void SetChecked(const std::string& name, bool checked) override { controls[name].Checked = checked; }
    void SetEnabled(const std::string& name, bool enabled) override { controls[name].Enabled = enabled; }
    void SetVisible(const std::string& name, bool visible) override { controls[name].Visible = visible; }
    void SetPosition(const std::string& name, int position) override { controls[name].Position = position; }

    std::string Caption(const std::string& name) const override { return Get(name).Caption; }

    TreeSelection Selection() const override { return selection; }
    int ActiveUnitPage() const override { return unitPage; }
    char DecimalSeparator() const override { return decimalSeparator; }

    void DrawCommandIcon(int icon, const std::string& preview) override {
        // Each draw becomes one line of space-separated values; for example, icon 3 with preview
        // "abc" records "icon 3 abc".
        draws.push_back("icon " + std::to_string(icon) + " " + preview);
    }
    void DrawSpritePreview(int sprite, int circle, int offset) override {
        draws.push_back("sprite " + std::to_string(sprite) + " " + std::to_string(circle) + " " + std::to_string(offset));
    }
    void DrawHealthBar(int hitPoints) override { draws.push_back("hp " + std::to_string(hitPoints)); }
    void DrawUnitSizePreview(int unit, int left, int up, int right, int down) override {
        draws.push_back("size " + std::to_string(unit) + " " + std::to_string(left) + " " + std::to_string(up) + " " +
                        std::to_string(right) + " " + std::to_string(down));
    }

    // Selects entries as the tree would: the first one is the selected node.
    void Select(std::vector<int> ids) {
        selection.All = ids;
        // An empty list leaves no selected node.
        selection.Selected = ids.empty() ? std::nullopt : std::optional<int>(ids.front());
    }
    // A list with `count` items named "item 0", "item 1", ...
    void GiveItems(const std::string& name, int count) {
        Lines items;
        for (int i = 0; i < count; ++i) items.push_back("item " + std::to_string(i));
        // Unlike SetItems, this leaves Index as it was.
        controls[name].Items = items;
    }

    // This is mutable because the const getters look up through operator[], which inserts a
    // default Control for an unknown name. Tests may also read or seed entries here directly.
    mutable std::map<std::string, Control> controls;
    TreeSelection selection;
    int unitPage = 0;
    char decimalSeparator = '.';
    // Draw records are kept in call order, and tests compare them as strings.
    std::vector<std::string> draws;

private:
    // The returned reference stays valid after later insertions, because std::map does not move
    // its elements.
    const Control& Get(const std::string& name) const { return controls[name]; }
};

}  // namespace ostrel::test
