#pragma once
#include <functional>
#include <string>
#include <vector>

namespace ostrel {

// Fills Default/ with the game's own tables, string tables, command icons and palettes, taken from
// the game's base archives, in place of the placeholders the build wrote there. A file that is not
// a placeholder is the person's own and is kept unless `force` is set.
struct ExtractedFile {
    enum class Outcome { Written, Kept, Problem };
    Outcome Result = Outcome::Written;
    std::string Name;    // below Default/
    std::string Detail;  // for a problem: what went wrong
};

struct ExtractReport {
    std::string DefaultFolder;
    std::vector<ExtractedFile> Files;  // in the order handled
    int Count(ExtractedFile::Outcome outcome) const;
    // True when Default/<name> was written.
    bool Wrote(const std::string& name) const;
};

// The number of steps `progress` counts up to.
inline constexpr int ExtractDefaultsSteps = 19;

// Extracts from the archives of the game in `gameDir`. `progress` is told each step done (1 to
// ExtractDefaultsSteps). Throws Error when the folder is missing, holds none of the game's
// archives, or a file cannot be written.
ExtractReport ExtractGameDefaults(const std::string& programDir, const std::string& gameDir, bool force,
                                  const std::function<void(int)>& progress = {});

}  // namespace ostrel
