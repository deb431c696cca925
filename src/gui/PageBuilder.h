#pragma once
#include <string>
#include <unordered_map>

#include "editor/ControlMap.h"

class QWidget;

namespace ostrel {

class FileData;

// Every control of the editor pages by its name.
using ControlIndex = std::unordered_map<std::string, QWidget*>;

// Builds the controls of a page map into `page` (an empty page of the main window): group boxes in
// columns, each with its labels and controls, inside a scroll area so that a small window can still
// reach every control. Each widget gets its name as object name and its Tag as the property "tag",
// and is recorded in `index`. Edit boxes are as wide as the widest number their variable in
// `table`'s format can show.
void BuildPage(QWidget* page, const PageMap& map, ControlIndex& index, const FileData& table);

// Sizes the edit boxes of a built page for `table`'s format again (after the formats were read).
void FitEditBoxes(const PageMap& map, const ControlIndex& index, const FileData& table);

// The look of bound edit boxes and lists: white on black, and the button face while disabled.
void ApplyBoundColours(QWidget* control);

}  // namespace ostrel
