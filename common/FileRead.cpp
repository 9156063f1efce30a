/*
 * Shared reader behind both entry points. It tells a missing file from one that cannot be opened,
 * takes the size before reading, and then either refuses a file over the limit or reads only its
 * first bytes, leaving `bytes` empty on every failure.
 */
#include "common/FileRead.h"

#include <algorithm>

#include "common/Paths.h"
#include "common/Platform.h"

namespace common {

namespace {

ReadStatus Read(const std::string& path, std::int64_t maxBytes, bool wholeFile,
                std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    const auto fsPath = ToFsPath(path);
    if (os::StatPath(fsPath) == os::PathKind::kMissing) {
        return ReadStatus::kMissing;
    }
    os::File file;
    if (!file.Open(fsPath, os::OpenMode::kRead)) {
        return ReadStatus::kCannotRead;
    }
    const std::int64_t size = file.Size();
    if (size < 0) {
        return ReadStatus::kCannotRead;
    }
    // With a 100-byte file and maxBytes 64, the whole-file reader returns kTooLarge here without
    // reading anything, while the start reader goes on and reads 64 bytes.
    if (wholeFile && size > maxBytes) {
        return ReadStatus::kTooLarge;
    }
    const std::int64_t count = std::min(size, maxBytes);
    bytes.resize(static_cast<std::size_t>(count));
    if (file.Read(bytes.data(), count) != count) {
        bytes.clear();
        return ReadStatus::kCannotRead;
    }
    return ReadStatus::kRead;
}

}  // namespace

ReadStatus ReadFileBytes(const std::string& path, std::int64_t maxBytes,
                         std::vector<std::uint8_t>& bytes) {
    return Read(path, maxBytes, true, bytes);
}

ReadStatus ReadFileStart(const std::string& path, std::int64_t maxBytes,
                         std::vector<std::uint8_t>& bytes) {
    return Read(path, maxBytes, false, bytes);
}

}  // namespace common
