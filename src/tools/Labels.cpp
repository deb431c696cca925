/*
 * Parses labels files into control captions and derives companion-label names, captions and hints.
 */
#include "tools/Labels.h"

#include <set>

#include "util/Text.h"

namespace ostrel {

std::vector<LabelLine> LabelLines(const Lines& labels) {
    std::vector<LabelLine> lines;
    std::set<std::string> seen;
    for (const std::string& line : labels) {
        const size_t equals = line.find('=');
        // The split is at the first '=', so a caption may itself hold '='; a line without one, or
        // starting with one, is skipped.
        if (equals == std::string::npos || equals == 0) continue;
        std::string name = line.substr(0, equals);
        // Names are remembered lowercased, so "Edit1" and "EDIT1" count as one.
        if (!seen.insert(ToLower(name)).second) continue;
        lines.push_back({std::move(name), line.substr(equals + 1)});
    }
    return lines;
}

std::string CompanionLabelCaption(const std::string& caption) { return caption + ":"; }

std::string CompanionLabelName(const std::string& control) { return "Label" + control; }

std::string HintFor(const Lines& hints, const std::string& control, bool showHints) {
    if (!showHints) return "";
    return ValueOf(hints, control).value_or("");
}

}  // namespace ostrel
