// The editor's saves against the world outside: another program's write to an open game file,
// the backup of the first overwrite in a run, and a settings file that cannot be read.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/IniFile.h"
#include "common/MyIO.h"
#include "common/UserInteraction.h"
#include "editor/core/FontPage.h"
#include "editor/core/FontTransfer.h"
#include "tests/editor/core/EditorFixture.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace editor_test {
namespace {

using editor::PageState;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

constexpr char kChangedQuestion[] = "UNIT.BIN は他のプログラムで変更されています。上書きしますか？";
constexpr char kSettingsWarning[] =
    "Vorlake.ini を読み込めませんでした。設定は既定値を使い、このファイルには書き戻しません。";

// Changes reach the page as the user makes them: a picture imported into an entry.
class SafetyFlow : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        picture = dir.File("face.bmp");
        WriteTestBmp(picture, 48, 48);
    }

    void ImportInto(int entry) {
        Unit().ChooseEntry(entry);
        Import(editor::kUnitPage, picture);
        ASSERT_EQ(Unit().State(), PageState::kChanged);
    }

    std::string picture;
};

TEST_F(SafetyFlow, AGameFileAnotherProgramWroteIsOverwrittenOnlyAfterTheQuestion) {
    ASSERT_TRUE(Open(editor::kUnitPage, unitPath));
    ImportInto(70);
    const auto theirs = PatternedBytes(original.size(), 99);
    WriteBytes(unitPath, theirs);

    // No is the default: the other program's file stays, and so do the page's changes.
    Unit().SaveBinFile();
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text, kChangedQuestion);
    EXPECT_EQ(ui.Messages()[0].kind, common::kYesNoQuestion);
    EXPECT_EQ(ReadBytes(unitPath), theirs);

    // The question comes after the save question of a close.
    ui.ClearMessages();
    ui.QueueAnswer(common::kIdYes);
    ui.QueueAnswer(common::kIdNo);
    EXPECT_FALSE(Unit().SaveBin(common::kAskOnClosing, unitPath));
    ASSERT_EQ(ui.Messages().size(), 2u);
    EXPECT_EQ(ui.Messages()[1].text, kChangedQuestion);
    EXPECT_EQ(ReadBytes(unitPath), theirs);

    ui.ClearMessages();
    ui.QueueAnswer(common::kIdYes);
    Unit().SaveBinFile();
    EXPECT_EQ(ReadBytes(unitPath), Unit().Buffer());
    EXPECT_EQ(Unit().State(), PageState::kUnchanged);

    // The page's own save is not another program's.
    ui.ClearMessages();
    ImportInto(71);
    Unit().SaveBinFile();
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_EQ(ReadBytes(unitPath), Unit().Buffer());
}

TEST_F(SafetyFlow, SaveAsToAnotherFileAsksNothingAboutIt) {
    ASSERT_TRUE(Open(editor::kUnitPage, unitPath));
    const std::string other = dir.File("OTHER.BIN");
    WriteBytes(other, PatternedBytes(original.size(), 5));
    WriteBytes(unitPath, PatternedBytes(original.size(), 6));
    ui.QueueSaveChoice(common::FileChoice{other, 1});
    Unit().SaveAsBinFile();
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_EQ(ReadBytes(other), original);
}

TEST_F(SafetyFlow, TheFirstOverwriteOfARunKeepsTheOldVersion) {
    const std::string backup = dir.File("UNIT.BIN.bak");
    ASSERT_TRUE(editor.Options().backup);  // on by default
    ASSERT_TRUE(Open(editor::kUnitPage, unitPath));
    ImportInto(70);
    Unit().SaveBinFile();
    ImportInto(71);
    Unit().SaveBinFile();
    EXPECT_EQ(ReadBytes(backup), original);
    EXPECT_EQ(ReadBytes(unitPath), Unit().Buffer());

    // Switched off, the next run keeps none.
    std::filesystem::remove(backup);
    editor.SetBackup(false);
    ASSERT_TRUE(editor.SaveSettings({}));
    testing_support::ScriptedInteraction nextUi;
    editor::Editor nextRun(nextUi);
    nextRun.LoadSettings(dir.File("Vorlake.ini"), dir.File(""));
    nextRun.StartPages();
    EXPECT_FALSE(nextRun.Options().backup);
    nextUi.QueueOpenChoice(common::FileChoice{unitPath, 1});
    ASSERT_TRUE(nextRun.OpenGameFile(editor::kUnitPage));
    nextRun.GetPage(editor::kUnitPage).SaveBinFile();
    EXPECT_FALSE(std::filesystem::exists(backup));
}

#ifndef _WIN32
// The editor starting on a settings file that exists but cannot be read: locked by another
// program, or not a file at all.
class UnreadableSettings : public ::testing::Test {
protected:
    std::string Ini() const { return dir.File("Vorlake.ini"); }
    void Start() {
        editor.LoadSettings(Ini(), dir.File(""));
        editor.StartPages();
    }

    testing_support::TempDir dir;
    testing_support::ScriptedInteraction ui;
    editor::Editor editor{ui};
};

TEST_F(UnreadableSettings, ALockedFileIsWarnedAboutOnceAndNeverOverwritten) {
    const std::string text = "; my offsets\n[USER_DATA_FONT]\nWORLDBIN_ADDR=4096\n";
    WriteBytes(Ini(), {text.begin(), text.end()});
    const int holder = ::open(Ini().c_str(), O_RDWR);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);  // another program writing it
    Start();
    ::close(holder);

    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text, kSettingsWarning);
    EXPECT_EQ(ui.Messages()[0].kind, common::kWarning);
    EXPECT_TRUE(editor.Options().settingsUnread);
    EXPECT_TRUE(editor.SaveSettings({}));  // nothing to report: the user was told
    EXPECT_EQ(ReadBytes(Ini()), (std::vector<std::uint8_t>{text.begin(), text.end()}));
    EXPECT_EQ(ui.Messages().size(), 1u);
}

TEST_F(UnreadableSettings, AFifoStaysAFifo) {
    ASSERT_EQ(::mkfifo(Ini().c_str(), 0644), 0);
    Start();
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text, kSettingsWarning);
    EXPECT_TRUE(editor.SaveSettings({}));
    struct stat info {};
    ASSERT_EQ(::stat(Ini().c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

TEST_F(UnreadableSettings, TheFontTransferAsksBeforeUsingTheBuiltInOffsets) {
    ASSERT_EQ(::mkfifo(Ini().c_str(), 0644), 0);
    Start();
    const std::string fontPath = dir.File("FONT.BIN");
    WriteBytes(fontPath, PatternedBytes(77000, 7));
    const std::string bootPath = dir.File("BOOT.BIN");
    const auto boot = PatternedBytes(editor::kBootBinSize, 8);
    WriteBytes(bootPath, boot);
    ui.QueueOpenChoice(common::FileChoice{fontPath, 1});
    ASSERT_TRUE(editor.OpenGameFile(editor::kFontPage));
    editor::Page& font = editor.GetPage(editor::kFontPage);
    ui.ClearMessages();

    // No (the default) asks for no file and writes nothing.
    font.RunCommand(editor::kFontToBootBin);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text,
              "設定ファイルを読み込めなかったため、BOOT.BIN には組み込みのオフセット 0x278C10, "
              "0x2DE334 に書き込みます。続行しますか？");
    EXPECT_EQ(ui.Messages()[0].kind, common::kYesNoQuestion);
    EXPECT_TRUE(ui.OpenRequests().size() == 1u);  // the font's own
    EXPECT_EQ(ReadBytes(bootPath), boot);

    // Yes goes on to the transfer as usual.
    ui.QueueAnswer(common::kIdYes);
    ui.QueueOpenChoice(common::FileChoice{bootPath, 1});
    ui.QueueAnswer(common::kIdYes);
    font.RunCommand(editor::kFontToBootBin);
    const auto written = ReadBytes(bootPath);
    EXPECT_TRUE(std::equal(font.Buffer().begin(), font.Buffer().end(),
                           written.begin() + editor::kBuiltInFontOffsets.bootBin1));
    EXPECT_EQ(ReadBytes(bootPath + ".bak"), boot);
}
#endif

}  // namespace
}  // namespace editor_test
