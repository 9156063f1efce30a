#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace common {

// The words that follow a command-line tool's command: the positional arguments in order and the
// options, "--name value", "--name=value" or a bare "--name". "--" ends the options, so a file
// name may begin with a dash.
struct CommandArgs {
    std::vector<std::string> positional;
    std::map<std::string, std::string, std::less<>> options;  // bare options hold ""
    bool help = false;                                        // "--help" or "-h" was given

    bool Has(std::string_view name) const { return options.find(name) != options.end(); }
    // The option's value; nothing when it was not given.
    std::optional<std::string> Value(std::string_view name) const;
};

// The options a command knows: those that take a value and those that stand alone.
struct OptionSpec {
    std::vector<std::string> valued;
    std::vector<std::string> bare;
};

// Nothing, with `error` saying why, for an unknown option, one given twice, or one that lacks
// its value.
std::optional<CommandArgs> SplitCommandArgs(const std::vector<std::string>& words,
                                            const OptionSpec& spec, std::string& error);

// A decimal number from min to max, digits only; nothing for anything else.
std::optional<int> ParseDecimal(std::string_view text, int min, int max);

}  // namespace common
