#pragma once
#include <string>

namespace ostrel {

// External links: files and programs the Links menu starts.

// "[<number>]  <file name>" in the Links menu, "[<number>]  <full path>" in the options' list;
// numbers count from 1.
std::string LinkMenuCaption(size_t number, const std::string& path);
std::string LinkListLine(size_t number, const std::string& path);

// How a link is started: a program runs with no arguments in its own folder; any other file is
// opened with the program the desktop associates with it. Neither goes through a shell, so nothing
// in a path is ever taken as a command.
enum class LinkStart { Missing, Run, Open };
LinkStart LinkStartFor(const std::string& path);

// Starts links for the workspace; the window implements it with the desktop's services.
class LinkStarter {
public:
    virtual ~LinkStarter() = default;
    // Starts `program` with no arguments in `folder`; false when it could not be started.
    virtual bool Run(const std::string& program, const std::string& folder) = 0;
    // Opens `document` with its associated program; false when that failed.
    virtual bool Open(const std::string& document) = 0;
};

inline constexpr const char* MissingLinkMessage = "The selected file does not exist!";
inline constexpr const char* NoLinksCaption = "Set External links under File->Options";

}  // namespace ostrel
