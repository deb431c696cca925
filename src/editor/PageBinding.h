#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>

#include "editor/ControlMap.h"
#include "editor/EditorControls.h"
#include "editor/EntryValues.h"

namespace ostrel {

class Workspace;

// The generic binding of the editor's controls to the values of the current table: ShowEntry puts
// an entry into the controls of the visible page, the change handlers write a changed control into
// every selected entry. The page rules of each kind run after the generic ones.
//
// Change events: the window calls ChangeDataBox when a person changes a bound control. Where a
// rule changes an edit box's text so that its change event writes (a companion list, "Clear", an
// up-down), the binding runs that change itself, and only when the text really changes.
class PageBinding {
public:
    PageBinding(Workspace& ws, EditorControls& controls);

    // Set while ShowEntry fills the controls, and from the start until the first ShowEntry has
    // finished: change events then write nothing.
    bool ShowingEntry() const { return showingEntry_; }

    // Fills the bound controls of page `pageKind` (for units, the active unit page) from the entry
    // of that kind's table, then applies the kind's page rule.
    void ShowEntry(int entry, int pageKind);

    // The change event of a bound control of the current kind's pages.
    void ChangeDataBox(const std::string& control);
    // Stores v into one entry by the control's binding, then applies the write part of the rule,
    // which draws the previews only when `draw` is set.
    void WriteControlValue(int entry, int kind, int32_t v, const std::string& control, bool draw = true);
    // An edit box lost the focus: an empty one gets "0", which its change event writes.
    void ExitEdit(const std::string& edit);

    // Chooses item v of a list, or none when v names no item; nothing when v is already chosen.
    void SyncCompanionList(const std::string& list, uint32_t v);
    // Chooses item v of an icon list and draws icon v, or chooses none and draws nothing (-1).
    void SyncIconList(const std::string& list, const std::string& preview, uint32_t v);

    // Buttons. `direction` is +1 for up and -1 for down.
    void UnitTimeSecUpDownChangingEx(const std::string& upDown, int direction);
    void SpriteHPBarboxUpDownClick(int direction);
    void OrdHighlightClearClick();

    // The Show handler of a page: fills its lists (file lists once, string-table lists when the
    // kind's RefillLists is set and the page is shown by the page switch) and sets what the options
    // show.
    void ShowPage(int kind, int unitPage, bool byPageSwitch);
    // The part of a Show handler that only the page switch runs: the string-table lists of the page
    // (and the lists that copy them) are filled again when the kind's RefillLists is set, which is
    // then cleared.
    void RefillStringTableLists(int kind, int unitPage);

    // Sets an edit box's text as typing would: when the text changes, its change event runs.
    void ChangeEditText(const std::string& edit, const std::string& text);

private:
    struct Found {
        const PageMap* Page = nullptr;
        const ControlRow* Row = nullptr;
    };
    // The control of that name on the pages of `kind`.
    Found FindControl(int kind, const std::string& name) const;
    // The check before a write: false, with the field's range in the status bar, when number does
    // not fit the variable of the control's binding.
    bool Fits(const Found& found, int64_t number);
    void ShowControl(const PageMap& page, const ControlRow& row, EntryValues& entry);
    void WriteGeneric(const PageMap& page, const ControlRow& row, EntryValues& entry, int32_t v);
    void FillSublabels(const std::string& list);

    Workspace& ws_;
    EditorControls& controls_;
    bool showingEntry_ = true;
    // The Workspace::ListFilesGeneration each list of a list file was filled at.
    std::unordered_map<std::string, unsigned> listFileFilledAt_;
};

}  // namespace ostrel
