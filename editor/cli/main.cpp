// vorlake-cli: the editor's page actions from the command line, for batch work and for trying
// the tools without game files. It drives the same core as the window, so the same rules and
// the same messages apply.

#include <iostream>
#include <string>
#include <vector>

#include "common/Platform.h"
#include "editor/cli/Commands.h"
#include "editor/cli/SettingsLocation.h"

int main(int argc, char** argv) {
    common::os::UseUtf8Console();
    common::os::TreatBrokenPipeAsError();
    common::ToolContext context{std::cout, std::cerr,
                                editor::ExecutableFolder(argc > 0 ? argv[0] : nullptr)};
    const std::vector<std::string> words = common::os::ProgramArguments(argc, argv);
    return common::RunTool(editor::VorlakeCli(), words, context);
}
