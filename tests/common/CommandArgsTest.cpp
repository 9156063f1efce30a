/*
 * Checks SplitCommandArgs sorting words into positional arguments and options by an OptionSpec,
 * and which words it refuses with which message. It also checks ParseDecimal's accepted format and
 * bounds. A further test covers BatchInteraction: it hands out queued file choices in order,
 * answers questions with a set reply and writes each failure message to a stream, one per line.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "common/BatchInteraction.h"
#include "common/CommandArgs.h"

namespace {

// The first list holds the options that take a value and the second those that take none, as the
// tests below show for --palette, --output and --view.
const common::OptionSpec kSpec{{"--palette", "--output"}, {"--view"}};

TEST(CommandArgs, SplitsPositionalArgumentsAndOptions) {
    std::string error;
    // A value may follow as the next word or after '=', spaces kept; after "--", words such as
    // "-5" and "--help" stay positional.
    const auto args = common::SplitCommandArgs(
        {"unit", "--palette", "2", "a.bin", "--view", "--output=x y.bin", "--", "-5", "--help"},
        kSpec, error);
    ASSERT_TRUE(args) << error;
    EXPECT_EQ(args->positional, (std::vector<std::string>{"unit", "a.bin", "-5", "--help"}));
    EXPECT_EQ(args->Value("--palette"), "2");
    EXPECT_EQ(args->Value("--output"), "x y.bin");
    EXPECT_TRUE(args->Has("--view"));
    // A valueless option that is present yields an empty string, while an option not given yields
    // no value at all.
    EXPECT_EQ(args->Value("--view"), "");
    EXPECT_FALSE(args->help);
    EXPECT_FALSE(args->Value("--format"));

    // "-h" sets the help flag instead of being refused as unknown.
    const auto help = common::SplitCommandArgs({"-h"}, kSpec, error);
    ASSERT_TRUE(help);
    EXPECT_TRUE(help->help);
}

TEST(CommandArgs, RefusesWhatItCannotRead) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--colour", "1"}, "unknown option --colour"},
        {{"-x"}, "unknown option -x"},
        {{"--palette"}, "option --palette needs a value"},
        {{"--view=1"}, "option --view takes no value"},
        {{"--palette", "1", "--palette=2"}, "option --palette given twice"},
    };
    for (const auto& [words, says] : cases) {
        std::string error;
        EXPECT_FALSE(common::SplitCommandArgs(words, kSpec, error));
        EXPECT_EQ(error, says);
    }
}

TEST(CommandArgs, ParsesDecimalNumbersInRange) {
    EXPECT_EQ(common::ParseDecimal("0", 0, 81), 0);
    EXPECT_EQ(common::ParseDecimal("081", 0, 81), 81);
    // Signs, spaces, hex prefixes, trailing letters and digits past the bound are refused, while
    // leading zeros, as in "081", are allowed.
    for (const char* text : {"", "82", "-1", "+1", "1x", " 1", "0x10", "9999999999"}) {
        EXPECT_FALSE(common::ParseDecimal(text, 0, 81)) << text;
    }
    EXPECT_EQ(common::ParseDecimal("999999999", 0, 2147483647), 999999999);
}

TEST(BatchInteraction, HandsOutTheNamedFilesAndReportsEveryMessage) {
    std::ostringstream messages;
    common::BatchInteraction ui(messages);
    ui.QueueOpen("a.bin");
    ui.QueueOpen("b.pal", 2);
    ui.QueueSave("c.bmp");
    // Queued opens come out in order, each at most once; the third call finds the queue empty.
    EXPECT_EQ(ui.ChooseFileToOpen({})->path, "a.bin");
    const auto palette = ui.ChooseFileToOpen({});
    EXPECT_EQ(palette->path, "b.pal");
    EXPECT_EQ(palette->filterIndex, 2);
    EXPECT_FALSE(ui.ChooseFileToOpen({}));
    // Clearing drops the queued save too, so the save choice comes back empty.
    ui.ClearQueues();
    EXPECT_FALSE(ui.ChooseFileToSave({}));

    // Questions are answered without a word; everything else is a failure shown.
    EXPECT_EQ(ui.ShowMessageBox("続行しますか？", common::kSaveQuestion), common::kIdCancel);
    ui.SetAnswer(common::kIdYes);
    EXPECT_EQ(ui.ShowMessageBox("続行しますか？", common::kYesNoQuestion), common::kIdYes);
    EXPECT_EQ(ui.QuestionCount(), 2);
    EXPECT_EQ(ui.FailureCount(), 0);
    ui.ShowMessageBox("a.bin のファイルサイズが不正です。", common::kError);
    ui.ShowPlainMessage("処理できません");
    ui.ShowGeneralError("x.bmp: truncated");
    EXPECT_EQ(ui.FailureCount(), 3);
    EXPECT_EQ(messages.str(),
              "a.bin のファイルサイズが不正です。\n処理できません\nx.bmp: truncated\n");
}

}  // namespace
