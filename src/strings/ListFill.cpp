#include "strings/ListFill.h"

#include "dat/Kinds.h"
#include "util/Error.h"
#include "util/FileIo.h"
#include "util/Paths.h"

namespace ostrel {

std::string ListFilePath(const std::string& programDir, const std::string& name) {
    return ResolveNoCase(programDir, NormalizeSeparators("Data/" + name + ".txt"));
}

std::string MissingListMessage(const std::string& name) {
    return "The following list was not found: " + name +
           ".txt\n Ostrel will continue to operate, but it will probably explode at some point.";
}

Lines FillFromListFile(const std::string& programDir, const std::string& name) {
    std::string path = ListFilePath(programDir, name);
    if (!FileExists(path)) throw Error(MissingListMessage(name));
    return LoadLines(path);
}

int TblKindNamed(const std::string& name) {
    for (int k = 0; k < TblKindCount; ++k)
        if (TblFileName(k) == name) return k;
    return -1;
}

}  // namespace ostrel
