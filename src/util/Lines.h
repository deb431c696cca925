#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/InputLimits.h"

namespace ostrel {

// The text-list helpers every part of the program shares: a text as lines, name=value lookup and
// comma text, with the semantics the program's files have always had.
using Lines = std::vector<std::string>;

// Splits at LF or CRLF (a lone CR also ends a line). A final line without a break is a line;
// a text that ends with a break has no empty line after it. Lines after the first `maxLines` are
// left out.
Lines SplitLines(std::string_view text, size_t maxLines = SIZE_MAX);
// Loads a text file as lines; throws Error when it cannot be read, or is larger than `limit`.
Lines LoadLines(const std::string& path);
Lines LoadLines(const std::string& path, const FileLimit& limit, size_t maxLines = SIZE_MAX);
// Joins with the given break after every line.
std::string JoinLines(const Lines& lines, std::string_view lineBreak = "\r\n");

// The value of the first line whose text before its first "=" equals `name` without regard to
// letter case. Nothing is trimmed; a line without "=" never matches.
std::optional<std::string> ValueOf(const Lines& lines, std::string_view name);
// Index of that line, or -1.
int IndexOfName(const Lines& lines, std::string_view name);
// The part of a line before its first "=" (the whole line when it has none).
std::string NameOf(const std::string& line);

// Comma text: items separated by commas or blanks; an item in double quotes may hold blanks and
// commas, and "" inside quotes stands for one quote.
Lines SplitCommaText(std::string_view text);
std::string JoinCommaText(const Lines& items);

}  // namespace ostrel
