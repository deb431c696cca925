#pragma once
#include <string>
#include <vector>

#include "util/Lines.h"

namespace ostrel {

// Data/Labels.txt gives editor controls captions of the modder's own, one "ControlName=Caption"
// line each; Data/Hints.txt gives them hints the same way.

struct LabelLine {
    std::string Control;
    std::string Caption;
};

// The lines of a labels file in file order, the first line of a name winning (names compared
// without regard to letter case); lines with an empty name are left out.
std::vector<LabelLine> LabelLines(const Lines& labels);

// The caption a control's companion label takes: the text with a colon behind it. A check box
// takes the text as it stands.
std::string CompanionLabelCaption(const std::string& caption);

// The name of a control's companion label.
std::string CompanionLabelName(const std::string& control);

// What the hint box shows when control `control` takes the focus: its hint, or nothing when it has
// none or hints are off.
std::string HintFor(const Lines& hints, const std::string& control, bool showHints);

}  // namespace ostrel
