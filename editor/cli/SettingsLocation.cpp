/*
 * Finds the running executable's folder and the editor's settings file. FindEditorSettings looks
 * beside the executable first, then in the per-user configuration folder. It returns the first
 * candidate that exists in any form, or an empty string.
 */
#include "editor/cli/SettingsLocation.h"

#include <filesystem>
#include <system_error>

#include "common/Paths.h"
#include "common/Platform.h"

namespace editor {

namespace {

constexpr char kSettingsName[] = "Vorlake.ini";

// Adds the platform separator unless the parent already ends in one; a file with no parent folder
// gives an empty string.
std::string FolderOf(const std::filesystem::path& file) {
    std::string folder = common::FromFsPath(file.parent_path());
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') {
        folder += static_cast<char>(std::filesystem::path::preferred_separator);
    }
    return folder;
}

// Where the window's Qt keeps an application's settings: %LOCALAPPDATA% on Windows, the XDG
// configuration folder elsewhere.
std::filesystem::path UserConfigFolder() {
#ifdef _WIN32
    // An unset or empty variable falls through to the empty path, so only the file beside the
    // executable is looked for.
    if (const auto local = common::os::EnvironmentValue("LOCALAPPDATA"); local && !local->empty()) {
        return common::ToFsPath(*local);
    }
#else
    if (const auto config = common::os::EnvironmentValue("XDG_CONFIG_HOME");
        config && !config->empty()) {
        return common::ToFsPath(*config);
    }
    if (const auto home = common::os::EnvironmentValue("HOME"); home && !home->empty()) {
        return common::ToFsPath(*home) / ".config";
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
    // When the system does not report the program file, argv0 is made absolute against the current
    // directory. A failure there gives an empty folder.
    const auto self = common::os::ProgramFile();
    if (!self.empty()) {
        return FolderOf(self);
    }
    std::error_code error;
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
        // For example $XDG_CONFIG_HOME/Vorlake/Vorlake.ini, or ~/.config/Vorlake/Vorlake.ini when
        // only HOME is set.
        const auto user = config / "Vorlake" / kSettingsName;
        if (Exists(user)) {
            return common::FromFsPath(user);
        }
    }
    return {};
}

}  // namespace editor
