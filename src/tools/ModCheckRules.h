#pragma once
#include <string>
#include <vector>

#include "dat/GameFacts.h"

namespace ostrel {

// Where a value of a table points, as the editor pages show it.
enum class ReferenceTarget {
    Entries,          // an entry of the table TargetIndex; its entry count stands for "none"
    Strings,          // a string of the string table TargetIndex (from 1 when WithNone, 0 = none)
    Icons,            // an icon of the command-icon graphic
    Scripts,          // a script of the script list (Data/IscriptIDList.txt)
    Animations,       // an animation of Data/Animations.txt (its last line is "none")
    ValueList,        // an item of Data/<ListName>.txt: a value the pages name
    Sublabels,        // a rank: "No sublabel", then the sublabels of the main string table
    SelectionCircle,  // a selection circle, whose image is the circle's number plus FirstCircleImage
};

struct ReferenceRule {
    int Kind = 0;
    int Variable = 0;
    std::string Control;  // the edit box or list that shows the value
    int UnitPage = -1;
    ReferenceTarget Target = ReferenceTarget::ValueList;
    int TargetIndex = -1;  // a DAT kind or a string-table kind
    bool WithNone = false;
    std::string ListName;
};

// The sublabels of the main string table, counted from 0.
inline constexpr int FirstSublabelString = 1302;
inline constexpr int LastSublabelString = 1555;

// Every reference the editor pages know, one per variable, in the order of kind and variable.
const std::vector<ReferenceRule>& ReferenceRules();

}  // namespace ostrel
