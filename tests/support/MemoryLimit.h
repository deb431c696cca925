#pragma once
#include <cstddef>
#include <functional>
#include <string>

namespace ostrel::test {

// Whether memory limits can be set for a child here: not under the address sanitizer, which
// reserves far more address space than it uses.
bool MemoryLimitsWork();

// Runs `work` in a child process whose address space may grow by at most `extraBytes` beyond what
// this process has mapped now, and says whether it ended normally: an allocation above the limit
// fails there, and an uncaught failure ends the child. What the child prints goes to the test's
// output.
bool RunsWithinMemory(size_t extraBytes, const std::function<void()>& work);

// A file of `size` bytes that takes no room on the disk (all zero, apart from `head` at its start).
std::string WriteSparseFile(const std::string& path, unsigned long long size, const std::string& head = "");

}  // namespace ostrel::test
