/*
 * Builds, once, the reference rules by walking every control row of every editor page. A list
 * control, or an edit box with a companion list, whose tag lies in 0 to 999 yields a rule keyed by
 * the page's kind and that tag as the variable. The list's source is followed through copies of
 * other lists by ResolvedSource and turned into a target by TargetOf. A matching jump row can then
 * turn the target into a selection circle. The rules are collected in a map, so the first control
 * seen for a kind and variable wins and the result comes out ordered by kind, then variable.
 */
#include "tools/ModCheckRules.h"

#include <algorithm>
#include <map>
#include <utility>

#include "dat/Kinds.h"
#include "editor/ControlMap.h"
#include "editor/References.h"
#include "strings/ListFill.h"
#include "strings/Tbl.h"
#include "util/Text.h"

namespace ostrel {

namespace {

// A list source that names another list of the page stands for that list's source.
const ListSource* ResolvedSource(const PageMap& page, const ControlRow& row) {
    // Follows at most four CopyOf links; a longer chain, a loop, or a copied name with no row on
    // the page gives nullptr, and the caller then makes no rule for the control.
    const ControlRow* current = &row;
    for (int hops = 0; hops < 4 && current; ++hops) {
        if (current->Source.Kind != ListSourceKind::CopyOf) return &current->Source;
        current = FindRow(page, current->Source.Name);
    }
    return nullptr;
}

// The DAT kind whose file name equals the list name, letters compared without case; -1 when none
// does, which sends the caller on to the named lists below.
int KindOfList(const std::string& listName) {
    for (int k = 0; k < DatKindCount; ++k)
        if (EqualsNoCase(listName, DatFileName(k))) return k;
    return -1;
}

// What a list source says a value points to; false for a source that names nothing to check.
bool TargetOf(const PageMap& page, const ListSource& source, ReferenceRule& rule) {
    // File sources always give a rule with ListName set, falling back to a plain value list; a
    // string-table name that TblKindNamed does not know, and any other source kind, give none.
    switch (source.Kind) {
        case ListSourceKind::File: {
            if (int kind = KindOfList(source.Name); kind >= 0) {
                rule.Target = ReferenceTarget::Entries;
                rule.TargetIndex = kind;
            } else if (EqualsNoCase(source.Name, "Icons")) {
                rule.Target = ReferenceTarget::Icons;
            } else if (EqualsNoCase(source.Name, "IscriptIDList")) {
                rule.Target = ReferenceTarget::Scripts;
            } else if (EqualsNoCase(source.Name, "Animations")) {
                rule.Target = ReferenceTarget::Animations;
            } else {
                rule.Target = ReferenceTarget::ValueList;
            }
            rule.ListName = source.Name;
            return true;
        }
        case ListSourceKind::Tbl: {
            int tbl = TblKindNamed(source.Name);
            if (tbl < 0) return false;
            rule.Target = ReferenceTarget::Strings;
            rule.TargetIndex = tbl;
            // Whether the string list starts with a "none" item depends on the page's kind and on
            // whether the table is the images table.
            rule.WithNone = TblListHasNone(page.Kind, tbl == TblImages);
            return true;
        }
        case ListSourceKind::Sublabels:
            rule.Target = ReferenceTarget::Sublabels;
            return true;
        default:
            return false;
    }
}

std::vector<ReferenceRule> MakeRules() {
    std::map<std::pair<int, int>, ReferenceRule> rules;
    for (const PageMap* page : AllPageMaps()) {
        for (const ControlRow* row : PageRows(*page)) {
            // Only rows tagged 0 to 999 become rules, and the tag is taken as the variable number.
            if (row->Tag < 0 || row->Tag >= 1000) continue;
            const ControlRow* listRow = row;
            // An edit box takes its target from its companion list; an edit box without one, and a
            // control that is neither edit nor list, gives no rule.
            if (row->Kind == ControlKind::Edit) {
                listRow = FindRow(*page, CompanionListName(*page, row->Name));
                if (!listRow) continue;
            } else if (row->Kind != ControlKind::List) {
                continue;
            }
            const ListSource* source = ResolvedSource(*page, *listRow);
            ReferenceRule rule;
            rule.Kind = page->Kind;
            rule.Variable = row->Tag;
            rule.Control = row->Name;
            rule.UnitPage = page->UnitPage;
            // The rule is filled before TargetOf so that a source naming nothing to check only has
            // to drop it here.
            if (!source || !TargetOf(*page, *source, rule)) continue;
            // A jump that adds an offset leads to another table than the list names.
            if (const ControlRow* jump = FindRow(*page, row->Name + "Jump")) {
                // Only a jump into the images table whose offset is FirstCircleImage changes the
                // target; other jumps leave the list's target as it is.
                JumpTag tag = DecodeJumpTag(jump->Tag);
                if (tag.Offset == FirstCircleImage && tag.Kind == KindImages)
                    rule.Target = ReferenceTarget::SelectionCircle;
            }
            // emplace keeps the first rule for a kind and variable; a later control showing the
            // same variable is dropped.
            rules.emplace(std::make_pair(rule.Kind, rule.Variable), std::move(rule));
        }
    }
    std::vector<ReferenceRule> ordered;
    // Map order is key order, so the vector is sorted by kind, then variable.
    for (auto& [key, rule] : rules) ordered.push_back(std::move(rule));
    return ordered;
}

}  // namespace

const std::vector<ReferenceRule>& ReferenceRules() {
    // A function-local static is built on the first call only, and every later call returns the
    // same vector.
    static const std::vector<ReferenceRule> rules = MakeRules();
    return rules;
}

}  // namespace ostrel
