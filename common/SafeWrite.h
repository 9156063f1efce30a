#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace common {

enum class SafeWriteResult {
    kWritten,
    kCannotClearProtection,    // nothing was touched
    kCannotWrite,              // the old file is as it was, protection included
    kCannotRestoreProtection,  // the new contents are in place, the protection is not
};

// Replaces a file's contents as a whole without ever truncating it: the bytes go to a new file
// in the same folder, which takes the old file's place (and its permissions) only after every
// byte has reached the disk. A symbolic link is written through, not replaced. The target's
// read-only, hidden and system attributes are cleared for the moment of the replacement and put
// back afterwards, also when the write fails.
SafeWriteResult WriteFileSafely(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace common
