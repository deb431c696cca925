#pragma once
#include <array>
#include <string>
#include <vector>

#include "tools/ModCheck.h"

namespace ostrel {

class Workspace;

// The check over what the editor has in use: its eleven tables, the string tables and command icons
// in use (an imported archive's where it brought them), the lists of Data/, and the archives that are
// open for graphics (the imported one, the graphics archive, the game's).
// Entries are named as the tree names them (custom labels while those are on), kept in `names`.
ModCheckInput CheckInputOf(const Workspace& ws, std::array<Lines, DatKindCount>& names);
std::vector<ModFinding> CheckOpenTables(const Workspace& ws);

// Before an export or a patch is written: when the check finds errors, asks once whether to write
// anyway (nobody to ask means no). True when there are none or the answer is yes. The window gives
// the findings with their fields named as its pages show them.
bool ConfirmWritingDespiteErrors(Workspace& ws);
bool ConfirmWritingDespiteErrors(Workspace& ws, const std::vector<ModFinding>& findings);
// The question's text for the findings (errors first).
std::string WritingDespiteErrorsQuestion(const std::vector<ModFinding>& findings);

}  // namespace ostrel
