#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ostrel {

// A Windows-style INI file held in memory, with the semantics such files have always had:
// section and key names match without regard to letter case, blanks around names and values are
// not part of them, a value in matching quotes loses the quotes, the first of duplicate keys wins,
// the order of sections and keys is kept, and comments and other lines survive a rewrite.
// Text is read with LF or CRLF and a byte-order mark, and written with CRLF, so one file serves
// every system.
class IniFile {
public:
    IniFile() = default;

    static IniFile Parse(std::string_view text);
    // Reads a file; throws Error when it cannot be read.
    static IniFile Load(const std::string& path);

    std::string Text() const;
    // Writes through a temporary file, so a failed write leaves the old file whole. Throws Error.
    void Save(const std::string& path) const;

    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view key) const;
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;

    std::string ReadString(std::string_view section, std::string_view key, const std::string& fallback) const;
    // A value that is not an integer reads as the fallback.
    int ReadInteger(std::string_view section, std::string_view key, int fallback) const;
    // True for any non-zero integer.
    bool ReadBool(std::string_view section, std::string_view key, bool fallback) const;

    // Replaces the first key of that name, or appends the key to its section (made when missing).
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int value);
    void WriteBool(std::string_view section, std::string_view key, bool value);

    void EraseSection(std::string_view section);

    // Section names in file order; key names of a section in file order (duplicates once).
    std::vector<std::string> Sections() const;
    std::vector<std::string> Keys(std::string_view section) const;

private:
    struct Line {
        std::string key;  // empty for a line that is not a key (comment, blank, other text)
        std::string value;
        std::string raw;  // the text of a line that is not a key
    };
    // Sections and keys are found through indexes of their names in lower case, so that reading
    // and looking up a file of many sections or keys costs time in proportion to its size.
    struct Section {
        std::string name;
        std::vector<Line> lines;
        std::unordered_map<std::string, size_t> keyAt;  // the first line of each key
    };

    const Section* FindSection(std::string_view name) const;
    Section* FindSection(std::string_view name);
    Section& AddSection(std::string name);
    static const Line* FindKey(const Section& section, std::string_view key);
    // Adds a line to a section at `at` (no key line may follow it), indexing its key.
    static void InsertLine(Section& section, size_t at, Line line);

    std::vector<Line> preamble_;  // lines before the first section
    std::vector<Section> sections_;
    std::unordered_map<std::string, size_t> sectionAt_;
};

}  // namespace ostrel
