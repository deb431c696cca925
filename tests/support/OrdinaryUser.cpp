/*
 * Forks a child that, when running as root, gives the folder tree to uid and gid 65534 and drops
 * to them before running the body. The parent turns the way the child ended into a status.
 */
#include "support/OrdinaryUser.h"

#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace ostrel::test {

namespace {
constexpr uid_t Nobody = 65534;

void HandOver(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // lchown changes links themselves, not their targets; the hand-over stops at the first
    // failure.
    if (lchown(folder.c_str(), Nobody, Nobody) != 0) return;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (lchown(it->path().c_str(), Nobody, Nobody) != 0) return;
}
}  // namespace

int RunAsOrdinaryUser(const std::string& folder, const std::function<int()>& body) {
    pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        if (geteuid() == 0) {
            HandOver(folder);
            // The group is changed first, since after setuid the process may no longer change it;
            // 126 marks a failed drop.
            if (setgid(Nobody) != 0 || setuid(Nobody) != 0) _exit(126);
        }
        _exit(body());
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

}  // namespace ostrel::test
