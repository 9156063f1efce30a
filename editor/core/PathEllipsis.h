#pragma once

#include <functional>
#include <string>

namespace editor {

// Shortens a path to fit a label: leading folders give way to "..." one by one while the root
// (drive, server share or "/") and the file name stay, as in "C:\...\games\UNIT.BIN". `fits`
// answers whether a text fits; the shortest form is given even when it does not.
std::string ShortenPath(const std::string& path,
                        const std::function<bool(const std::string&)>& fits);

}  // namespace editor
