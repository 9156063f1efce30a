/*
 * Tests MakeExternalCommand, which splits a command line into a program and its arguments and puts
 * the file in place of each %f. Double quotes group words and are removed, and an empty quoted
 * pair gives an empty argument. A line without %f gets the file as its last argument. An empty or
 * blank line gives an empty program with the file as its only argument.
 */
#include "editor/core/ExternalCommand.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ExternalCommandTest, TheFileTakesThePlaceOfPercentF) {
    struct Case {
        std::string commandLine;
        std::string program;
        std::vector<std::string> arguments;
    };
    const std::string file = "/tmp/vorlake edit/UNIT 46.png";
    const Case cases[] = {
        {"", "", {file}},
        {"   ", "", {file}},
        {"paint %f", "paint", {file}},
        {"paint", "paint", {file}},
        {"paint --new-window", "paint", {"--new-window", file}},
        {"\"/opt/My Paint/paint\" --open=%f -z", "/opt/My Paint/paint", {"--open=" + file, "-z"}},
        {"paint \"%f\"", "paint", {file}},
        {"sh -c \"cp a %f\"", "sh", {"-c", "cp a " + file}},
        {"diff %f %f", "diff", {file, file}},
        {"paint \"\" %f", "paint", {"", file}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commandLine);
        const editor::ExternalCommand command = editor::MakeExternalCommand(c.commandLine, file);
        EXPECT_EQ(command.program, c.program);
        EXPECT_EQ(command.arguments, c.arguments);
    }
}

TEST(ExternalCommandTest, APercentFInTheFileNameIsNotReplacedAgain) {
    // The file is put in only once, so a %f inside the file path stays as it is.
    const auto command = editor::MakeExternalCommand("paint %f", "/tmp/%f.png");
    EXPECT_EQ(command.arguments, std::vector<std::string>{"/tmp/%f.png"});
}

}  // namespace
