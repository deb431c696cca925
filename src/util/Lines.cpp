/*
 * Turns text into lines and back, finds name=value lines by name, and splits and joins
 * comma-separated items. LoadLines reads a whole file through ReadWholeFile under a size limit,
 * drops a UTF-8 byte-order mark and hands the text to SplitLines. The lookups only read the
 * resulting Lines. SplitCommaText and JoinCommaText mirror each other, so joined items read back
 * as the same items.
 */
#include "util/Lines.h"

#include <algorithm>

#include "util/FileIo.h"
#include "util/Text.h"

namespace ostrel {

Lines SplitLines(std::string_view text, size_t maxLines) {
    // Counted first, so that lists kept for the whole run (entry names, formats, labels) hold no
    // room they never use.
    size_t breaks = 0;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) ++breaks;
    Lines lines;
    lines.reserve(std::min(breaks + 1, maxLines));
    size_t start = 0;
    size_t i = 0;
    while (i < text.size() && lines.size() < maxLines) {
        char c = text[i];
        if (c == '\n' || c == '\r') {
            lines.emplace_back(text.substr(start, i - start));
            // Skipping the LF of a CRLF here keeps it from ending a second, empty line.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            start = i + 1;
        }
        ++i;
    }
    // Text after the last break is the final line; when the text ends with a break, start equals
    // its size and no empty line is added.
    if (start < text.size() && lines.size() < maxLines) lines.emplace_back(text.substr(start));
    return lines;
}

// With this limit, the overload never refuses a file for its size.
Lines LoadLines(const std::string& path) { return LoadLines(path, FileLimit{UINT64_MAX, "a text file"}); }

Lines LoadLines(const std::string& path, const FileLimit& limit, size_t maxLines) {
    Bytes bytes = ReadWholeFile(path, limit);
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    return SplitLines(text, maxLines);
}

std::string JoinLines(const Lines& lines, std::string_view lineBreak) {
    std::string out;
    for (const auto& line : lines) {
        out += line;
        out += lineBreak;
    }
    return out;
}

std::string NameOf(const std::string& line) {
    size_t eq = line.find('=');
    return eq == std::string::npos ? line : line.substr(0, eq);
}

int IndexOfName(const Lines& lines, std::string_view name) {
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        size_t eq = line.find('=');
        // Only the text before the first "=" is compared, so a value that holds "=" does not
        // disturb the match.
        if (eq != std::string::npos && EqualsNoCase(std::string_view(line).substr(0, eq), name))
            return static_cast<int>(i);
    }
    return -1;
}

std::optional<std::string> ValueOf(const Lines& lines, std::string_view name) {
    int index = IndexOfName(lines, name);
    if (index < 0) return std::nullopt;
    const std::string& line = lines[static_cast<size_t>(index)];
    return line.substr(line.find('=') + 1);
}

Lines SplitCommaText(std::string_view text) {
    Lines items;
    size_t i = 0;
    // Only bytes from 1 to 32 count as blanks; NUL, and every byte above 127 where char is signed,
    // stays part of an item.
    auto isSeparator = [](char c) { return c == ',' || (c > 0 && c <= ' '); };
    while (i < text.size() && text[i] > 0 && text[i] <= ' ') ++i;
    while (i < text.size()) {
        std::string item;
        if (text[i] == '"') {
            ++i;
            while (i < text.size()) {
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        item += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i++];
            }
            // Anything glued to the closing quote belongs to the same item.
            while (i < text.size() && !isSeparator(text[i])) item += text[i++];
        } else {
            while (i < text.size() && !isSeparator(text[i])) item += text[i++];
        }
        // A separator where an item should start gives an empty item: "a, ,b" gives "a", "" and
        // "b".
        items.push_back(item);
        while (i < text.size() && text[i] > 0 && text[i] <= ' ') ++i;
        if (i < text.size() && text[i] == ',') {
            ++i;
            while (i < text.size() && text[i] > 0 && text[i] <= ' ') ++i;
            // A trailing comma ends one more, empty item: "a," gives "a" and "".
            if (i == text.size()) items.emplace_back();
        }
    }
    return items;
}

std::string JoinCommaText(const Lines& items) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) out += ',';
        const std::string& item = items[i];
        // Whatever reading takes for a separator is quoted: commas, quotes and every control character.
        bool quote = item.empty() || std::any_of(item.begin(), item.end(), [](char c) {
                         return c == ',' || c == '"' || (c > 0 && c <= ' ');
                     });
        if (!quote) {
            out += item;
            continue;
        }
        out += '"';
        for (char c : item) {
            if (c == '"') out += '"';
            out += c;
        }
        out += '"';
    }
    return out;
}

}  // namespace ostrel
