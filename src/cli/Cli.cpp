/*
 * Keeps the list that commands register into and the helpers they share: options and flags are
 * taken out of the argument list, so what is left is only the command's own operands.
 */
#include "cli/Cli.h"

#include <charconv>

namespace ostrel::cli {

std::vector<Command>& Commands() {
    // A local static is built at its first call, so Registrars in other files can add to it during
    // static initialisation whatever order those files run in.
    static std::vector<Command> commands;
    return commands;
}

std::string TakeOption(std::vector<std::string>& args, const std::string& name, const std::string& shortName) {
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == name || (!shortName.empty() && args[i] == shortName)) {
            // An option given as the last argument, with nothing after it, is a usage error, not
            // an empty value.
            if (i + 1 >= args.size()) throw UsageError(args[i] + " needs a value");
            std::string value = args[i + 1];
            args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
            return value;
        }
    }
    return "";
}

bool TakeFlag(std::vector<std::string>& args, const std::string& name) {
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == name) {
            args.erase(args.begin() + static_cast<long>(i));
            return true;
        }
    }
    return false;
}

long long ParseNumber(const std::string& text, const std::string& what) {
    long long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        throw UsageError(what + " must be a whole number, not \"" + text + "\"");
    return value;
}

}  // namespace ostrel::cli
