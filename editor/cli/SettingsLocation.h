#pragma once

#include <string>

namespace editor {

// The folder of the running executable, ending in a separator; from argv[0] where the system
// cannot tell.
std::string ExecutableFolder(const char* argv0);

// The settings file the editor's window uses: "Vorlake.ini" beside the programs, or, for an
// installed editor whose folder cannot be written, the one in the user's configuration folder
// (%LOCALAPPDATA% on Windows, else $XDG_CONFIG_HOME or ~/.config, then Vorlake/). Empty when
// neither exists.
std::string FindEditorSettings(const std::string& exeDir);

}  // namespace editor
