/*
 * Splits a command's words into positional arguments and options, checking each option against the
 * command's spec, and parses bounded decimal numbers. SplitCommandArgs reads the words left to
 * right, and the first bad option ends it with a message in `error`. Options keep their dashes as
 * their names.
 */
#include "common/CommandArgs.h"

#include <algorithm>

namespace common {

namespace {

// A linear search: a name is known only when it appears exactly, dashes included.
bool Contains(const std::vector<std::string>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

std::optional<std::string> CommandArgs::Value(std::string_view name) const {
    // The map's std::less<> comparator lets a string_view be looked up without building a string.
    const auto found = options.find(name);
    if (found == options.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::optional<CommandArgs> SplitCommandArgs(const std::vector<std::string>& words,
                                            const OptionSpec& spec, std::string& error) {
    CommandArgs args;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        // A lone "-", any word after "--", and any word not starting with a dash are positional.
        if (optionsEnded || word.size() < 2 || word[0] != '-') {
            args.positional.push_back(word);
            continue;
        }
        // The "--" itself is dropped, not kept as a positional argument.
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        // Help is checked before the spec, so it needs no entry there; it is still refused if an
        // earlier word is a bad option.
        if (word == "--help" || word == "-h") {
            args.help = true;
            continue;
        }
        // "--size=4" gives name "--size" and value "4"; without '=', substr(0, npos) keeps the
        // whole word as the name.
        const auto equals = word.find('=');
        const std::string name = word.substr(0, equals);
        std::optional<std::string> value;
        if (equals != std::string::npos) {
            value = word.substr(equals + 1);
        }
        if (Contains(spec.valued, name)) {
            if (!value) {
                if (i + 1 >= words.size()) {
                    error = "option " + name + " needs a value";
                    return std::nullopt;
                }
                // The next word is taken even if it begins with a dash, and ++i keeps it from
                // being read again.
                value = words[++i];
            }
        } else if (Contains(spec.bare, name)) {
            if (value) {
                error = "option " + name + " takes no value";
                return std::nullopt;
            }
            // A bare option holds an empty value, so Has finds it.
            value = std::string();
        } else {
            error = "unknown option " + name;
            return std::nullopt;
        }
        // emplace fails on a repeat, whether the two forms match or not, as with "--a=1" and "--a
        // 1".
        if (!args.options.emplace(name, *value).second) {
            error = "option " + name + " given twice";
            return std::nullopt;
        }
    }
    return args;
}

std::optional<int> ParseDecimal(std::string_view text, int min, int max) {
    // More than nine digits cannot be in range for an int and would overflow the sum.
    if (text.empty() || text.size() > 9) {
        return std::nullopt;
    }
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    // Leading zeros pass: "007" with min 0 gives 7.
    if (value < min || value > max) {
        return std::nullopt;
    }
    return value;
}

}  // namespace common
