#pragma once
#include <string>
#include <vector>

#include "editor/ControlMap.h"

// Short builders for the control maps, so that each map reads like the table it copies.
namespace ostrel::maprows {

inline ListSource FromFile(std::string name) { return {ListSourceKind::File, std::move(name)}; }
inline ListSource FromTbl(std::string name) { return {ListSourceKind::Tbl, std::move(name)}; }
inline ListSource CopyOf(std::string name) { return {ListSourceKind::CopyOf, std::move(name)}; }
inline ListSource Sublabels() { return {ListSourceKind::Sublabels, ""}; }

inline ControlRow Row(std::string name, ControlKind kind, int tag, std::string label) {
    ControlRow row;
    row.Name = std::move(name);
    row.Kind = kind;
    row.Tag = tag;
    row.Label = std::move(label);
    return row;
}

inline ControlRow Edit(std::string name, int tag, std::string label, int maxLength = 0) {
    ControlRow row = Row(std::move(name), ControlKind::Edit, tag, std::move(label));
    row.MaxLength = maxLength;
    return row;
}

// An edit box whose variable is shown divided by `divisor`.
inline ControlRow EditDivided(std::string name, int variable, int divisor, std::string label) {
    return Edit(std::move(name), divisor * 1000 + variable, std::move(label));
}

inline ControlRow Check(std::string name, int tag, std::string label) {
    return Row(std::move(name), ControlKind::Check, tag, std::move(label));
}

// A check box bound to one bit of a variable.
inline ControlRow Bit(std::string name, int variable, int bit, std::string label) {
    return Check(std::move(name), variable * 1000 + bit, std::move(label));
}

inline ControlRow List(std::string name, int tag, std::string label, ListSource source = {}) {
    ControlRow row = Row(std::move(name), ControlKind::List, tag, std::move(label));
    row.Source = std::move(source);
    return row;
}

inline ControlRow Behind(ControlRow row) {
    row.SameLine = true;
    return row;
}

// The companion list of an edit box: Tag -1, named after the edit box.
inline ControlRow Companion(const std::string& editName, ListSource source) {
    return Behind(List(editName + "List", -1, "", std::move(source)));
}

inline ControlRow Button(std::string name, int tag, std::string label) {
    return Behind(Row(std::move(name), ControlKind::Button, tag, std::move(label)));
}

// "Jump ->" beside its source control; the Tag names the target kind (and an offset).
inline ControlRow Jump(const std::string& sourceName, int tag) {
    return Button(sourceName + "Jump", tag, "Jump ->");
}

inline ControlRow UpDown(std::string name, int minimum = 0, int maximum = 32767) {
    ControlRow row = Behind(Row(std::move(name), ControlKind::UpDown, 0, ""));
    row.Minimum = minimum;
    row.Maximum = maximum;
    return row;
}

inline ControlRow Preview(std::string name, std::string label = "", bool sameLine = true) {
    ControlRow row = Row(std::move(name), ControlKind::Preview, 0, std::move(label));
    row.SameLine = sameLine;
    return row;
}

// A display-only edit box behind the row before it, with a caption after it.
inline ControlRow Display(std::string name, std::string after) {
    ControlRow row = Behind(Edit(std::move(name), -1, ""));
    row.After = std::move(after);
    row.Disabled = true;
    return row;
}

// The up-down of a frame-count edit box, behind it, and its seconds display on a line of its own
// below: the seconds can take 18 characters ("0.0416666666666667"), too many to share the line.
inline std::vector<ControlRow> Seconds(const std::string& frameEditName) {
    ControlRow display = Display(frameEditName + "Sec", "sec.");
    display.SameLine = false;
    return {UpDown(frameEditName + "SecUpDown"), display};
}

// Rows for the bits of one variable, in bit order from `firstBit`.
struct BitName {
    const char* Name;
    const char* Label;
};
inline std::vector<ControlRow> Bits(int variable, int firstBit, std::initializer_list<BitName> bits) {
    std::vector<ControlRow> rows;
    int bit = firstBit;
    for (const BitName& b : bits) rows.push_back(Bit(b.Name, variable, bit++, b.Label));
    return rows;
}

// Concatenates row lists, so a group can mix single rows and generated ones.
inline std::vector<ControlRow> Rows(std::initializer_list<std::vector<ControlRow>> parts) {
    std::vector<ControlRow> rows;
    for (const auto& part : parts) rows.insert(rows.end(), part.begin(), part.end());
    return rows;
}

inline ControlGroup Group(std::string caption, int column, std::vector<ControlRow> rows, int columns = 1) {
    ControlGroup group;
    group.Caption = std::move(caption);
    group.Column = column;
    group.Rows = std::move(rows);
    group.Columns = columns;
    return group;
}

inline ControlGroup Panel(std::string name, int column, std::vector<ControlRow> rows) {
    ControlGroup group = Group("", column, std::move(rows));
    group.PanelName = std::move(name);
    return group;
}

}  // namespace ostrel::maprows

namespace ostrel {
// The maps of the single pages, one file each.
PageMap MakeUnitBasicMap();
PageMap MakeUnitAdvancedMap();
PageMap MakeUnitSoundsMap();
PageMap MakeUnitGraphicsMap();
PageMap MakeUnitStarEditMap();
PageMap MakeUnitAIMap();
PageMap MakeWeaponsMap();
PageMap MakeFlingyMap();
PageMap MakeSpritesMap();
PageMap MakeImagesMap();
PageMap MakeUpgradesMap();
PageMap MakeTechdataMap();
PageMap MakeSfxdataMap();
PageMap MakePortdataMap();
PageMap MakeMapdataMap();
PageMap MakeOrdersMap();
}  // namespace ostrel
