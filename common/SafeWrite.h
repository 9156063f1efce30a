#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace common {

enum class SafeWriteResult {
    kWritten,
    kCannotKeepPermissions,  // the old file's permissions could not be given to the new
                             // contents; the old file is as it was
    kCannotWrite,            // the old file is as it was, permissions included
};

// Replaces a file's contents as a whole without ever truncating it: the bytes go to a new file
// in the same folder (see TemporaryFile), which takes the old file's place, with its owner,
// permissions and extended attributes, only after every byte has reached the disk. A symbolic
// link is written through, not replaced; anything but a regular file at the end of the links
// (a device, a FIFO, a socket, a folder) is refused and left as it is. On Windows the read-only,
// hidden and system attributes are kept.
SafeWriteResult WriteFileSafely(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace common
