#pragma once

#include <string>

namespace editor {

// Where the editor keeps its settings and finds its hint files.
struct EditorPaths {
    std::string iniFileName;
    std::string exeDir;  // ends in a separator
};

// The settings file is the executable's path with ".ini" as extension, beside the executable;
// when that folder cannot be written (an installed program), the user's configuration folder
// takes it. The hint files are always read beside the executable.
EditorPaths DefaultEditorPaths();

}  // namespace editor
