#pragma once
#include <string>

namespace ostrel {

// One writer of a file at a time, among the programs that take this lock (an advisory lock of the
// system, so readers are not held up). It is held on the file itself, or on its folder while the
// file does not exist, so that two writers that create the same file take turns too. A writer that
// replaces the file with a new one holds the lock until then; the next writer then locks the new
// file. The lock goes with the object, and with the process however it ends.
class WriteLock {
public:
    enum Outcome { Locked, Busy, Failed };

    WriteLock() = default;
    ~WriteLock();
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

    // Takes the lock for `path` if no other writer holds it, without waiting. On Failed, `why`
    // gets the system's reason.
    Outcome TryLock(const std::string& path, std::string& why);
    void Unlock();

private:
    int fd_ = -1;
};

}  // namespace ostrel
