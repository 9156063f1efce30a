#pragma once

#include <stdexcept>
#include <string>

namespace common {

// A failure that no operation turns into a result: it ends the user's action, and the window
// (or the command-line tool) shows it as the general error report. The text names the file and
// the cause.
class GeneralError : public std::runtime_error {
public:
    explicit GeneralError(const std::string& text) : std::runtime_error(text) {}
};

}  // namespace common
