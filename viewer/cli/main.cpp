// quindle-cli: the viewer's sheet export and import, shape rendering and the block list from the
// command line. It drives the same core as the window, so the same rules and messages apply.

#include <iostream>
#include <string>
#include <vector>

#include "common/Platform.h"
#include "viewer/cli/Commands.h"

int main(int argc, char** argv) {
    common::os::UseUtf8Console();
    common::os::TreatBrokenPipeAsError();
    common::ToolContext context{std::cout, std::cerr, {}};
    const std::vector<std::string> words = common::os::ProgramArguments(argc, argv);
    return common::RunTool(viewer::QuindleCli(), words, context);
}
