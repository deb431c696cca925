#pragma once
#include <string>
#include <vector>

namespace ostrel {

// The editor pages as data: every control of every page, with its name and Tag. The GUI builds
// the widgets from these rows, and the binding reads them to know what a control stands for.
//
// Tags as the binding reads them:
//   edit box    -1 unbound; 0..999 variable; 1000 or more: divisor * 1000 + variable
//   check box   -1 unbound; 0..999 whole variable; 1000 or more: variable * 1000 + bit
//   list        -1 unbound (or a companion list, named after its edit box + "List"); else variable
//   jump button the target kind, or offset * 1000 + kind
enum class ControlKind {
    Edit,     // a line edit
    Check,    // a check box
    List,     // a drop-down list the person can only pick from
    Button,   // "Jump ->", "Check ->", "Clear"
    UpDown,   // a pair of up and down buttons
    Preview,  // a picture drawn by the previews (icons, sprites, unit sizes)
};

enum class ListSourceKind {
    None,
    File,       // the lines of Data/<Name>.txt
    Tbl,        // the strings of the string table whose file name is Name
    CopyOf,     // the items of the list Name of the same page
    Sublabels,  // the units sublabel list (stat_txt positions 1302..1555 after "No sublabel")
};

struct ListSource {
    ListSourceKind Kind = ListSourceKind::None;
    std::string Name;
};

struct ControlRow {
    std::string Name;
    ControlKind Kind = ControlKind::Edit;
    int Tag = -1;
    // The caption: in front of an edit box or list, on a check box or button.
    std::string Label;
    // A caption behind the control ("sec.", "boxes").
    std::string After;
    ListSource Source;
    int MaxLength = 0;      // characters an edit box takes; 0 for no limit
    bool Disabled = false;  // display-only by design
    bool SameLine = false;  // laid out behind the row before it
    int Minimum = 0;        // position range of an up-down
    int Maximum = 0;
};

// A group box of a page, or a panel (a frame without caption that holds previews).
struct ControlGroup {
    std::string Caption;
    std::vector<ControlRow> Rows;
    int Column = 0;   // the page's column the group stands in
    int Columns = 1;  // check boxes are laid out in this many columns
    std::string PanelName;  // set for a panel
    bool IsPanel() const { return !PanelName.empty(); }
};

struct PageMap {
    std::string Name;     // "UnitBasic", "WeapEdit", ...
    std::string Caption;  // "Basic", "Weapons", ...
    int Kind = 0;
    int UnitPage = -1;    // 0..5 for the unit pages
    std::vector<ControlGroup> Groups;
};

// The six unit pages (0..5) and the pages of kinds 1..10.
const PageMap& UnitPageMap(int unitPage);
const PageMap& KindPageMap(int kind);
// The page ShowEntry fills: the unit page for units, the kind's page otherwise; nullptr for a kind
// or unit page outside the ranges.
const PageMap* EditorPageMap(int kind, int unitPage);
// All sixteen pages, units first.
const std::vector<const PageMap*>& AllPageMaps();

// The row of a control on a page, nullptr when the page has none of that name.
const ControlRow* FindRow(const PageMap& page, const std::string& name);

// The bound rows of a page in the order ShowEntry visits them (group by group; panels hold no
// bound controls).
std::vector<const ControlRow*> PageRows(const PageMap& page);

// The name of a control's field as messages give it: its caption without the colon ("Armor"), led
// by its group's caption where the page has the same caption more than once ("Supply Required").
std::string FieldName(const PageMap& page, const ControlRow& row);

// The companion list of an edit box and the edit box of a companion list ("" when there is none).
std::string CompanionListName(const PageMap& page, const std::string& editName);
std::string CompanionEditName(const PageMap& page, const std::string& listName);

// The unit pages by index.
enum UnitPage : int {
    UnitPageBasic = 0,
    UnitPageAdvanced,
    UnitPageSounds,
    UnitPageGraphics,
    UnitPageStarEdit,
    UnitPageAI,
};

}  // namespace ostrel
