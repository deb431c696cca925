#pragma once
#include <functional>
#include <string>

namespace ostrel::test {

// Runs `body` in a child process as an ordinary user, so that file permissions hold as they do for
// a person (root may read and write anything). When the tests run as root, `folder` and everything
// below it is handed to the user "nobody" first. Returns the child's exit status: `body`'s result,
// or -1 when the child did not end normally.
int RunAsOrdinaryUser(const std::string& folder, const std::function<int()>& body);

}  // namespace ostrel::test
