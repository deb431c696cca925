#pragma once
#include "dat/FileData.h"
#include "editor/ControlMap.h"

namespace ostrel {

// How many characters an edit box of a page must show whole, with the table's format: a bound box
// its variable's largest shown number (whatever its divisor), a seconds display the longest seconds
// text of its frame box's variable, another display-only box a few digits. 0 for a control that is
// no edit box. Variables the format does not have get the digits of four bytes.
int EditTextLength(const PageMap& page, const ControlRow& row, const FileData& table);

}  // namespace ostrel
