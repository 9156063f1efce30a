// Folders and files with Japanese names, as the game's modders use them, through every
// command that reads or writes one. On Windows the names travel as UTF-16 on the command line
// and to the file system; the ANSI code page cannot hold them.

#include <gtest/gtest.h>

#include <filesystem>

#include "common/Paths.h"
#include "tests/cli/CliFixture.h"

namespace cli_test {
namespace {

using testing_support::ReadBytes;
using testing_support::WriteBytes;

bool IsFile(const std::string& path) {
    return std::filesystem::is_regular_file(common::ToFsPath(path));
}

class JapaneseNames : public CliFixture {
protected:
    void SetUp() override { std::filesystem::create_directories(common::ToFsPath(folder)); }
    const std::string folder = File("改造 データ");
};

TEST_F(JapaneseNames, EveryCommandFindsAndWritesTheFilesByTheirNames) {
    const std::string unit = folder + "/ユニット.BIN";
    const std::string picture = folder + "/勇者 03.bmp";
    const std::string pictures = folder + "/書き出し";

    ASSERT_EQ(Vorlake({"sample", "unit", unit}).status, 0);
    const auto before = ReadBytes(unit);
    const Outcome exported = Vorlake({"export", "unit", unit, "3", picture});
    ASSERT_EQ(exported.status, 0) << exported.err;
    ASSERT_TRUE(IsFile(picture));

    // The exported picture goes back in unchanged: the file is replaced in place and equal.
    const Outcome imported = Vorlake({"import", "unit", unit, "3", picture});
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(ReadBytes(unit), before);

    const Outcome all = Vorlake({"export-all", "unit", unit, pictures});
    ASSERT_EQ(all.status, 0) << all.err;
    EXPECT_NE(all.out.find(pictures), std::string::npos) << all.out;
    EXPECT_TRUE(IsFile(pictures + "/4C.bmp"));
    const std::string copy = folder + "/写し.BIN";
    const Outcome back = Vorlake({"import-all", "unit", unit, pictures, "--output", copy});
    ASSERT_EQ(back.status, 0) << back.err;
    EXPECT_EQ(ReadBytes(copy), before);

    const std::string font = folder + "/フォント.BIN";
    const std::string world = folder + "/ワールド.BIN";
    const std::string settings = folder + "/設定.ini";
    WriteBytes(settings, {});
    ASSERT_EQ(Vorlake({"sample", "font", font}).status, 0);
    ASSERT_EQ(Vorlake({"sample", "world", world}).status, 0);
    const Outcome transfer =
        Vorlake({"font-transfer", font, world, "--into", "world", "--settings", settings});
    EXPECT_EQ(transfer.status, 0) << transfer.err;

    const std::string sheets = folder + "/イベント.BIN";
    const std::string sheet = folder + "/一枚目.bmp";
    ASSERT_EQ(Quindle({"sample", "evtchr", sheets}).status, 0);
    const auto sheetsBefore = ReadBytes(sheets);
    ASSERT_EQ(Quindle({"export", sheets, "2", sheet}).status, 0);
    const Outcome sheetBack = Quindle({"import", sheets, "2", sheet});
    ASSERT_EQ(sheetBack.status, 0) << sheetBack.err;
    EXPECT_EQ(ReadBytes(sheets), sheetsBefore);
}

TEST_F(JapaneseNames, MessagesNameTheFileInUtf8) {
    const std::string unit = folder + "/短い.BIN";
    WriteBytes(unit, std::vector<std::uint8_t>(100, 0));
    const Outcome run = Vorlake({"export", "unit", unit, "3", folder + "/絵.bmp"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("短い.BIN のファイルサイズが不正です。"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace cli_test
