/*
 * Shortens a path for a width test the caller supplies. It keeps the root and replaces leading
 * folders with "..." one at a time, trying each shorter form with fits until one passes.
 * RootLength decides the part that is never dropped, and the folder starts collected after it
 * decide where each cut may fall.
 */
#include "editor/core/PathEllipsis.h"

#include <vector>

namespace editor {

namespace {

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

// The part that always stays in front: "C:\", "\\server\share\", "/" or nothing.
std::size_t RootLength(const std::string& path) {
    // A drive letter: "C:\" keeps three characters, a bare "C:" keeps two.
    if (path.size() >= 2 && path[1] == ':') {
        return path.size() >= 3 && IsSeparator(path[2]) ? 3 : 2;
    }
    // A UNC path is kept through the separator after the share; a path like "\\server\share"
    // without a closing separator is all root.
    if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
        std::size_t separators = 0;
        for (std::size_t i = 2; i < path.size(); ++i) {
            if (IsSeparator(path[i]) && ++separators == 2) {
                return i + 1;
            }
        }
        return path.size();
    }
    return !path.empty() && IsSeparator(path[0]) ? 1 : 0;
}

}  // namespace

std::string ShortenPath(const std::string& path,
                        const std::function<bool(const std::string&)>& fits) {
    if (fits(path)) {
        return path;
    }
    const std::size_t rootLength = RootLength(path);
    const auto lastSeparator = path.find_last_of("/\\");
    if (lastSeparator == std::string::npos || lastSeparator < rootLength) {
        return path;  // no folder to give way
    }
    const char separator = path[lastSeparator];
    const std::string root = path.substr(0, rootLength);

    // The starts of the folders after the root, then of the file name.
    std::vector<std::size_t> starts;
    // Doubled separators add no start, so "C:\a\\b\f" yields starts at a and b, and the start of f
    // is appended after the loop.
    for (std::size_t i = rootLength; i <= lastSeparator; ++i) {
        if (i == rootLength || IsSeparator(path[i - 1])) {
            if (i < path.size() && !IsSeparator(path[i])) {
                starts.push_back(i);
            }
        }
    }
    starts.push_back(lastSeparator + 1);

    std::string shortest;
    // drop begins at 1, so at least the first folder is always replaced; e.g. "C:\a\b\f" tries
    // "C:\...\b\f" and then "C:\...\f".
    for (std::size_t drop = 1; drop < starts.size(); ++drop) {
        shortest = root + "..." + separator + path.substr(starts[drop]);
        if (fits(shortest)) {
            return shortest;
        }
    }
    // When even the last try does not fit, it is still returned, unless it is no shorter than the
    // path itself.
    return shortest.empty() || shortest.size() >= path.size() ? path : shortest;
}

}  // namespace editor
