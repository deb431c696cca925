#include "dat/FormatFiles.h"

#include "dat/Kinds.h"
#include "util/Paths.h"

namespace ostrel {

std::string FormatFilePath(const std::string& programDir, int kind) {
    return ResolveNoCase(programDir, NormalizeSeparators("Formats/" + DatFileName(kind) + ".def"));
}

Lines LoadFormatFile(FileData& table, int kind, const std::string& programDir) {
    std::string path = FormatFilePath(programDir, kind);
    Lines lines = LoadLines(path);
    table.SetKind(kind);
    table.ReadFormat(lines, path);
    return lines;
}

namespace {
std::string RawName(const Lines& formatLines, int v) {
    return ValueOf(formatLines, std::to_string(v) + "Name").value_or("");
}
}  // namespace

std::string VariableCaption(const Lines& formatLines, int v) {
    std::string name = RawName(formatLines, v);
    size_t colon = name.find(':');
    return colon == std::string::npos ? name : name.substr(0, colon);
}

Lines VariableFlagNames(const Lines& formatLines, int v) {
    std::string name = RawName(formatLines, v);
    size_t colon = name.find(':');
    return colon == std::string::npos ? Lines{} : SplitCommaText(name.substr(colon + 1));
}

}  // namespace ostrel
