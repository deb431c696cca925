#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "editor/BindingRules.h"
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
//
// Typing: the keystrokes in one edit box, from the first until the box is left or Enter is pressed,
// are one typing. It writes into the entries selected when it began, as one step, and each number
// that fits is written at once, so that the page and its previews follow. A text that is no number
// yet (empty, a sign, a point) writes nothing. When the typing ends on a text that is refused, the
// entries go back to what they held before it began, the step goes, and the status bar says what
// the field takes.
class PageBinding {
public:
    PageBinding(Workspace& ws, EditorControls& controls);

    // Set while ShowEntry fills the controls, and from the start until the first ShowEntry has
    // finished: change events then write nothing.
    bool ShowingEntry() const { return showingEntry_; }

    // Fills the bound controls of page `pageKind` (for units, the active unit page) from the entry
    // of that kind's table, then applies the kind's page rule.
    void ShowEntry(int entry, int pageKind);

    // The change event of a bound control of the current kind's pages; for an edit box, a keystroke
    // of a typing.
    void ChangeDataBox(const std::string& control);
    // Stores v into one entry by the control's binding, then applies the write part of the rule,
    // which draws the previews only when `draw` is set. For an edit box v is the value stored (the
    // typed number times the divisor).
    void WriteControlValue(int entry, int kind, int32_t v, const std::string& control, bool draw = true);
    // An edit box was left, or Enter pressed in it: ends its typing. An emptied box stores 0.
    void ExitEdit(const std::string& edit);
    // Ends the typing under way, if any, as leaving its box would (before a command acts on the
    // tables: a save, an undo, a page switch).
    void FinishTyping();
    bool Typing() const { return typing_.has_value(); }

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

    // Sets an edit box's text and writes it as one change (a list's choice, a button's step): when
    // the text changes, it is written, or refused with the field's range.
    void ChangeEditText(const std::string& edit, const std::string& text);

    // The caption the page of `kind` shows for control `name` now (custom labels included); ""
    // for a control it does not hold.
    std::string ShownCaption(int kind, const std::string& name) const;

private:
    struct Found {
        const PageMap* Page = nullptr;
        const ControlRow* Row = nullptr;
    };
    // The control of that name on the pages of `kind`.
    Found FindControl(int kind, const std::string& name) const;
    // The typing under way: its box, and the entries it writes into.
    struct TypingState {
        std::string Control;
        int Kind = 0;
        int UnitPage = -1;
        TreeSelection Selection;  // Selected holds an entry
        std::string MergeKey;
        // The table before the typing's first write, to go back to when its text is refused.
        std::optional<std::vector<int32_t>> Before;
    };

    // The check of a list's index before a write: false, with the field's range in the status bar,
    // when the index does not fit the variable of the list's binding.
    bool Fits(const Found& found, int64_t number);
    // What an edit box's text means for its field.
    TypedNumber ReadEdit(int kind, const Found& found, const std::string& text) const;
    // The size of the variable an edit box is bound to (0 when it is none of the table's).
    int EditVariableSize(int kind, const ControlRow& row) const;
    // The field's caption as the page shows it now, custom labels included.
    std::string ShownFieldName(const Found& found) const;
    // Says in the status bar what the field takes.
    void SayRange(int kind, const Found& found);
    void TypeInto(const Found& found);
    void EndTyping(bool showAgain);
    // Writes `stored` into the entries of `selection` as one step (merged by `mergeKey` when set).
    void WriteEdit(int kind, const Found& found, const TreeSelection& selection, int unitPage,
                   const std::string& mergeKey, int32_t stored);
    void ShowControl(const PageMap& page, const ControlRow& row, EntryValues& entry);
    void WriteGeneric(const PageMap& page, const ControlRow& row, EntryValues& entry, int32_t v);
    void FillSublabels(const std::string& list);

    Workspace& ws_;
    EditorControls& controls_;
    bool showingEntry_ = true;
    std::optional<TypingState> typing_;
    // The Workspace::ListFilesGeneration each list of a list file was filled at.
    std::unordered_map<std::string, unsigned> listFileFilledAt_;
};

}  // namespace ostrel
