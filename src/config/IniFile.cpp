/*
 * Holds an INI file as ordered lines: lines before any section go to the preamble, and each
 * section owns its lines plus an index from lower-cased key to the line of that key's first
 * occurrence. Parse and WriteString both add lines only through InsertLine, which keeps that
 * index. Lookups go through the section index and then the key index, and Text writes every kept
 * line back in order. Those indexes hold positions, so code that inserts or removes lines must
 * keep them in step, as InsertLine and EraseSection do.
 */
#include "config/IniFile.h"

#include "util/FileIo.h"
#include "util/Lines.h"
#include "util/Text.h"

namespace ostrel {

namespace {

std::string_view Trim(std::string_view text) {
    // Only spaces and tabs count as blanks; line breaks are already gone once SplitLines has split
    // the text.
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

bool Quoted(std::string_view text) {
    // Needs two characters, so a lone quote is not taken as a quoted empty value.
    return text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front();
}

std::string Unquote(std::string_view value) {
    // Removes exactly one pair, so "'a'" written in double quotes reads back as 'a' with its
    // single quotes.
    if (Quoted(value)) value = value.substr(1, value.size() - 2);
    return std::string(value);
}

// A value that reading would change (blanks at its ends, or quotes around it) is written in quotes.
std::string QuoteIfNeeded(const std::string& value) {
    // Empty stays empty, so it reads back as an empty value rather than as "".
    if (value.empty()) return value;
    bool blankAtEnd = value.front() == ' ' || value.front() == '\t' || value.back() == ' ' || value.back() == '\t';
    // A value that is already quoted gets a second pair: "x" in quotes is written as ""x"", which
    // Unquote takes back to "x" in quotes.
    return blankAtEnd || Quoted(value) ? "\"" + value + "\"" : value;
}

// A line break inside a name or value would start a new line of the file.
std::string OneLine(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c == '\r' || c == '\n') c = ' ';
    return out;
}

// Windows writes INI files in UTF-16 when they begin with its byte-order mark.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    std::string out;
    auto unit = [&](size_t i) -> uint32_t {
        auto hi = static_cast<uint8_t>(bytes[bigEndian ? i : i + 1]);
        auto lo = static_cast<uint8_t>(bytes[bigEndian ? i + 1 : i]);
        return (static_cast<uint32_t>(hi) << 8) | lo;
    };
    // A trailing odd byte is never read, since each step needs two bytes.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        uint32_t code = unit(i);
        // A high surrogate followed by a low one becomes one code point: D83D then DE00 gives
        // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. Without a matching low unit, the high unit is
        // passed on alone.
        if (code >= 0xD800 && code < 0xDC00 && i + 3 < bytes.size()) {
            uint32_t low = unit(i + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        AppendUtf8(out, code);
    }
    return out;
}

}  // namespace

IniFile IniFile::Parse(std::string_view text) {
    std::string decoded;
    // A UTF-8 mark is dropped; FF FE is little-endian UTF-16 and FE FF big-endian, so text[0] ==
    // FE picks big-endian.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
    } else if (text.substr(0, 2) == "\xFF\xFE" || text.substr(0, 2) == "\xFE\xFF") {
        decoded = Utf16ToUtf8(text.substr(2), text[0] == '\xFE');
        text = decoded;
    }

    IniFile ini;
    Section* target = nullptr;  // none before the first section
    for (const std::string& line : SplitLines(text)) {
        std::string_view trimmed = Trim(line);
        if (!trimmed.empty() && trimmed.front() == '[') {
            size_t close = trimmed.find(']');
            // Without a closing bracket, the rest of the line is the name.
            std::string name(Trim(trimmed.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1)));
            // A repeated section continues the first one, so its keys are found after the first's.
            Section* section = ini.FindSection(name);
            if (!section) section = &ini.AddSection(name);
            target = section;
            continue;
        }
        size_t eq = trimmed.find('=');
        std::string_view key = eq == std::string_view::npos ? std::string_view() : Trim(trimmed.substr(0, eq));
        // Lines with no "=", with nothing before it, or starting with ";" keep their text verbatim
        // and have no key.
        Line parsed = key.empty() || key.front() == ';' ? Line{{}, {}, line}
                                                        : Line{std::string(key), Unquote(Trim(trimmed.substr(eq + 1))), {}};
        // Appending at the end keeps InsertLine's rule that no key line follows the new one.
        if (target)
            InsertLine(*target, target->lines.size(), std::move(parsed));
        else
            ini.preamble_.push_back(std::move(parsed));
    }
    return ini;
}

IniFile IniFile::Load(const std::string& path) {
    Bytes bytes = ReadWholeFile(path, ConfigFileLimit);
    return Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string IniFile::Text() const {
    std::string out;
    auto writeLines = [&out](const std::vector<Line>& lines) {
        for (const Line& line : lines) {
            // Key lines are rebuilt from key and value, so blanks around "=" in the file are not
            // kept, while every other line is written as it was read.
            out += line.key.empty() ? line.raw : line.key + "=" + QuoteIfNeeded(line.value);
            out += "\r\n";
        }
    };
    writeLines(preamble_);
    for (const Section& section : sections_) {
        out += "[" + section.name + "]\r\n";
        writeLines(section.lines);
    }
    // A text that begins like a byte-order mark would be read back in another encoding: a UTF-8
    // mark in front keeps it as it is.
    auto startsWith = [&out](std::string_view mark) { return std::string_view(out).substr(0, mark.size()) == mark; };
    // Parse strips this added mark again, so a round trip leaves the text unchanged.
    if (startsWith("\xEF\xBB\xBF") || startsWith("\xFF\xFE") || startsWith("\xFE\xFF")) out.insert(0, "\xEF\xBB\xBF");
    return out;
}

void IniFile::Save(const std::string& path) const { WriteFileSafely(path, Text()); }

const IniFile::Section* IniFile::FindSection(std::string_view name) const {
    auto found = sectionAt_.find(ToLower(name));
    return found == sectionAt_.end() ? nullptr : &sections_[found->second];
}

IniFile::Section& IniFile::AddSection(std::string name) {
    // emplace leaves an existing entry in place, so with duplicate names the index keeps the first
    // section.
    sectionAt_.emplace(ToLower(name), sections_.size());
    return sections_.emplace_back(Section{std::move(name), {}, {}});
}

void IniFile::InsertLine(Section& section, size_t at, Line line) {
    // emplace does not overwrite, so a later duplicate key stays in the lines but is never found;
    // that is how the first key wins.
    if (!line.key.empty()) section.keyAt.emplace(ToLower(line.key), at);
    section.lines.insert(section.lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
}

IniFile::Section* IniFile::FindSection(std::string_view name) {
    // Safe because this object is not const; the const overload does the lookup once for both.
    return const_cast<Section*>(static_cast<const IniFile*>(this)->FindSection(name));
}

const IniFile::Line* IniFile::FindKey(const Section& section, std::string_view key) {
    auto found = section.keyAt.find(ToLower(key));
    return found == section.keyAt.end() ? nullptr : &section.lines[found->second];
}

bool IniFile::SectionExists(std::string_view section) const { return FindSection(section) != nullptr; }

bool IniFile::ValueExists(std::string_view section, std::string_view key) const {
    return Value(section, key).has_value();
}

std::optional<std::string> IniFile::Value(std::string_view section, std::string_view key) const {
    const Section* found = FindSection(section);
    if (!found) return std::nullopt;
    const Line* line = FindKey(*found, key);
    if (!line) return std::nullopt;
    return line->value;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key, const std::string& fallback) const {
    return Value(section, key).value_or(fallback);
}

int IniFile::ReadInteger(std::string_view section, std::string_view key, int fallback) const {
    auto value = Value(section, key);
    if (!value) return fallback;
    return ParseInt(*value).value_or(fallback);
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool fallback) const {
    // The fallback passes through as 1 or 0, and a value that is not an integer yields it.
    return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    std::string name = OneLine(Trim(section));
    std::string keyName = OneLine(Trim(key));
    // The trimmed name is used both for lookup and for a new section, so " Video " and "video"
    // both reach [Video].
    Section* found = FindSection(name);
    if (!found) {
        // A blank line keeps the sections of a new file apart.
        std::vector<Line>& previous = sections_.empty() ? preamble_ : sections_.back().lines;
        // The separator is added only when the last line is not already blank, so repeated new
        // sections get one blank line each.
        if (!previous.empty() && !(previous.back().key.empty() && Trim(previous.back().raw).empty()))
            previous.push_back(Line{});
        found = &AddSection(name);
    }
    // FindKey returns a pointer into this non-const section, so dropping const is sound here.
    if (Line* line = const_cast<Line*>(FindKey(*found, keyName))) {
        line->value = OneLine(value);
        return;
    }
    // After the section's last key, so blank lines and comments before the next section stay there.
    size_t at = found->lines.size();
    while (at > 0 && found->lines[at - 1].key.empty()) --at;
    // Trailing comments and blanks stay after the new key, and since no key follows them,
    // InsertLine's rule still holds.
    InsertLine(*found, at, Line{keyName, OneLine(value), {}});
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
    WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

void IniFile::EraseSection(std::string_view section) {
    // Every section of that name is removed, and the section index is then rebuilt because
    // positions shift.
    std::erase_if(sections_, [&](const Section& s) { return EqualsNoCase(s.name, section); });
    sectionAt_.clear();
    for (size_t i = 0; i < sections_.size(); ++i) sectionAt_.emplace(ToLower(sections_[i].name), i);
}

std::vector<std::string> IniFile::Sections() const {
    std::vector<std::string> names;
    for (const Section& section : sections_) names.push_back(section.name);
    return names;
}

std::vector<std::string> IniFile::Keys(std::string_view section) const {
    std::vector<std::string> keys;
    const Section* found = FindSection(section);
    if (!found) return keys;
    for (const Line& line : found->lines)
        if (!line.key.empty() && &found->lines[found->keyAt.at(ToLower(line.key))] == &line) keys.push_back(line.key);
    return keys;
}

}  // namespace ostrel
