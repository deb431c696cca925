#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>

#include "dat/GameFacts.h"
#include "editor/ControlMap.h"
#include "editor/EditorControls.h"
#include "editor/EntryValues.h"

namespace ostrel {

class PageBinding;
class Workspace;

// What a page rule works with: the entry shown or written, the controls and the binding (for
// changes that write through an edit box).
struct RuleContext {
    Workspace& Ws;
    EditorControls& Controls;
    PageBinding& Binding;
    EntryValues& Entry;
    const PageMap& Page;
    // Whether a write rule draws the previews: only for the entry shown, and only when no ShowEntry
    // follows the write (which draws them anyway).
    bool Draws = true;

    // Enables or disables controls of the page; a disabled edit box is emptied and a disabled list
    // shows no item.
    void Enable(std::initializer_list<const char*> names, bool enabled) const;
    // The number an edit box shows now (0 when its text is no number).
    int64_t Number(const std::string& edit) const;
};

// The page rules, after the generic rule: in ShowEntry, and in WriteControlValue for the control
// that was written with value v. Kinds without a rule do nothing.
void ApplyShowRule(int kind, RuleContext& context);
void ApplyWriteRule(int kind, RuleContext& context, const ControlRow& control, int32_t v);

void ShowUnitsRule(RuleContext& context);
void WriteUnitsRule(RuleContext& context, const ControlRow& control, int32_t v);
void ShowSpritesRule(RuleContext& context);
void WriteSpritesRule(RuleContext& context, const ControlRow& control, int32_t v);
void ShowImagesRule(RuleContext& context);
void WriteImagesRule(RuleContext& context, const ControlRow& control, int32_t v);

// ImgShieldOL's items stand for these values of images variable 8, in order.
int ShieldItemFor(int32_t shieldValue);  // -1 for any other value
int32_t ShieldValueOf(int item);          // -1 for an item beyond them

// "No circle" for the sprite preview.
constexpr int NoCircle = 65535;

}  // namespace ostrel
