// ostrel-cli: the editor's engine without a window, for scripts and for checking files.
#include <iostream>

#include "cli/Cli.h"
#include "util/Error.h"
#include "util/Paths.h"

using namespace ostrel;

namespace {

void PrintHelp(std::ostream& out) {
    out << "Usage: ostrel-cli COMMAND [ARGUMENTS]\n\nCommands:\n";
    for (const auto& command : cli::Commands())
        out << "  " << command.name << ' ' << command.usage << "\n      " << command.summary << '\n';
    out << "\nExit status: 0 success, 1 bad input, 2 wrong usage.\n";
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // With no arguments, help goes to stderr with status 2, as wrong usage. Asking for help prints
    // it to stdout with status 0.
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        PrintHelp(args.empty() ? std::cerr : std::cout);
        return args.empty() ? 2 : 0;
    }
    std::string name = args[0];
    args.erase(args.begin());
    for (const auto& command : cli::Commands()) {
        if (name != command.name) continue;
        // The command sees its arguments without its own name, and the program folder is taken
        // from argv[0].
        cli::Context context{ProgramFolder(argv[0]), args, std::cout, std::cerr};
        try {
            return command.run(context);
        } catch (const cli::UsageError& e) {
            std::cerr << "ostrel-cli " << command.name << ": " << e.what() << "\nUsage: ostrel-cli " << command.name
                      << ' ' << command.usage << '\n';
            return 2;
        } catch (const Error& e) {
            std::cerr << e.what() << '\n';
            return 1;
        } catch (const std::exception& e) {
            std::cerr << e.what() << '\n';
            return 1;
        }
    }
    // No registered name matched, so the full help follows on stderr.
    std::cerr << "ostrel-cli: unknown command \"" << name << "\"\n";
    PrintHelp(std::cerr);
    return 2;
}
