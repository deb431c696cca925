/*
 * Compares ASCII text without case, parses integers strictly or as typed into number boxes, and
 * edits strings. ParseIntLoose strips the loose parts, a sign and a hexadecimal prefix. It then
 * hands decimal text to ParseInt or reads the hexadecimal digits itself. ToInt turns a refusal by
 * ParseInt into an Error.
 */
#include "util/Text.h"

#include <charconv>

#include "util/Error.h"

namespace ostrel {

namespace {
// Only A to Z change; any other byte, including those above 127, stays as it is.
char LowerChar(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

std::string ToLower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = LowerChar(c);
    return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerChar(a[i]) != LowerChar(b[i])) return false;
    return true;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && EqualsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

std::optional<int32_t> ParseInt(std::string_view text) {
    if (text.empty()) return std::nullopt;
    size_t start = 0;
    bool negative = false;
    if (text[0] == '+' || text[0] == '-') {
        negative = text[0] == '-';
        start = 1;
    }
    if (start == text.size()) return std::nullopt;
    int64_t magnitude = 0;
    for (size_t i = start; i < text.size(); ++i) {
        char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
        // 2147483648 is let through so that "-2147483648" parses; stopping here also keeps a long
        // digit string from overflowing the 64-bit sum.
        if (magnitude > 2147483648LL) return std::nullopt;
    }
    int64_t value = negative ? -magnitude : magnitude;
    // This refuses "2147483648" when it has no minus sign.
    if (value > INT32_MAX || value < INT32_MIN) return std::nullopt;
    return static_cast<int32_t>(value);
}

std::optional<int32_t> ParseIntLoose(std::string_view text) {
    size_t at = 0;
    while (at < text.size() && text[at] == ' ') ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    std::string_view rest = text.substr(at);
    int base = 10;
    if (rest.starts_with('$')) {
        rest.remove_prefix(1);
        base = 16;
    } else if (rest.starts_with("0x") || rest.starts_with("0X")) {
        rest.remove_prefix(2);
        base = 16;
    }
    if (base == 10) {
        // A second sign, as in "--5" or "-+5", is refused; the sign already read is put back as
        // "-" for ParseInt.
        if (rest.starts_with('+') || rest.starts_with('-')) return std::nullopt;
        return ParseInt(negative ? "-" + std::string(rest) : std::string(rest));
    }
    constexpr size_t MostHexDigits = 8;
    if (rest.empty() || rest.size() > MostHexDigits) return std::nullopt;
    uint32_t value = 0;
    for (char c : rest) {
        int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit < 0) return std::nullopt;
        value = value * 16 + static_cast<uint32_t>(digit);
    }
    // The sign is applied modulo 2^32, so "-$10" gives -16 and "-$FFFFFFFF" gives 1.
    if (negative) value = 0u - value;
    // Wraps to the signed value: 0xFFFFFFFF becomes -1.
    return static_cast<int32_t>(value);
}

std::string NotAnIntegerMessage(std::string_view text) {
    return "'" + std::string(text) + "' is not a valid integer value";
}

int32_t ToInt(std::string_view text) {
    auto value = ParseInt(text);
    if (!value) throw Error(NotAnIntegerMessage(text));
    return *value;
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    // An empty pattern would match everywhere without end, so the text comes back unchanged.
    if (from.empty()) return text;
    size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        // The search goes on after the inserted text, so it cannot match again, and replacing "a"
        // with "aa" ends.
        pos += to.size();
    }
    return text;
}

void AppendUtf8(std::string& out, uint32_t code) {
    // One to four bytes, by the size of the code: 0xE9 gives C3 A9, and 0x20AC gives E2 82 AC.
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

}  // namespace ostrel
