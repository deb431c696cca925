/*
 * Builds the "Used by:" lists and turns their captions and jump-button tags back into entries to
 * open. FillUsedBy walks ScanRows for the shown kind, tests each entry of every loaded scanned
 * table with the row's predicate, and formats the matches with UsedItemCaption, which writes the
 * tag letter from ReferenceTag. UsedItemTarget parses such a caption back, reading its letter
 * through KindOfReferenceTag. Jump buttons go through DecodeJumpTag, which splits a tag into kind
 * and offset, and then JumpTo, which adds the offset to the source ID and checks the result
 * against the target table's entry count.
 */
#include "editor/References.h"

#include <cstdlib>
#include <map>

#include "dat/GameFacts.h"
#include "dat/Kinds.h"
#include "util/Text.h"
#include "workspace/Workspace.h"

namespace ostrel {

namespace {

// Links a kind to the letter written in captions. Both lookups search this array linearly, so a
// caption survives the round trip only if each letter and each kind appears once. Only the six
// listed kinds get a letter.
struct TagLetter {
    char Letter;
    int Kind;
};
constexpr TagLetter TagLetters[] = {
    {'U', KindUnits}, {'W', KindWeapons}, {'F', KindFlingy}, {'S', KindSprites}, {'I', KindImages}, {'O', KindOrders},
};

// A format file may define fewer variables than the game's tables; such a variable refers to nothing.
bool Is(const FileData& t, int e, int v, int id) { return v < t.Varcount() && t.Value(e, v) == id; }

// True when id lies in the inclusive range between the values of variables first and last of entry
// e; both variables must exist in the format. With values 10 and 20, id 15 matches and id 21 does
// not. If the first value is above the last, nothing matches.
bool Within(const FileData& t, int e, int first, int last, int id) {
    return first < t.Varcount() && last < t.Varcount() && t.Value(e, first) <= id && id <= t.Value(e, last);
}

// One scan: Refers is called with the Scanned kind's table, an entry index e of that table and the
// ID being looked up on the Shown kind's page.
struct ScanRow {
    int Shown;
    int Scanned;
    bool (*Refers)(const FileData& t, int e, int id);
};

// Who refers to whom: for each shown kind, the scanned kinds in the order their items are listed.
const ScanRow ScanRows[] = {
    {KindWeapons, KindUnits, [](const FileData& t, int e, int id) { return Is(t, e, 17, id) || Is(t, e, 19, id); }},
    {KindWeapons, KindOrders, [](const FileData& t, int e, int id) { return Is(t, e, 13, id); }},
    {KindFlingy, KindUnits, [](const FileData& t, int e, int id) { return Is(t, e, 0, id); }},
    {KindFlingy, KindWeapons, [](const FileData& t, int e, int id) { return id != 0 && Is(t, e, 1, id); }},
    {KindSprites, KindFlingy, [](const FileData& t, int e, int id) { return Is(t, e, 0, id); }},
    {KindImages, KindSprites, [](const FileData& t, int e, int id) { return Is(t, e, 0, id); }},
    {KindImages, KindSprites,
     [](const FileData& t, int e, int id) {
         // Only entries from FirstSpriteWithCircle on take part. Variable 4 plus FirstCircleImage
         // is summed in 64 bits, so the addition cannot overflow int.
         return e >= FirstSpriteWithCircle && 4 < t.Varcount() && t.Value(e, 4) + int64_t{FirstCircleImage} == id;
     }},
    {KindImages, KindUnits, [](const FileData& t, int e, int id) { return id != 0 && Is(t, e, 4, id); }},
    {KindUpgrades, KindUnits, [](const FileData& t, int e, int id) { return Is(t, e, 25, id); }},
    {KindUpgrades, KindWeapons, [](const FileData& t, int e, int id) { return Is(t, e, 6, id); }},
    {KindTechdata, KindOrders, [](const FileData& t, int e, int id) { return Is(t, e, 14, id); }},
    {KindTechdata, KindWeapons, [](const FileData& t, int e, int id) { return Is(t, e, 2, id); }},
    {KindSfxdata, KindUnits,
     [](const FileData& t, int e, int id) {
         // Entries up to LastUnitWithAllSounds are tested on variable 29 and the ranges 32–33 and
         // 34–35; every entry is tested on the range 30–31.
         bool allSounds = e <= LastUnitWithAllSounds;
         return (allSounds && Is(t, e, 29, id)) || Within(t, e, 30, 31, id) ||
                (allSounds && (Within(t, e, 32, 33, id) || Within(t, e, 34, 35, id)));
     }},
    {KindPortdata, KindUnits, [](const FileData& t, int e, int id) { return Is(t, e, 44, id); }},
    {KindOrders, KindUnits,
     [](const FileData& t, int e, int id) {
         // Any one of variables 12 to 16 counts. The early return lists an entry once per row even
         // when several of these variables match.
         for (int v = 12; v <= 16; ++v)
             if (Is(t, e, v, id)) return true;
         return false;
     }},
};

// Yields nullopt when the kind is unknown or the computed ID falls outside the target's output
// entries.
std::optional<EntryJump> JumpTo(const Workspace& ws, JumpTag target, int64_t sourceId) {
    // Checked before Table is indexed with the kind.
    if (target.Kind < 0 || target.Kind >= DatKindCount) return std::nullopt;
    // Kept in 64 bits so a large offset cannot overflow. For example, source 5 with offset -2
    // gives 3.
    int64_t id = sourceId + target.Offset;
    // Past this bound check, the narrowing cast to int below cannot lose digits.
    if (id < 0 || id >= ws.Doc.Table(target.Kind).OutputEntrycount()) return std::nullopt;
    return EntryJump{target.Kind, static_cast<int>(id), -1};
}

}  // namespace

// Any kind missing from TagLetters gets '?'.
char ReferenceTag(int kind) {
    for (const TagLetter& t : TagLetters)
        if (t.Kind == kind) return t.Letter;
    return '?';
}

int KindOfReferenceTag(char letter) {
    for (const TagLetter& t : TagLetters)
        if (t.Letter == letter) return t.Kind;
    // Unknown letters, '?' among them, fall back to units, so such a caption still opens a units
    // entry.
    return KindUnits;
}

// True for every kind numbered from KindWeapons through KindPortdata, plus orders.
bool ShowsUsedList(int kind) { return (kind >= KindWeapons && kind <= KindPortdata) || kind == KindOrders; }

// For images with id 12, this gives "[I12] " followed by names[12]. A negative id or one past the
// list's end gets an empty name.
std::string UsedItemCaption(const Lines& names, int kind, int id) {
    // An entry beyond the end of its list has no name; its tag and ID still lead to it.
    std::string name = id >= 0 && static_cast<size_t>(id) < names.size() ? names[static_cast<size_t>(id)] : "";
    return "[" + std::string(1, ReferenceTag(kind)) + std::to_string(id) + "] " + name;
}

std::vector<std::string> FillUsedBy(const Workspace& ws, int kind, int id) {
    std::vector<std::string> items;
    // EntryNames of a scanned kind is fetched only when that kind's first match turns up; kinds
    // with no match are never read.
    std::map<int, Lines> names;  // of the kinds scanned, read once
    for (const ScanRow& row : ScanRows) {
        if (row.Shown != kind) continue;
        const FileData& table = ws.Doc.Table(row.Scanned);
        // Tables that are not loaded are skipped whole.
        if (!table.Loaded()) continue;
        for (int e = 0; e < table.OutputEntrycount(); ++e) {
            if (!row.Refers(table, e, id)) continue;
            // try_emplace inserts an empty list only the first time; fresh tells whether it still
            // needs filling.
            auto [at, fresh] = names.try_emplace(row.Scanned);
            if (fresh) at->second = ws.EntryNames(row.Scanned);
            items.push_back(UsedItemCaption(at->second, row.Scanned, e));
        }
    }
    return items;
}

std::vector<std::string> ImageReferences(const Workspace& ws, int variable, int value) {
    std::vector<std::string> items;
    const FileData& images = ws.Doc.Table(KindImages);
    // The names are read up front, even when no image matches.
    const Lines names = ws.EntryNames(KindImages);
    for (int e = 0; e < images.OutputEntrycount(); ++e)
        if (Is(images, e, variable, value)) items.push_back(UsedItemCaption(names, KindImages, e));
    return items;
}

// The returned numbers are unit page indices; every kind not listed leaves the page alone with -1.
int UnitPageAfterJumpFrom(int previousKind) {
    switch (previousKind) {
        case KindWeapons:
        case KindUpgrades: return 0;  // "Basic"
        case KindSfxdata: return 2;   // "Sounds"
        case KindFlingy:
        case KindPortdata: return 3;  // "Graphics"
        case KindOrders: return 5;    // "AI Actions"
        default: return -1;
    }
}

// "[W12] Gauss Rifle" finds '[' at 0 and the first ']' at 4. It parses the "12" between the letter
// and ']' and takes kind from 'W'. Text after ']' plays no part.
std::optional<EntryJump> UsedItemTarget(const std::string& itemText, int previousKind) {
    size_t open = itemText.find('[');
    size_t close = itemText.find(']');
    // Rejects captions missing either bracket, and "[]", where nothing fits between the brackets.
    if (open == std::string::npos || close == std::string::npos || close < open + 2) return std::nullopt;
    auto id = ParseInt(std::string_view(itemText).substr(open + 2, close - open - 2));
    if (!id || *id < 0) return std::nullopt;
    EntryJump jump{KindOfReferenceTag(itemText[open + 1]), *id, -1};
    // Only a jump to units gets a page; every other kind keeps -1.
    if (jump.Kind == KindUnits) jump.UnitPage = UnitPageAfterJumpFrom(previousKind);
    return jump;
}

// Tag 7 gives kind 7, offset 0. Tag 3005 gives kind 5, offset 3. Tag -3005 gives -3005 % 1000 =
// -5, so kind 5, with offset -3, since both % and / truncate toward zero.
JumpTag DecodeJumpTag(int tag) {
    if (tag > -1000 && tag < 1000) return {tag, 0};
    return {std::abs(tag % 1000), tag / 1000};
}

std::optional<EntryJump> JumpFromEditText(const Workspace& ws, int tag, const std::string& text) {
    // The integer in the box is the source ID; the tag's offset is added in JumpTo.
    return JumpTo(ws, DecodeJumpTag(tag), ToInt(text));
}

std::optional<EntryJump> JumpFromListIndex(const Workspace& ws, int tag, int index) {
    // A list without a chosen item names no entry, whatever the offset.
    if (index < 0) return std::nullopt;
    // The chosen item's index serves as the source ID.
    return JumpTo(ws, DecodeJumpTag(tag), index);
}

}  // namespace ostrel
