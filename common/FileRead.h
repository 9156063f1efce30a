#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace common {

enum class ReadStatus {
    kRead,
    kMissing,     // no file of that name
    kCannotRead,  // not a regular file, locked by a writer, or the read failed
    kTooLarge,    // larger than the reader accepts; nothing was read
};

// The whole of a regular file of at most `maxBytes` bytes, read through the platform layer: a
// device or a FIFO is never opened and a read never blocks. `bytes` is left empty on failure.
ReadStatus ReadFileBytes(const std::string& path, std::int64_t maxBytes,
                         std::vector<std::uint8_t>& bytes);

// At most the first `maxBytes` bytes of a regular file; a longer file is not an error.
ReadStatus ReadFileStart(const std::string& path, std::int64_t maxBytes,
                         std::vector<std::uint8_t>& bytes);

}  // namespace common
