/*
 * Turns the text list files below the program folder into list-control items, one line per item.
 * It checks that the file exists so it can give its own message, loads the file under size and
 * count limits, and cuts any overlong line at a UTF-8 character boundary. It also finds a string
 * table's kind from its file name.
 */
#include "strings/ListFill.h"

#include "dat/Kinds.h"
#include "util/Error.h"
#include "util/FileIo.h"
#include "util/Paths.h"

namespace ostrel {

std::string ListFilePath(const std::string& programDir, const std::string& name) {
    return ResolveNoCase(programDir, NormalizeSeparators("Data/" + name + ".txt"));
}

std::string MissingListMessage(const std::string& name) {
    return "The following list was not found: " + name +
           ".txt\n Ostrel will continue to operate, but it will probably explode at some point.";
}

Lines FillFromListFile(const std::string& programDir, const std::string& name) {
    std::string path = ListFilePath(programDir, name);
    // The existence check comes first so a missing list gets this message instead of the system's
    // read error from LoadLines.
    if (!FileExists(path)) throw Error(MissingListMessage(name));
    return LoadListFile(path);
}

std::string ListItemForm(std::string_view line) {
    // A line that already fits is returned unchanged.
    if (line.size() <= ListItemLimit) return std::string(line);
    size_t end = ListItemLimit;
    // Back to the first byte of the character that would be cut.
    while (end > 0 && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80) --end;
    return std::string(line.substr(0, end));
}

Lines LoadListFile(const std::string& path) {
    Lines lines = LoadLines(path, ListFileLimit, MaxListItems);
    for (std::string& line : lines)
        if (line.size() > ListItemLimit) line = ListItemForm(line);
    lines.shrink_to_fit();
    return lines;
}

int TblKindNamed(const std::string& name) {
    // A linear scan over every kind with an exact comparison, so the first matching kind wins.
    for (int k = 0; k < TblKindCount; ++k)
        if (TblFileName(k) == name) return k;
    return -1;
}

}  // namespace ostrel
