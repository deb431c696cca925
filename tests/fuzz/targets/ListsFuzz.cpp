// Entry lists and the other text lists: lines, name=value lookup and comma text.
#include "FuzzTarget.h"
#include "util/Lines.h"

OSTREL_FUZZ_TARGET(lists) {
    using namespace ostrel;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    Lines lines = SplitLines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // A lookup reads the lines through; a few are enough to try it.
        if (i < 64) ValueOf(lines, NameOf(line));
        Lines items = SplitCommaText(line);
        // Comma text written and read again gives the same items.
        if (SplitCommaText(JoinCommaText(items)) != items) __builtin_trap();
    }
    return 0;
}
