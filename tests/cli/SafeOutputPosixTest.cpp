// The command-line tools against the world outside that only POSIX can stage: output nobody can
// receive, settings that cannot be read.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/CliFixture.h"

namespace cli_test {
namespace {

using testing_support::ReadBytes;
using testing_support::WriteBytes;

// The message a tool must print when its standard output cannot be written.
constexpr char kLostOutput[] = "出力を書き込めません。";

using SafeOutput = CliFixture;

// Each case sends stdout first to /dev/full, where every write fails for lack of space, and then
// to a pipe whose read end is already closed. The tool must exit 1 and print kLostOutput in both
// cases. The --help case covers a failure while writing the help text.
TEST_F(SafeOutput, OutputThatCannotBeWrittenIsAFailure) {
    const std::string unit = VorlakeSample("unit");
    const std::string evtChr = QuindleSample("evtchr");
    struct Case {
        const char* program;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {VQ_VORLAKE_CLI, {"list", "unit", unit}},
        {VQ_QUINDLE_CLI, {"list", evtChr}},
        {VQ_VORLAKE_CLI, {"--help"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " of " + c.program);
        const int full = ::open("/dev/full", O_WRONLY);
        ASSERT_GE(full, 0);
        const Outcome onFullDisk = RunProgramInto(full, c.program, c.args);
        ::close(full);
        EXPECT_EQ(onFullDisk.status, 1);
        EXPECT_NE(onFullDisk.err.find(kLostOutput), std::string::npos) << onFullDisk.err;

        // A reader that went away: the tool ends with its own failure, not killed by a signal.
        int ends[2];
        // The read end is closed before the child starts, so no reader ever exists. The write end
        // is closed after the run.
        ASSERT_EQ(::pipe(ends), 0);
        ::close(ends[0]);
        const Outcome intoClosedPipe = RunProgramInto(ends[1], c.program, c.args);
        ::close(ends[1]);
        EXPECT_EQ(intoClosedPipe.status, 1);
        EXPECT_NE(intoClosedPipe.err.find(kLostOutput), std::string::npos) << intoClosedPipe.err;
    }
}

// Three settings files that cannot be read: a FIFO with no writer, a file locked with
// flock(LOCK_EX), and a FIFO at $XDG_CONFIG_HOME/Vorlake/Vorlake.ini that is found without
// --settings. Each run must exit 1, name the path in the message, and leave the world file
// unchanged.
TEST_F(SafeOutput, TheFontTransferRefusesSettingsThatCannotBeRead) {
    const std::string font = VorlakeSample("font");
    const std::string world = VorlakeSample("world");
    const auto before = ReadBytes(world);

    const std::string fifo = File("fifo.ini");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::string locked = File("locked.ini");
    WriteBytes(locked, {'[', 'X', ']', '\n'});
    const int holder = ::open(locked.c_str(), O_RDWR);
    ASSERT_GE(holder, 0);
    // `holder` keeps the exclusive lock for the whole loop, until the close at the end.
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    const std::string config = File("config");
    std::filesystem::create_directories(config + "/Vorlake");
    ASSERT_EQ(::mkfifo((config + "/Vorlake/Vorlake.ini").c_str(), 0644), 0);

    struct Case {
        const char* what;
        std::vector<std::string> options;
        std::vector<std::string> environment;
        std::string named;
    };
    const Case cases[] = {
        {"named FIFO", {"--settings", fifo}, {}, fifo},
        {"named and locked", {"--settings", locked}, {}, locked},
        {"found in the user's folder",
         {},
         {"XDG_CONFIG_HOME=" + config},
         config + "/Vorlake/Vorlake.ini"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = {"font-transfer", font, world, "--into", "world"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const Outcome run = Vorlake(args, c.environment);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(c.named + " を読み込めません。"), std::string::npos) << run.err;
        EXPECT_EQ(ReadBytes(world), before);
    }
    ::close(holder);
}

}  // namespace
}  // namespace cli_test
