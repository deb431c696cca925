#pragma once
#include <functional>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <vector>

namespace ostrel::cli {

// Wrong usage of a command: exit status 2 with the command's usage.
class UsageError : public std::runtime_error {
public:
    explicit UsageError(const std::string& what) : std::runtime_error(what) {}
};

struct Context {
    std::string programDir;
    std::vector<std::string> args;  // after the command name
    std::ostream& out;
    std::ostream& err;
};

struct Command {
    const char* name;
    const char* usage;    // "FILE [--entry N] [--csv]"
    const char* summary;  // one line for the help text
    std::function<int(Context&)> run;
};

// Each command file registers its commands with a static Registrar.
std::vector<Command>& Commands();
struct Registrar {
    explicit Registrar(Command command) { Commands().push_back(std::move(command)); }
};

// Helpers for argument handling.
// Removes "--name VALUE" (or "-n VALUE") from args; returns the value or "".
std::string TakeOption(std::vector<std::string>& args, const std::string& name, const std::string& shortName = "");
// Removes "--name"; returns whether it was there.
bool TakeFlag(std::vector<std::string>& args, const std::string& name);
// A whole decimal number or a UsageError naming the argument.
long long ParseNumber(const std::string& text, const std::string& what);

}  // namespace ostrel::cli
