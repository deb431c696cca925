#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dat/FileData.h"
#include "dat/Kinds.h"
#include "strings/CustomFile.h"
#include "util/Lines.h"

namespace ostrel {

// The check of a mod: every value that refers to something (another table's entry, a string, an
// icon, a script, a graphic in the archives) is looked up where it points. The game trusts its
// tables, so a reference that points nowhere shows garbage or crashes deep into a play-test; the
// check finds them all at once.
//
// What refers to what is read off the editor pages (each list's source, each jump), so the check
// knows every reference the pages know and no other.

enum class FindingSeverity {
    Error,    // points nowhere: the game reads past a table or a string table
    Warning,  // a value the game does not define, where the pages know the range
};

struct ModFinding {
    FindingSeverity Severity = FindingSeverity::Error;
    int Kind = 0;
    int Entry = 0;
    std::string EntryName;  // the entry's line in its kind's entry list ("" beyond it)
    int Variable = 0;
    std::string Caption;    // the variable's caption in the format file ("Ground weapon")
    std::string Control;    // the page control that shows the value, for the jump to it
    int UnitPage = -1;      // for units: the unit page that holds the control
    uint32_t Value = 0;
    std::string Problem;    // "weapons.dat has 130 entries (0-129, 130 = none)"

    // The value as the finding shows it: a number, or a flag field's bits in hexadecimal.
    std::string ShownValue() const;
    // "Ground weapon 200: weapons.dat has 130 entries (0-129, 130 = none)"
    std::string Text() const;
    bool operator==(const ModFinding&) const = default;
};

// What a check looks at. A table, string table or list that is not given (or not loaded), and a
// string table or icon graphic that holds nothing (a stand-in), is not looked into, and nothing
// that points into it is reported.
struct ModCheckInput {
    std::array<const FileData*, DatKindCount> Tables{};
    // Each kind's format file: the captions and flag names of the variables.
    std::array<const Lines*, DatKindCount> FormatLines{};
    std::array<const Lines*, DatKindCount> EntryNames{};
    std::array<const CustomFile*, TblKindCount> StringTables{};
    // The number of icons of the command-icon graphic in use.
    std::optional<int> IconCount;
    // The number of lines of Data/<name>.txt; nullopt when there is no such list.
    std::function<std::optional<size_t>(const std::string& name)> ListSize;
    // Whether the archives at hand hold a file; empty when there are none to ask.
    std::function<bool(const std::string& internalName)> HasFile;
};

// Every finding, errors before warnings, each group in the order of kind, entry and variable.
std::vector<ModFinding> CheckMod(const ModCheckInput& input);

// The findings as lines of text, "table, entry, field: problem" ("units.dat 0 Terran Marine: ...").
std::string FindingLine(const ModFinding& finding);
// The findings as CSV: severity, table, entry, name, field, value, problem.
std::string FindingsCsv(const std::vector<ModFinding>& findings);

// The number of icons of a command-icon graphic (its frame count), nullopt when it is not loaded
// or holds no GRP header.
std::optional<int> IconCountOf(const CustomFile& icons);

}  // namespace ostrel
