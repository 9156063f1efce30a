#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace common {

// Paths travel through the programs as UTF-8 strings; these turn them into file system paths
// and take them apart the way the messages and the settings need.
std::filesystem::path ToFsPath(const std::string& utf8Path);
std::string FromFsPath(const std::filesystem::path& path);

// The file's name without its folder, as messages show it.
std::string FileNameOf(const std::string& path);

// Everything up to and including the last path separator (or drive colon); empty for a bare
// name or an empty path.
std::string DirectoryPart(const std::string& path);

// Whether the path ends in `extension` (".png", lower case), whatever the case of its letters.
bool HasExtension(std::string_view path, std::string_view extension);

}  // namespace common
