// The command-line tools keep the file they replace only when asked to.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/CliFixture.h"

namespace cli_test {
namespace {

using testing_support::ReadBytes;
using testing_support::WriteBytes;

using SafeOutput = CliFixture;

// Every command that rewrites a game file is run once without --backup and once with it. Each case
// regenerates its sample and replaces "@" with that path. The file must change, and game.bak must
// exist only with --backup and then hold the old bytes.
TEST_F(SafeOutput, BackupKeepsTheReplacedFileOnlyWhenAskedFor) {
    const std::string picture = File("new.bmp");
    WriteTestBmp(picture, 24, 40);
    const std::string evtSheet = File("sheet.bmp");
    WriteTestBmp(evtSheet, 256, 200);
    const std::string font = VorlakeSample("font");
    const std::string folder = File("pictures");
    std::filesystem::create_directory(folder);
    std::filesystem::copy_file(picture, folder + "/03.bmp");
    const std::string pal = File("entry0.pal");
    // A palette exported from entry 0 of a fresh unit sample. The palette-import case expects it
    // to change entry 3.
    ASSERT_EQ(Vorlake({"palette-export", "unit", VorlakeSample("unit"), "0", pal}).status, 0);
    struct Case {
        const char* what;
        const char* program;
        const char* sample;             // the game file, made afresh by the program for each case
        std::vector<std::string> args;  // "@" stands for the game file
    };
    const std::vector<Case> cases = {
        {"vorlake import", VQ_VORLAKE_CLI, "unit", {"import", "unit", "@", "3", picture}},
        {"vorlake import with --clear-stp",
         VQ_VORLAKE_CLI,
         "unit",
         {"import", "unit", "@", "3", picture, "--clear-stp"}},
        {"vorlake import-all", VQ_VORLAKE_CLI, "unit", {"import-all", "unit", "@", folder}},
        {"vorlake palette-import",
         VQ_VORLAKE_CLI,
         "unit",
         {"palette-import", "unit", "@", "3", pal}},
        {"vorlake font-transfer",
         VQ_VORLAKE_CLI,
         "world",
         {"font-transfer", font, "@", "--into", "world", "--settings", File("none.ini")}},
        {"quindle import", VQ_QUINDLE_CLI, "evtchr", {"import", "@", "0", evtSheet}},
        {"quindle import with --clear-stp",
         VQ_QUINDLE_CLI,
         "evtchr",
         {"import", "@", "0", evtSheet, "--clear-stp"}},
    };
    // The empty settings file is written before the loop; the cases only needed its path.
    WriteBytes(File("none.ini"), {});
    for (const bool backup : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << (backup ? " --backup" : ""));
            const std::string game = File(std::string(c.sample) + ".bin");
            ASSERT_EQ(RunProgram(c.program, {"sample", c.sample, game}).status, 0);
            const auto before = ReadBytes(game);
            std::vector<std::string> args = c.args;
            for (std::string& arg : args) {
                arg = arg == "@" ? game : arg;
            }
            if (backup) {
                args.push_back("--backup");
            }
            const Outcome run = RunProgram(c.program, args);
            ASSERT_EQ(run.status, 0) << run.err;
            // Requiring a change keeps the backup check meaningful: with an unchanged file, a .bak
            // equal to `before` would prove nothing.
            EXPECT_NE(ReadBytes(game), before);
            EXPECT_EQ(std::filesystem::exists(game + ".bak"), backup);
            if (backup) {
                EXPECT_EQ(ReadBytes(game + ".bak"), before);
            }
            // The backup is deleted so the next case, which may use the same sample name, starts
            // without one.
            std::filesystem::remove(game + ".bak");
        }
    }
}

}  // namespace
}  // namespace cli_test
