#pragma once

#include <string>
#include <vector>

namespace editor {

// How the paint program of the setting EXTERNAL_EDITOR is started for one file.
struct ExternalCommand {
    std::string program;  // empty: the desktop's own program for the file
    std::vector<std::string> arguments;
};

// Splits the setting's command line into words at blanks, a pair of double quotes keeping a
// word with blanks together (the quotes themselves are dropped), and puts the file's path in
// place of every "%f". A command line without "%f" gets the path as its last word.
ExternalCommand MakeExternalCommand(const std::string& commandLine, const std::string& file);

}  // namespace editor
