/*
 * Helpers for paths held as UTF-8 strings. Conversions to and from std::filesystem::path copy the
 * bytes through std::u8string, and the name helpers split at the last '/', '\\' or ':'.
 */
#include "common/Paths.h"

#include <algorithm>

namespace common {

std::filesystem::path ToFsPath(const std::string& utf8Path) {
    return std::filesystem::path(std::u8string(utf8Path.begin(), utf8Path.end()));
}

std::string FromFsPath(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::string FileNameOf(const std::string& path) {
    // The colon counts as a separator, so "C:a.png" gives "a.png".
    const auto separator = path.find_last_of("/\\:");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::string DirectoryPart(const std::string& path) {
    const auto separator = path.find_last_of("/\\:");
    // For example, "dir/sub/a.png" gives "dir/sub/", and "a.png" gives an empty string.
    return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

bool HasExtension(std::string_view path, std::string_view extension) {
    if (path.size() < extension.size()) {
        return false;
    }
    const auto tail = path.substr(path.size() - extension.size());
    // Only the path's ASCII A-Z are folded to lower case; `extension` is compared exactly as
    // given.
    return std::equal(tail.begin(), tail.end(), extension.begin(), [](char a, char b) {
        return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
    });
}

}  // namespace common
