#include "editor/PageBinding.h"

#include "dat/Kinds.h"
#include "editor/BindingRules.h"
#include "editor/PageRules.h"
#include "workspace/Workspace.h"

namespace ostrel {

namespace {

// Clears ShowingEntry however ShowEntry ends.
class ShowingScope {
public:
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
    std::erase(caption, '&');
    while (!caption.empty() && (caption.back() == ':' || caption.back() == ' ')) caption.pop_back();
    return caption;
}

// The name of an edit's step: the control's caption, a companion list's is its edit box's.
std::string StepName(const PageMap& page, const ControlRow& row) {
    std::string name = CaptionWithoutMarks(row.Label);
    if (name.empty())
        if (const ControlRow* edit = FindRow(page, CompanionEditName(page, row.Name)))
            name = CaptionWithoutMarks(edit->Label);
    return name.empty() ? row.Name : name;
}

}  // namespace

PageBinding::PageBinding(Workspace& ws, EditorControls& controls) : ws_(ws), controls_(controls) {}

PageBinding::Found PageBinding::FindControl(int kind, const std::string& name) const {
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
    ShowingScope showing(showingEntry_);
    if (!ValidKind(pageKind)) return;
    int unitPage = pageKind == KindUnits ? controls_.ActiveUnitPage() : -1;
    const PageMap* page = EditorPageMap(pageKind, unitPage);
    if (!page) return;
    EntryValues values(ws_.Tables[static_cast<size_t>(pageKind)], entry);
    if (!values.Exists()) return;
    for (const ControlRow* row : PageRows(*page)) ShowControl(*page, *row, values);
    RuleContext context{ws_, controls_, *this, values, *page};
    ApplyShowRule(pageKind, context);
}

void PageBinding::ShowControl(const PageMap& page, const ControlRow& row, EntryValues& entry) {
    switch (row.Kind) {
        case ControlKind::Edit:
            if (auto binding = DecodeEditTag(row.Tag)) {
                uint32_t shown =
                    ShownNumber(entry.Get(binding->Variable), binding->Divisor, entry.Size(binding->Variable));
                controls_.SetText(row.Name, std::to_string(shown));
                std::string list = CompanionListName(page, row.Name);
                if (!list.empty()) SyncCompanionList(list, shown);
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
    if (controls_.ItemIndex(list) >= 0 && static_cast<uint32_t>(controls_.ItemIndex(list)) == v) return;
    controls_.SetItemIndex(list, CompanionIndexFor(v, controls_.ItemCount(list)));
}

void PageBinding::SyncIconList(const std::string& list, const std::string& preview, uint32_t v) {
    int index = CompanionIndexFor(v, controls_.ItemCount(list));
    controls_.SetItemIndex(list, index);
    controls_.DrawCommandIcon(index, preview);
}

// ---- writing ----

void PageBinding::ChangeDataBox(const std::string& control) {
    TreeSelection selection = controls_.Selection();
    if (!selection.Selected || *selection.Selected == -1 || showingEntry_) return;
    int kind = ws_.CurrentKind;
    Found found = FindControl(kind, control);
    if (!found.Row) return;
    const ControlRow& row = *found.Row;

    int32_t v = 0;
    bool valid = true;
    bool emptied = false;
    switch (row.Kind) {
        case ControlKind::Edit: {
            const std::string text = controls_.Text(row.Name);
            TypedValue typed = ParseTypedText(text);
            v = typed.Value;
            valid = typed.Valid;
            emptied = typed.Emptied;
            // A number that no signed 32 bits hold does not fit any variable: say so, like for
            // one too large for its bytes.
            if (!valid)
                if (auto number = WholeNumber(text); number && *number != -1) Fits(found, *number);
            if (valid && !emptied) valid = Fits(found, v);
            break;
        }
        case ControlKind::List:
            v = controls_.ItemIndex(row.Name);
            valid = Fits(found, v);
            break;
        case ControlKind::Check: v = controls_.Checked(row.Name) ? 1 : 0; break;
        default: return;
    }
    if (valid) {
        // One step per change, named after the control; keystrokes in one box for the same entries
        // merge into one.
        std::string mergeKey;
        if (row.Kind == ControlKind::Edit) {
            mergeKey = std::to_string(kind) + ":" + row.Name;
            for (int id : selection.All) mergeKey += "," + std::to_string(id);
        }
        StepPlace place{kind, *selection.Selected, kind == KindUnits ? controls_.ActiveUnitPage() : -1};
        // The previews are drawn once, for the shown entry: by ShowEntry below, or by the write
        // rule when the emptied box is left as it is.
        ws_.EditTable(StepName(*found.Page, row), mergeKey, place, [&] {
            for (int id : selection.All)
                if (id != -1) WriteControlValue(id, kind, v, row.Name, emptied && id == *selection.Selected);
        });
    }
    // An emptied box keeps its empty text while it has the focus; anything else, an invalid text
    // included, shows the stored values again at once.
    if (!emptied) ShowEntry(*selection.Selected, kind);
}

bool PageBinding::Fits(const Found& found, int64_t number) {
    const ControlRow& row = *found.Row;
    std::optional<EditBinding> binding;
    if (row.Kind == ControlKind::Edit) binding = DecodeEditTag(row.Tag);
    if (row.Kind == ControlKind::List)
        if (auto variable = DecodeListTag(row.Tag)) binding = EditBinding{*variable, 1};
    // Unbound controls write through their edit box or a page rule, which is checked there.
    if (!binding) return true;
    const FileData& table = ws_.Tables[static_cast<size_t>(ws_.CurrentKind)];
    if (binding->Variable < 0 || binding->Variable >= table.Varcount()) return true;
    auto range = FieldRange(table.Size(binding->Variable), binding->Divisor);
    if (!range || range->Contains(number)) return true;
    ws_.ui().StatusMessage(RangeMessage(FieldName(*found.Page, row), *range));
    return false;
}

void PageBinding::WriteControlValue(int entry, int kind, int32_t v, const std::string& control, bool draw) {
    if (!ValidKind(kind)) return;
    Found found = FindControl(kind, control);
    if (!found.Row) return;
    EntryValues values(ws_.Tables[static_cast<size_t>(kind)], entry);
    if (!values.Exists()) return;
    WriteGeneric(*found.Page, *found.Row, values, v);
    RuleContext context{ws_, controls_, *this, values, *found.Page, draw};
    ApplyWriteRule(kind, context, *found.Row, v);
}

void PageBinding::WriteGeneric(const PageMap& page, const ControlRow& row, EntryValues& entry, int32_t v) {
    switch (row.Kind) {
        case ControlKind::Edit:
            if (auto binding = DecodeEditTag(row.Tag)) {
                entry.Set(binding->Variable, EditWriteValue(v, binding->Divisor));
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
                if (!edit.empty()) ChangeEditText(edit, std::to_string(static_cast<uint32_t>(v)));
            }
            break;
        default:
            break;
    }
}

void PageBinding::ChangeEditText(const std::string& edit, const std::string& text) {
    if (controls_.Text(edit) == text) return;
    controls_.SetText(edit, text);
    ChangeDataBox(edit);
}

void PageBinding::ExitEdit(const std::string& edit) {
    if (controls_.Text(edit).empty()) ChangeEditText(edit, "0");
    // Leaving the box finishes what was typed there: typing in it again is a step of its own.
    ws_.Edits.CloseMerge();
}

// ---- buttons ----

void PageBinding::UnitTimeSecUpDownChangingEx(const std::string& upDown, int direction) {
    constexpr std::string_view suffix = "SecUpDown";
    if (!upDown.ends_with(suffix)) return;
    std::string edit = upDown.substr(0, upDown.size() - suffix.size());
    if (auto text = SecondsStep(controls_.Text(edit), direction)) ChangeEditText(edit, *text);
}

void PageBinding::SpriteHPBarboxUpDownClick(int direction) {
    constexpr int BoxStep = 3;
    if (direction == 0) return;
    int64_t hitPoints = NumberInText(controls_.Text("SpriteHPBar")) + (direction > 0 ? BoxStep : -BoxStep);
    ChangeEditText("SpriteHPBar", std::to_string(hitPoints));
}

void PageBinding::OrdHighlightClearClick() { ChangeEditText("OrdHighlight", "65535"); }

}  // namespace ostrel
