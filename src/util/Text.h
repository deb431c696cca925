#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ostrel {

// ASCII letter case only: file names, keys and section names of our files are ASCII.
std::string ToLower(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);
bool EndsWithNoCase(std::string_view text, std::string_view suffix);

// A decimal integer with an optional sign, nothing else; values outside 32 bits are refused.
std::optional<int32_t> ParseInt(std::string_view text);

// An integer as a person may type it into a number box: leading blanks, an optional sign, then
// decimal digits or hexadecimal ones after "$", "0x" or "0X". Decimal numbers must fit 32 signed
// bits; up to eight hexadecimal digits are taken as 32 bits ("$FFFFFFFF" is -1).
std::optional<int32_t> ParseIntLoose(std::string_view text);

// Like ParseInt, but throws Error("'<text>' is not a valid integer value").
int32_t ToInt(std::string_view text);
std::string NotAnIntegerMessage(std::string_view text);

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to);

// Appends one Unicode code point in UTF-8.
void AppendUtf8(std::string& out, uint32_t code);

}  // namespace ostrel
