// The command line itself: usage errors answer 2 with the usage, --help answers 0.

#include <gtest/gtest.h>

#include "tests/cli/CliFixture.h"

namespace cli_test {
namespace {

// Adds nothing to CliFixture; it only gives these tests their own suite name.
class VorlakeUsage : public CliFixture {};

// General help is run once. For each command, the loop checks that it lists "vorlake-cli
// <command>", and that the command's own --help exits 0 with nothing on stderr.
TEST_F(VorlakeUsage, HelpOnEveryCommand) {
    const Outcome general = Vorlake({"--help"});
    EXPECT_EQ(general.status, 0);
    EXPECT_TRUE(general.err.empty());
    // The loop variable is a std::string built from each literal, so that "vorlake-cli " + command
    // concatenates strings instead of adding two character pointers.
    for (const std::string command :
         {"list", "export", "import", "export-all", "import-all", "palette-export",
          "palette-import", "font-transfer", "sample"}) {
        EXPECT_NE(general.out.find("vorlake-cli " + command), std::string::npos) << command;
        const Outcome help = Vorlake({command, "--help"});
        EXPECT_EQ(help.status, 0) << command;
        // rfind with position 0 can only match at the start, so this is a starts-with test; the
        // trailing space stops "export" from accepting the usage line of "export-all".
        EXPECT_EQ(help.out.rfind("Usage: vorlake-cli " + command + " ", 0), 0u) << help.out;
        EXPECT_TRUE(help.err.empty()) << command;
    }
}

// Each case pairs a command line with a fragment its stderr must contain. Every case must exit 2,
// print the usage on stderr and write nothing to stdout.
TEST_F(VorlakeUsage, CommandLinesThatCannotRunAnswerTwoWithTheUsage) {
    const std::string unit = VorlakeSample("unit");
    const std::string font = VorlakeSample("font");
    // Several cases name this path as an output; it is checked at the end to prove no rejected run
    // created it.
    const std::string out = File("out.bmp");
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    // The first case, an empty command line, must still produce the general usage. The rest cover
    // an unknown command, page or sample, an entry out of range or malformed, a wrong argument
    // count, and bad, missing or unexpected option values.
    const Case cases[] = {
        {{}, "Usage: vorlake-cli COMMAND"},
        {{"draw", "unit", unit}, "unknown command \"draw\""},
        {{"export", "units", unit, "0", out}, "unknown page \"units\""},
        {{"export", "unit", unit, "82", out}, "from 0 to 81"},
        {{"export", "unit", unit, "-1", out}, "unknown option -1"},
        {{"export", "unit", unit, "1x", out}, "ENTRY \"1x\""},
        {{"export", "unit", unit, "0"}, "export takes 4 arguments, not 3"},
        {{"export", "unit", unit, "0", out, "--palette", "0"}, "from 1 to 4"},
        {{"export", "unit", unit, "0", out, "--palette"}, "--palette needs a value"},
        {{"export", "wldface", unit, "0", out, "--palette", "4"}, "from 1 to 3"},
        {{"export", "evtface", unit, "0", out, "--palette", "1"}, "no palette choice"},
        {{"import", "font", font, "0", out, "--palette=1"}, "no palette choice"},
        {{"export", "unit", unit, "0", out, "--colour", "1"}, "unknown option --colour"},
        {{"list", "unit", unit, "--exchange=1"}, "takes no value"},
        {{"palette-export", "font", font, "0", out}, "unit and wldface pages only"},
        {{"palette-export", "unit", unit, "0", out, "--format", "act"}, "riff or edge"},
        {{"font-transfer", font, unit}, "needs --into"},
        {{"font-transfer", font, unit, "--into", "moon"}, "world, battle or boot"},
        {{"sample", "evtchr", out}, "unknown sample \"evtchr\""},
    };
    // Snapshot of the unit sample, so the end of the test can show that no rejected run rewrote
    // its input.
    const auto before = testing_support::ReadBytes(unit);
    for (const Case& c : cases) {
        const Outcome run = Vorlake(c.args);
        EXPECT_EQ(run.status, 2) << c.says;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("Usage: vorlake-cli"), std::string::npos) << c.says;
        EXPECT_TRUE(run.out.empty()) << c.says;
    }
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_EQ(testing_support::ReadBytes(unit), before);
}

}  // namespace
}  // namespace cli_test
