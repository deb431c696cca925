#pragma once
#include <string>

namespace ostrel {

// Temporary files that stand beside the file they will replace: "<name>.~ostrel-<pid>-<n>.tmp".
// The process number in the name tells ours from another program's and a live writer's from one
// that was killed before it could clean up.

// TemporaryPathBeside (util/FileIo.h) makes these names.

// Removes the temporary files of `target` whose writer no longer runs. Errors are ignored: a file
// that cannot be removed now is tried again next time.
void RemoveStaleTemporaries(const std::string& target);

// The same for every file of a folder (at start, for the program's own folders).
void RemoveStaleTemporariesIn(const std::string& folder);

}  // namespace ostrel
