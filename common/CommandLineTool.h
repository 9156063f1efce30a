#pragma once

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

#include "common/CommandArgs.h"

namespace common {

// Exit statuses of the command-line tools.
enum ExitStatus : int {
    kExitDone = 0,
    kExitRefused = 1,  // refused or failed; the reason is on standard error
    kExitUsage = 2,    // the command line cannot be run; the usage is on standard error
};

// A command line the command cannot run: the text says what is wrong, and the command's usage
// follows it on standard error.
struct UsageError {
    std::string text;
};

// What every command is given: where results and messages go, and the folder of the executable.
struct ToolContext {
    std::ostream& out;
    std::ostream& err;
    std::string exeDir;  // ends in a separator
};

struct CommandInfo {
    const char* name;
    const char* synopsis;  // the arguments after the name
    const char* description;
    OptionSpec options;
    int positionalCount;
    // Answers the exit status; throws UsageError for a command line it cannot run.
    int (*run)(const CommandArgs& args, ToolContext& context);
};

struct ToolInfo {
    const char* program;  // "vorlake-cli"
    std::span<const CommandInfo> commands;
    const char* notes;  // what the arguments mean, after the list of commands
};

std::string GeneralUsage(const ToolInfo& tool);
std::string CommandUsage(const ToolInfo& tool, const CommandInfo& command);

// Runs the command the words name (the program's arguments without its own name): "--help"
// alone or after a command prints that usage; an unknown command, a wrong number of arguments
// or an unknown option is a usage error; a GeneralError that ends a command is shown as the
// window's general error report would show it and refuses.
// Output that could not be written (a full disk, a closed pipe) turns any status into a failure,
// with a message on the error stream.
int RunTool(const ToolInfo& tool, std::span<const std::string> words, ToolContext& context);

}  // namespace common
