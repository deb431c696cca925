// ostrel-make-defaults PROGRAM_FOLDER: fills PROGRAM_FOLDER/Default/ with placeholders for the
// game's files that are missing there. Run by the build after Formats/ and Data/ are copied.
#include <iostream>

#include "archives/Placeholders.h"
#include "util/Error.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "Usage: ostrel-make-defaults PROGRAM_FOLDER\n";
        return 2;
    }
    std::string programDir = argv[1];
    if (programDir.back() != '/' && programDir.back() != '\\') programDir += '/';
    try {
        for (const std::string& name : ostrel::WriteMissingPlaceholders(programDir))
            std::cout << "Default/" << name << " (placeholder)\n";
    } catch (const ostrel::Error& e) {
        std::cerr << "ostrel-make-defaults: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
