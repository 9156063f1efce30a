/*
 * Turns the EXTERNAL_EDITOR command line into a program and its arguments for one file. Words
 * splits the line into words, and PutFile puts the path in place of "%f" in each word.
 * MakeExternalCommand appends the path as a last word when no word held "%f", then takes the first
 * word as the program. An empty or blank command line gives an empty program with the path as its
 * only argument.
 */
#include "editor/core/ExternalCommand.h"

namespace editor {

namespace {

constexpr char kFilePlaceholder[] = "%f";

std::vector<std::string> Words(const std::string& commandLine) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (const char c : commandLine) {
        // A quote toggles quoting and also starts a word, so a bare "" pair yields an empty word.
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inWord) {
                words.push_back(word);
                word.clear();
                inWord = false;
            }
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) {
        words.push_back(word);
    }
    return words;
}

// Every "%f" of the word replaced by the file; true when there was one.
bool PutFile(std::string& word, const std::string& file) {
    bool found = false;
    for (std::size_t at = word.find(kFilePlaceholder); at != std::string::npos;
         at = word.find(kFilePlaceholder, at + file.size())) {
        word.replace(at, sizeof kFilePlaceholder - 1, file);
        found = true;
    }
    return found;
}

}  // namespace

ExternalCommand MakeExternalCommand(const std::string& commandLine, const std::string& file) {
    std::vector<std::string> words = Words(commandLine);
    if (words.empty()) {
        return {{}, {file}};
    }
    bool placed = false;
    for (std::string& word : words) {
        // PutFile is called before the ||, so it still runs on every later word once an earlier
        // one matched.
        placed = PutFile(word, file) || placed;
    }
    if (!placed) {
        words.push_back(file);
    }
    ExternalCommand command;
    command.program = words.front();
    command.arguments.assign(words.begin() + 1, words.end());
    return command;
}

}  // namespace editor
