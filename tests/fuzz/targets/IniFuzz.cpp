// Configuration files: any text is read, and what is written from it reads back the same.
#include "FuzzTarget.h"
#include "config/IniFile.h"

OSTREL_FUZZ_TARGET(ini) {
    using namespace ostrel;
    IniFile ini = IniFile::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    IniFile again = IniFile::Parse(ini.Text());
    for (const std::string& section : ini.Sections()) {
        for (const std::string& key : ini.Keys(section)) {
            if (ini.Value(section, key) != again.Value(section, key)) __builtin_trap();
            ini.ReadInteger(section, key, 0);
        }
    }
    ini.WriteString("Recently Used", "File1", "x");
    ini.EraseSection("Options");
    return 0;
}
