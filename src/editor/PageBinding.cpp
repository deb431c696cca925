/*
 * Binds the editor's controls to the current kind's table. ShowEntry copies an entry's values into
 * the shown page's controls, and the change handlers write control values back to every selected
 * entry through Workspace::EditTable, which records an undo step. Typing in an edit box is tracked
 * in typing_. The first fitting keystroke saves a copy of the table's values, later keystrokes
 * write and merge into one step under a merge key, and EndTyping keeps the result, stores 0 for an
 * empty box, or restores the saved values. showingEntry_ is set while ShowEntry runs, so the
 * change handlers fired by its setters do not write back. Each kind's page rules run after the
 * generic show and write.
 */
#include "editor/PageBinding.h"

#include <algorithm>

#include "dat/Kinds.h"
#include "editor/BindingRules.h"
#include "editor/PageRules.h"
#include "workspace/Workspace.h"

namespace ostrel {

namespace {

// Clears ShowingEntry however ShowEntry ends.
class ShowingScope {
public:
    // Sets the flag on construction and clears it on destruction, so every early return of
    // ShowEntry clears it. Copying is deleted so that only one object clears it.
    explicit ShowingScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~ShowingScope() { flag_ = false; }
    ShowingScope(const ShowingScope&) = delete;
    ShowingScope& operator=(const ShowingScope&) = delete;

private:
    bool& flag_;
};

bool ValidKind(int kind) { return kind >= 0 && kind < DatKindCount; }

// "Hit Points:" -> "Hit Points", "&Flags" -> "Flags".
std::string CaptionWithoutMarks(std::string caption) {
    // Every & is removed, but trailing colons and spaces only at the end: "&Hit Points: " gives
    // "Hit Points".
    std::erase(caption, '&');
    while (!caption.empty() && (caption.back() == ':' || caption.back() == ' ')) caption.pop_back();
    return caption;
}

// The name of an edit's step: the control's caption, a companion list's is its edit box's.
std::string StepName(const PageMap& page, const ControlRow& row) {
    // A control with no label of its own, such as a companion list, takes its edit box's label.
    // With neither label, the control's name is used.
    std::string name = CaptionWithoutMarks(row.Label);
    if (name.empty())
        if (const ControlRow* edit = FindRow(page, CompanionEditName(page, row.Name)))
            name = CaptionWithoutMarks(edit->Label);
    return name.empty() ? row.Name : name;
}

// Changes of one edit box for one set of entries merge into one step until the box is left: the
// keystrokes of a typing, the clicks of an up-down beside it.
std::string EditMergeKey(int kind, const std::string& edit, const TreeSelection& selection) {
    // For kind k, edit "X" and selected entries 3 and 5 the key is "k:X,3,5". Another box or
    // another selection gives another key, and so another step.
    std::string key = std::to_string(kind) + ":" + edit;
    for (int id : selection.All) key += "," + std::to_string(id);
    return key;
}

}  // namespace

PageBinding::PageBinding(Workspace& ws, EditorControls& controls) : ws_(ws), controls_(controls) {}

PageBinding::Found PageBinding::FindControl(int kind, const std::string& name) const {
    // Units spread their controls over several pages, searched in page order; the first page
    // holding the name wins. Other kinds have one map, looked up with unit page -1.
    if (kind == KindUnits) {
        for (int page = 0; page < UnitPageCount; ++page)
            if (const ControlRow* row = FindRow(UnitPageMap(page), name)) return {&UnitPageMap(page), row};
        return {};
    }
    if (const PageMap* page = EditorPageMap(kind, -1))
        if (const ControlRow* row = FindRow(*page, name)) return {page, row};
    return {};
}

// ---- showing ----

void PageBinding::ShowEntry(int entry, int pageKind) {
    // Another entry, page or unit page ends the typing: it belongs to what was shown.
    if (typing_ && (typing_->Kind != pageKind || *typing_->Selection.Selected != entry ||
                    typing_->Selection.All != controls_.Selection().All ||
                    (pageKind == KindUnits && typing_->UnitPage != controls_.ActiveUnitPage())))
        EndTyping(false);
    // The flag is set after any EndTyping above has written. From here on, ChangeDataBox and
    // ChangeEditText return before writing, so what ShowControl and the show rule set is for
    // display only.
    ShowingScope showing(showingEntry_);
    // An unknown kind, a page without a map or an entry outside the table leaves the controls as
    // they are.
    if (!ValidKind(pageKind)) return;
    int unitPage = pageKind == KindUnits ? controls_.ActiveUnitPage() : -1;
    const PageMap* page = EditorPageMap(pageKind, unitPage);
    if (!page) return;
    EntryValues values(ws_.Doc.EditableTable(pageKind), entry);
    if (!values.Exists()) return;
    // Generic rows are shown first, then the kind's show rule, which can set controls again after
    // them.
    for (const ControlRow* row : PageRows(*page)) ShowControl(*page, *row, values);
    RuleContext context{ws_, controls_, *this, values, *page};
    ApplyShowRule(pageKind, context);
}

void PageBinding::ShowControl(const PageMap& page, const ControlRow& row, EntryValues& entry) {
    switch (row.Kind) {
        case ControlKind::Edit:
            if (auto binding = DecodeEditTag(row.Tag)) {
                // The variable's size goes to ShownText and ShownNumber together with the value
                // and divisor. An unknown variable reads as 0 with size 0.
                const int32_t value = entry.Get(binding->Variable);
                const int size = entry.Size(binding->Variable);
                // The box being typed in keeps the text as typed until the typing ends.
                if (!typing_ || typing_->Control != row.Name)
                    controls_.SetText(row.Name, ShownText(value, binding->Divisor, size, controls_.DecimalSeparator()));
                std::string list = CompanionListName(page, row.Name);
                // The companion list follows the stored value even while its box is being typed
                // in.
                if (!list.empty()) SyncCompanionList(list, ShownNumber(value, binding->Divisor, size));
            }
            break;
        case ControlKind::Check:
            if (auto binding = DecodeCheckTag(row.Tag))
                controls_.SetChecked(row.Name, CheckShown(entry.Get(binding->Variable), binding->Bit));
            break;
        case ControlKind::List:
            if (auto variable = DecodeListTag(row.Tag))
                controls_.SetItemIndex(row.Name, ListIndexFor(entry.Get(*variable), controls_.ItemCount(row.Name)));
            break;
        default:
            break;
    }
}

void PageBinding::SyncCompanionList(const std::string& list, uint32_t v) {
    // When the list already shows item v, nothing is set. A negative index is tested first, so it
    // is never compared as unsigned.
    if (controls_.ItemIndex(list) >= 0 && static_cast<uint32_t>(controls_.ItemIndex(list)) == v) return;
    controls_.SetItemIndex(list, CompanionIndexFor(v, controls_.ItemCount(list)));
}

void PageBinding::SyncIconList(const std::string& list, const std::string& preview, uint32_t v) {
    // The list and the icon preview always take the same index.
    int index = CompanionIndexFor(v, controls_.ItemCount(list));
    controls_.SetItemIndex(list, index);
    controls_.DrawCommandIcon(index, preview);
}

// ---- writing ----

void PageBinding::ChangeDataBox(const std::string& control) {
    // Changes fired while an entry is being shown are for display only.
    if (showingEntry_) return;
    int kind = ws_.CurrentKind;
    Found found = FindControl(kind, control);
    if (!found.Row) return;
    const ControlRow& row = *found.Row;
    // Edit boxes go through TypeInto, which merges keystrokes. Lists and checks write one step at
    // once.
    if (row.Kind == ControlKind::Edit) {
        TypeInto(found);
        return;
    }
    TreeSelection selection = controls_.Selection();
    // Nothing is written when no entry is selected; a group node (-1) counts as none.
    if (!selection.Selected || *selection.Selected == -1) return;

    int32_t v = 0;
    bool valid = true;
    switch (row.Kind) {
        case ControlKind::List:
            v = controls_.ItemIndex(row.Name);
            // A list index outside the variable's range is refused with a range message. The entry
            // is still shown again below, which puts the list back on the stored value.
            valid = Fits(found, v);
            break;
        case ControlKind::Check: v = controls_.Checked(row.Name) ? 1 : 0; break;
        default: return;
    }
    if (valid) {
        StepPlace place{kind, *selection.Selected, kind == KindUnits ? controls_.ActiveUnitPage() : -1};
        // The previews are drawn once, for the shown entry, by ShowEntry below.
        ws_.EditTable(StepName(*found.Page, row), "", place, [&] {
            for (int id : selection.All)
                if (id != -1) WriteControlValue(id, kind, v, row.Name, false);
        });
    }
    ShowEntry(*selection.Selected, kind);
}

TypedNumber PageBinding::ReadEdit(int kind, const Found& found, const std::string& text) const {
    auto binding = DecodeEditTag(found.Row->Tag);
    // Without an edit tag the divisor is 1. The size comes from the table, and is 0 for an unknown
    // variable.
    return ReadTypedNumber(text, binding ? binding->Divisor : 1, EditVariableSize(kind, *found.Row),
                           controls_.DecimalSeparator());
}

int PageBinding::EditVariableSize(int kind, const ControlRow& row) const {
    auto binding = DecodeEditTag(row.Tag);
    const FileData& table = ws_.Doc.Table(kind);
    if (!binding || binding->Variable < 0 || binding->Variable >= table.Varcount()) return 0;
    return table.Size(binding->Variable);
}

void PageBinding::TypeInto(const Found& found) {
    const ControlRow& row = *found.Row;
    // Moving to another box ends the earlier typing without showing the page again.
    if (typing_ && typing_->Control != row.Name) EndTyping(false);
    const int kind = ws_.CurrentKind;
    if (!typing_) {
        // Only the entries the page shows take what is typed; with none shown, nothing is written.
        TreeSelection selection = controls_.Selection();
        if (!selection.Selected || *selection.Selected == -1) return;
        // The selection, unit page and merge key are taken at the first keystroke. Every later
        // keystroke of the typing writes under them.
        std::string mergeKey = EditMergeKey(kind, row.Name, selection);
        typing_ = TypingState{row.Name, kind, kind == KindUnits ? controls_.ActiveUnitPage() : -1,
                              std::move(selection), std::move(mergeKey), std::nullopt};
    }
    const TypedNumber typed = ReadEdit(kind, found, controls_.Text(row.Name));
    switch (typed.State) {
        // Partial text waits for more keystrokes. Refused text reports the range but keeps
        // typing_, so that EndTyping can restore the saved values.
        case TypedState::StillTyping: return;
        case TypedState::Refused: SayRange(kind, found); return;
        case TypedState::Fits: break;
    }
    // All of the table's values, entries times variables, are copied once, before the first write.
    // This is what a refused ending restores.
    if (!typing_->Before) {
        const FileData& table = ws_.Doc.Table(kind);
        typing_->Before.emplace(table.Values(),
                                table.Values() + static_cast<size_t>(table.OutputEntrycount()) *
                                                     static_cast<size_t>(table.Varcount()));
    }
    WriteEdit(kind, found, typing_->Selection, typing_->UnitPage, typing_->MergeKey, typed.Stored);
    // Showing again refreshes the other controls and rules. The typed box keeps its text because
    // typing_ names it.
    ShowEntry(*typing_->Selection.Selected, kind);
}

void PageBinding::WriteEdit(int kind, const Found& found, const TreeSelection& selection, int unitPage,
                            const std::string& mergeKey, int32_t stored) {
    // The step's place is the entry the page shows, with the given unit page.
    StepPlace place{kind, *selection.Selected, unitPage};
    ws_.EditTable(StepName(*found.Page, *found.Row), mergeKey, place, [&] {
        for (int id : selection.All)
            if (id != -1) WriteControlValue(id, kind, stored, found.Row->Name, false);
    });
}

void PageBinding::FinishTyping() {
    if (typing_) EndTyping(true);
}

void PageBinding::EndTyping(bool showAgain) {
    // typing_ is cleared first, so the ShowEntry and writes below do not end the typing a second
    // time.
    TypingState typing = std::move(*typing_);
    typing_.reset();
    Found found = FindControl(typing.Kind, typing.Control);
    // A control no longer found drops the typing and restores nothing.
    if (!found.Row) return;
    const std::string text = controls_.Text(typing.Control);
    const TypedNumber typed = ReadEdit(typing.Kind, found, text);
    // The entry the tree selects now is shown again (it is the typing's, unless the tree moved).
    const TreeSelection now = controls_.Selection();
    // The page is shown again only when asked, still on the typing's kind, and while the tree
    // selects an entry.
    showAgain = showAgain && ws_.CurrentKind == typing.Kind && now.Selected && *now.Selected != -1;
    if (typed.State == TypedState::Fits) {
        // Written by the keystroke that typed it: only the box shows its text as stored ("-5" as 251).
        ws_.Doc.CloseMerge();
        // When the typed number had to be rounded to fit the divisor, the status bar says what was
        // stored.
        if (typed.Rounded) {
            auto binding = DecodeEditTag(found.Row->Tag);
            ws_.ui().StatusMessage(RoundingMessage(ShownFieldName(found), text, typed.Stored,
                                                   binding ? binding->Divisor : 1, controls_.DecimalSeparator()));
        }
        if (!showAgain) return;
        // Only the typed box is refreshed, so its text changes to the stored form.
        EntryValues values(ws_.Doc.EditableTable(typing.Kind), *now.Selected);
        if (values.Exists()) ShowControl(*found.Page, *found.Row, values);
        return;
    }
    if (typed.State == TypedState::StillTyping && text.empty()) {
        // A box left empty stores 0.
        WriteEdit(typing.Kind, found, typing.Selection, typing.UnitPage, typing.MergeKey, 0);
    } else {
        // Refused, a sign or a point alone included: back to the values before the typing. Merged
        // into the typing's step, the step goes.
        if (typing.Before) {
            FileData& table = ws_.Doc.EditableTable(typing.Kind);
            ws_.EditTable(StepName(*found.Page, *found.Row), typing.MergeKey,
                          {typing.Kind, *typing.Selection.Selected, typing.UnitPage}, [&] {
                              // The smaller of the saved and current sizes is copied, so a table
                              // whose size changed since the copy is not written past.
                              const size_t count = std::min(typing.Before->size(),
                                                            static_cast<size_t>(table.OutputEntrycount()) *
                                                                static_cast<size_t>(table.Varcount()));
                              std::copy_n(typing.Before->begin(), count, table.Values());
                          });
        }
        // The range is reported both after a restore and when no write had happened yet.
        SayRange(typing.Kind, found);
    }
    ws_.Doc.CloseMerge();
    if (showAgain) ShowEntry(*now.Selected, typing.Kind);
}

void PageBinding::SayRange(int kind, const Found& found) {
    auto binding = DecodeEditTag(found.Row->Tag);
    // The range follows from the variable's size and the divisor. When FieldRange gives none, the
    // full int32 range is reported.
    auto range = FieldRange(EditVariableSize(kind, *found.Row), binding ? binding->Divisor : 1);
    if (!range) range = NumberRange{INT32_MIN, INT32_MAX};
    ws_.ui().StatusMessage(RangeMessage(ShownFieldName(found), *range));
}

std::string PageBinding::ShownCaption(int kind, const std::string& name) const {
    const Found found = FindControl(kind, name);
    return found.Row ? ShownFieldName(found) : "";
}

std::string PageBinding::ShownFieldName(const Found& found) const {
    const std::string shown = controls_.Caption(found.Row->Name);
    // When the page shows the control's own label, FieldName names the field. A different caption
    // is used with its marks stripped.
    if (shown.empty() || shown == found.Row->Label) return FieldName(*found.Page, *found.Row);
    return CaptionWithoutMarks(shown);
}

bool PageBinding::Fits(const Found& found, int64_t number) {
    const ControlRow& row = *found.Row;
    auto variable = DecodeListTag(row.Tag);
    // Unbound lists write through their edit box or a page rule, which is checked there.
    if (row.Kind != ControlKind::List || !variable) return true;
    const FileData& table = ws_.Doc.Table(ws_.CurrentKind);
    // A variable outside the table is let through; EntryValues then drops the write.
    if (*variable < 0 || *variable >= table.Varcount()) return true;
    // Lists have no divisor, so the range is that of the variable's size alone.
    auto range = FieldRange(table.Size(*variable), 1);
    if (!range || range->Contains(number)) return true;
    ws_.ui().StatusMessage(RangeMessage(ShownFieldName(found), *range));
    return false;
}

void PageBinding::WriteControlValue(int entry, int kind, int32_t v, const std::string& control, bool draw) {
    // Each guard returns without a message: an unknown kind, a control not found, an entry outside
    // the table.
    if (!ValidKind(kind)) return;
    Found found = FindControl(kind, control);
    if (!found.Row) return;
    EntryValues values(ws_.Doc.EditableTable(kind), entry);
    if (!values.Exists()) return;
    // The generic write comes first. The kind's write rule then gets the same value and the draw
    // flag, which tells it whether to draw previews.
    WriteGeneric(*found.Page, *found.Row, values, v);
    RuleContext context{ws_, controls_, *this, values, *found.Page, draw};
    ApplyWriteRule(kind, context, *found.Row, v);
}

void PageBinding::WriteGeneric(const PageMap& page, const ControlRow& row, EntryValues& entry, int32_t v) {
    switch (row.Kind) {
        case ControlKind::Edit:
            if (auto binding = DecodeEditTag(row.Tag)) {
                entry.Set(binding->Variable, v);
                // The companion list follows the written value only when the divisor is 1.
                if (binding->Divisor == 1) {
                    std::string list = CompanionListName(page, row.Name);
                    if (!list.empty()) SyncCompanionList(list, static_cast<uint32_t>(v));
                }
            }
            break;
        case ControlKind::Check:
            if (auto binding = DecodeCheckTag(row.Tag)) {
                // A bit is set only by 1; the whole variable by anything but 0.
                bool on = binding->Bit < 0 ? v != 0 : v == 1;
                entry.Set(binding->Variable, CheckWriteValue(entry.Get(binding->Variable), binding->Bit, on));
            }
            break;
        case ControlKind::List:
            if (auto variable = DecodeListTag(row.Tag)) {
                entry.Set(*variable, v);
            } else {
                std::string edit = CompanionEditName(page, row.Name);
                // An unbound list writes through its companion box's text, as unsigned: -1 becomes
                // "4294967295", which ChangeEditText then reads and writes.
                if (!edit.empty()) ChangeEditText(edit, std::to_string(static_cast<uint32_t>(v)));
            }
            break;
        default:
            break;
    }
}

void PageBinding::ChangeEditText(const std::string& edit, const std::string& text) {
    // The same text writes nothing and makes no step.
    if (controls_.Text(edit) == text) return;
    // Typing in that box ends without restoring; the new text replaces what was typed.
    if (typing_ && typing_->Control == edit) EndTyping(false);
    controls_.SetText(edit, text);
    // While an entry is being shown, only the text is set.
    if (showingEntry_) return;
    const int kind = ws_.CurrentKind;
    Found found = FindControl(kind, edit);
    TreeSelection selection = controls_.Selection();
    if (!found.Row || !selection.Selected || *selection.Selected == -1) return;
    // A fitting value is written to every selected entry under the box's merge key, so repeated
    // up-down clicks merge into one step. Anything else reports the range.
    const TypedNumber typed = ReadEdit(kind, found, text);
    if (typed.State == TypedState::Fits)
        WriteEdit(kind, found, selection, kind == KindUnits ? controls_.ActiveUnitPage() : -1,
                  EditMergeKey(kind, edit, selection), typed.Stored);
    else
        SayRange(kind, found);
    // The page is shown again either way, so a refused text is replaced by the stored value.
    ShowEntry(*selection.Selected, kind);
}

void PageBinding::ExitEdit(const std::string& edit) {
    // With showAgain true, the page is refreshed for the entry the tree now selects.
    if (typing_ && typing_->Control == edit) EndTyping(true);
    // Leaving the box finishes what was typed there: typing in it again is a step of its own.
    ws_.Doc.CloseMerge();
}

// ---- buttons ----

void PageBinding::UnitTimeSecUpDownChangingEx(const std::string& upDown, int direction) {
    constexpr std::string_view suffix = "SecUpDown";
    if (!upDown.ends_with(suffix)) return;
    std::string edit = upDown.substr(0, upDown.size() - suffix.size());
    // When SecondsStep gives nothing, the box is left as it is.
    if (auto text = SecondsStep(controls_.Text(edit), direction)) ChangeEditText(edit, *text);
}

void PageBinding::SpriteHPBarboxUpDownClick(int direction) {
    constexpr int BoxStep = 3;
    if (direction == 0) return;
    // Each click moves the number in the box by 3: 10 becomes 13 or 7. Direction 0 does nothing.
    int64_t hitPoints = NumberInText(controls_.Text("SpriteHPBar")) + (direction > 0 ? BoxStep : -BoxStep);
    ChangeEditText("SpriteHPBar", std::to_string(hitPoints));
}

// Sets the box to 65535 and writes it through ChangeEditText, like any edit.
void PageBinding::OrdHighlightClearClick() { ChangeEditText("OrdHighlight", "65535"); }

}  // namespace ostrel
