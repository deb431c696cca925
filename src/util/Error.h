#pragma once
#include <stdexcept>
#include <string>

namespace ostrel {

// An error whose text is ready to be shown to the person as it stands.
// The engine never shows anything itself; the caller hands what() to the Ui.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace ostrel
