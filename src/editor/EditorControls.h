#pragma once
#include <optional>
#include <string>
#include <vector>

#include "util/Lines.h"

namespace ostrel {

// The selection of the current entry tree as the binding needs it.
struct TreeSelection {
    // The entry ID of the selected node: -1 for a group node, nullopt when no node is selected.
    std::optional<int> Selected;
    // The entry IDs of every selected node, in selection order (group nodes as -1).
    std::vector<int> All;
};

// The editor's controls as the binding sees them: found by name, read and set. The GUI implements
// it over its widgets, tests over plain values. Setters never raise the control's change event:
// the binding runs the change itself where a change must write.
class EditorControls {
public:
    virtual ~EditorControls() = default;

    // Edit boxes.
    virtual std::string Text(const std::string& name) const = 0;
    virtual void SetText(const std::string& name, const std::string& text) = 0;

    // Drop-down lists; index -1 is no chosen item.
    virtual int ItemIndex(const std::string& name) const = 0;
    virtual void SetItemIndex(const std::string& name, int index) = 0;
    virtual int ItemCount(const std::string& name) const = 0;
    virtual Lines Items(const std::string& name) const = 0;
    virtual void SetItems(const std::string& name, const Lines& items) = 0;

    // Check boxes.
    virtual bool Checked(const std::string& name) const = 0;
    virtual void SetChecked(const std::string& name, bool checked) = 0;

    // Any control. A disabled edit box or list takes the button-face colour, an enabled one black.
    virtual void SetEnabled(const std::string& name, bool enabled) = 0;
    virtual void SetVisible(const std::string& name, bool visible) = 0;
    // The position of an up-down.
    virtual void SetPosition(const std::string& name, int position) = 0;

    // The caption the page shows for a control now (its label's text, custom labels included), ""
    // when it shows none.
    virtual std::string Caption(const std::string& name) const {
        (void)name;
        return "";
    }

    // The window around the controls.
    virtual TreeSelection Selection() const = 0;
    virtual int ActiveUnitPage() const = 0;
    // The locale's decimal separator, for the seconds displays.
    virtual char DecimalSeparator() const { return '.'; }

    // The previews. They may draw nothing until the previews exist.
    virtual void DrawCommandIcon(int icon, const std::string& preview) = 0;
    virtual void DrawSpritePreview(int sprite, int circle, int offset) = 0;
    virtual void DrawHealthBar(int hitPoints) = 0;
    virtual void DrawUnitSizePreview(int unit, int left, int up, int right, int down) = 0;
};

}  // namespace ostrel
