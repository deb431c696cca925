/*
 * Finds and loads a kind's format file, and reads what its lines say of one variable.
 * LoadFormatFile builds the path with FormatFilePath, reads the lines, sets the table's kind and
 * then hands it the lines. It returns the lines so that VariableOf and its two shortcuts can query
 * them later.
 */
#include "dat/FormatFiles.h"

#include "dat/Kinds.h"
#include "util/Paths.h"

namespace ostrel {

std::string FormatFilePath(const std::string& programDir, int kind) {
    return ResolveNoCase(programDir, NormalizeSeparators("Formats/" + DatFileName(kind) + ".def"));
}

Lines LoadFormatFile(FileData& table, int kind, const std::string& programDir) {
    std::string path = FormatFilePath(programDir, kind);
    Lines lines = LoadLines(path, FormatFileLimit);
    table.SetKind(kind);
    table.ReadFormat(lines, path);
    return lines;
}

FormatVariable VariableOf(const Lines& formatLines, int v) {
    FormatVariable variable;
    std::string name = ValueOf(formatLines, std::to_string(v) + "Name").value_or("");
    // Only the first colon splits, so for "Size:Small,Large" the caption is "Size" and the flag
    // names come from "Small,Large".
    size_t colon = name.find(':');
    variable.IsFlags = colon != std::string::npos;
    variable.Caption = variable.IsFlags ? name.substr(0, colon) : name;
    if (variable.IsFlags) variable.Flags = SplitCommaText(name.substr(colon + 1));
    return variable;
}

std::string VariableCaption(const Lines& formatLines, int v) { return VariableOf(formatLines, v).Caption; }

Lines VariableFlagNames(const Lines& formatLines, int v) { return VariableOf(formatLines, v).Flags; }

}  // namespace ostrel
