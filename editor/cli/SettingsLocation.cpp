#include "editor/cli/SettingsLocation.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "common/Paths.h"

namespace editor {

namespace {

constexpr char kSettingsName[] = "Vorlake.ini";

std::string FolderOf(const std::filesystem::path& file) {
    std::string folder = common::FromFsPath(file.parent_path());
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') {
        folder += static_cast<char>(std::filesystem::path::preferred_separator);
    }
    return folder;
}

std::filesystem::path UserConfigFolder() {
#ifdef _WIN32
    if (const char* local = std::getenv("LOCALAPPDATA"); local && *local) {
        return common::ToFsPath(local);
    }
#else
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config) {
        return common::ToFsPath(config);
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return common::ToFsPath(home) / ".config";
    }
#endif
    return {};
}

// Anything of that name counts: a settings file that cannot be read must be refused, not passed
// over for another.
bool Exists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

}  // namespace

std::string ExecutableFolder(const char* argv0) {
    std::error_code error;
#ifndef _WIN32
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error && !self.empty()) {
        return FolderOf(self);
    }
#endif
    const auto guessed = std::filesystem::absolute(common::ToFsPath(argv0 ? argv0 : ""), error);
    return error ? std::string() : FolderOf(guessed);
}

std::string FindEditorSettings(const std::string& exeDir) {
    const auto beside = common::ToFsPath(exeDir) / kSettingsName;
    if (Exists(beside)) {
        return common::FromFsPath(beside);
    }
    const auto config = UserConfigFolder();
    if (!config.empty()) {
        const auto user = config / "Vorlake" / kSettingsName;
        if (Exists(user)) {
            return common::FromFsPath(user);
        }
    }
    return {};
}

}  // namespace editor
