/*
 * Runs a command-line tool. RunTool picks the command from the first word or prints the general
 * usage. RunCommand splits the remaining words, checks the positional count and calls the command,
 * turning each kind of exception into an exit status and a message. FinishOutput then flushes
 * standard output, so a failed write changes the status even after the command succeeded.
 */
#include "common/CommandLineTool.h"

#include <exception>
#include <ostream>
#include <vector>

#include "common/GeneralError.h"

namespace common {

namespace {

// The first command whose name matches wins.
const CommandInfo* FindCommand(const ToolInfo& tool, std::string_view name) {
    for (const CommandInfo& command : tool.commands) {
        if (name == command.name) {
            return &command;
        }
    }
    return nullptr;
}

int RunCommand(const ToolInfo& tool, const CommandInfo& command, std::span<const std::string> words,
               ToolContext& context) {
    try {
        std::string error;
        // The words are copied because SplitCommandArgs takes a vector.
        const auto args = SplitCommandArgs(std::vector<std::string>(words.begin(), words.end()),
                                           command.options, error);
        if (!args) {
            throw UsageError{error};
        }
        // Help is honored before the count check, so "cmd a b c --help" prints the usage even with
        // the wrong number of arguments.
        if (args->help) {
            context.out << CommandUsage(tool, command);
            return kExitDone;
        }
        // The count must match exactly: a command has no optional positional arguments.
        if (static_cast<int>(args->positional.size()) != command.positionalCount) {
            throw UsageError{std::string(command.name) + " takes " +
                             std::to_string(command.positionalCount) + " arguments, not " +
                             std::to_string(args->positional.size())};
        }
        return command.run(*args, context);
    } catch (const UsageError& usage) {
        context.err << tool.program << ": " << usage.text << "\n\n" << CommandUsage(tool, command);
        return kExitUsage;
    } catch (const GeneralError& failure) {
        // A GeneralError's text is printed alone, without the program-name prefix the other
        // exceptions get.
        context.err << failure.what() << '\n';
        return kExitRefused;
    } catch (const std::exception& failure) {
        context.err << tool.program << ": " << failure.what() << '\n';
        return kExitRefused;
    }
}

int FinishOutput(const ToolInfo& tool, int status, ToolContext& context) {
    // Output lost to a full disk or a closed pipe is a failure, even when the command itself
    // succeeded: whatever reads it would take a part for the whole.
    context.out.flush();
    if (!context.out) {
        context.err << tool.program << ": 出力を書き込めません。\n";
        // A usage status stays a usage status; a done or refused status becomes refused. For
        // example, 0 becomes 1 when the pipe is closed.
        return status == kExitUsage ? kExitUsage : kExitRefused;
    }
    return status;
}

}  // namespace

std::string GeneralUsage(const ToolInfo& tool) {
    std::string text = std::string("Usage: ") + tool.program + " COMMAND ARGUMENTS...\n\n";
    for (const CommandInfo& command : tool.commands) {
        std::string name = command.name;
        // Pads the name to 15 columns so the synopses line up.
        name.resize(15, ' ');
        text += std::string("  ") + tool.program + " " + name + command.synopsis + "\n";
    }
    text +=
        std::string("\n") + tool.notes + tool.program + " COMMAND --help describes one command.\n";
    return text;
}

std::string CommandUsage(const ToolInfo& tool, const CommandInfo& command) {
    return std::string("Usage: ") + tool.program + " " + command.name + " " + command.synopsis +
           "\n\n" + command.description;
}

int RunTool(const ToolInfo& tool, std::span<const std::string> words, ToolContext& context) {
    // No words: the usage goes to the error stream with status 2, and FinishOutput is skipped
    // because nothing went to standard output.
    if (words.empty()) {
        context.err << GeneralUsage(tool);
        return kExitUsage;
    }
    // These three forms are recognized only as the first word, and they print to standard output
    // with status done.
    if (words[0] == "--help" || words[0] == "-h" || words[0] == "help") {
        context.out << GeneralUsage(tool);
        return FinishOutput(tool, kExitDone, context);
    }
    const CommandInfo* command = FindCommand(tool, words[0]);
    if (!command) {
        context.err << tool.program << ": unknown command \"" << words[0] << "\"\n\n"
                    << GeneralUsage(tool);
        return kExitUsage;
    }
    // subspan(1) drops the command's name, leaving only its arguments.
    const int status = RunCommand(tool, *command, words.subspan(1), context);
    return FinishOutput(tool, status, context);
}

}  // namespace common
