#pragma once
#include <optional>
#include <string>
#include <vector>

#include "util/Lines.h"

namespace ostrel {

class Workspace;

// ---- "Used by:" list ----

// The letter that tags the entries of a kind in the "Used by:" list: U W F S I O; '?' for kinds that
// are never listed.
char ReferenceTag(int kind);
// The kind a tag letter stands for; every letter without a kind of its own stands for units.
int KindOfReferenceTag(char letter);

// The pages that show the "Used by:" list and its label (weapons to portdata, and orders).
bool ShowsUsedList(int kind);

// "[" + tag + id + "] " + the entry's name among `names` (Workspace::EntryNames of `kind`: the
// custom label while those are on, as in the tree).
std::string UsedItemCaption(const Lines& names, int kind, int id);

// Every entry of another kind that refers to entry `id` of `kind`, as "Used by:" captions: the rows
// of the scan in their order, each row's entries ascending. Kinds without a scan give nothing, and
// so do tables that were never loaded (their zero values refer to nothing real).
std::vector<std::string> FillUsedBy(const Workspace& ws, int kind, int id);

// The images whose variable `variable` equals `value`, as "Used by:" captions, ascending (the
// "Check ->" buttons of the images page).
std::vector<std::string> ImageReferences(const Workspace& ws, int variable, int value);

// The two "Check ->" buttons: the GRP file (variable 0) and the iscript ID (variable 7).
constexpr int ImgGrpVariable = 0;
constexpr int ImgIscriptVariable = 7;

// ---- jumps ----

// Where a jump leads: the entry `Id` of kind `Kind`, and for units the unit page to show first
// (-1 leaves the unit page as it is).
struct EntryJump {
    int Kind = -1;
    int Id = -1;
    int UnitPage = -1;
    bool operator==(const EntryJump&) const = default;
};

// The double click on a "Used by:" item: the tag letter and ID between "[" and "]". For units the
// unit page follows the kind that was current before the jump. nullopt for a text that names no
// entry. Whether the target page can be reached is the window's to check.
std::optional<EntryJump> UsedItemTarget(const std::string& itemText, int previousKind);
// The unit page a jump to units opens from a page of `previousKind`, -1 to leave it as it is.
int UnitPageAfterJumpFrom(int previousKind);

constexpr const char* JumpImpossibleMessage = "Jump to the target editor is impossible.";

// A jump button's Tag: below 1000 (absolute) the target kind itself, otherwise kind = |Tag mod 1000|
// and offset = Tag div 1000.
struct JumpTag {
    int Kind = 0;
    int Offset = 0;
};
JumpTag DecodeJumpTag(int tag);

// The entry a jump button opens when its source is an edit box holding `text`. Throws Error with
// the conversion message when the text is no integer; nullopt when the target lies outside the
// target kind's entries.
std::optional<EntryJump> JumpFromEditText(const Workspace& ws, int tag, const std::string& text);
// The same for a drop-down list with item `index` chosen; -1 (no item chosen) leads nowhere.
std::optional<EntryJump> JumpFromListIndex(const Workspace& ws, int tag, int index);

}  // namespace ostrel
