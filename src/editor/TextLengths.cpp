#include "editor/TextLengths.h"

#include <algorithm>
#include <string_view>

#include "editor/BindingRules.h"

namespace ostrel {

namespace {

constexpr int UnknownSize = 4;
// Display-only boxes other than the seconds (the health bar's boxes) show small counts.
constexpr int DisplayDigits = 3;

int VariableSize(const FileData& table, int variable) {
    if (variable < 0 || variable >= table.Varcount()) return UnknownSize;
    const int size = table.Size(variable);
    return SizeMask(size) == 0 ? UnknownSize : size;
}

// The frame box a seconds display stands for ("UnitTimeSec" shows "UnitTime"), or nullptr.
const ControlRow* FrameBoxOf(const PageMap& page, const ControlRow& display) {
    constexpr std::string_view suffix = "Sec";
    if (!display.Name.ends_with(suffix)) return nullptr;
    const ControlRow* frames = FindRow(page, display.Name.substr(0, display.Name.size() - suffix.size()));
    return frames && frames->Kind == ControlKind::Edit && DecodeEditTag(frames->Tag) ? frames : nullptr;
}

}  // namespace

int EditTextLength(const PageMap& page, const ControlRow& row, const FileData& table) {
    if (row.Kind != ControlKind::Edit) return 0;
    int length = DisplayDigits;
    if (auto binding = DecodeEditTag(row.Tag))
        length = ShownTextLength(VariableSize(table, binding->Variable), binding->Divisor);
    else if (const ControlRow* frames = FrameBoxOf(page, row))
        length = SecondsTextLength(VariableSize(table, DecodeEditTag(frames->Tag)->Variable));
    return row.MaxLength > 0 ? std::min(length, row.MaxLength) : length;
}

}  // namespace ostrel
