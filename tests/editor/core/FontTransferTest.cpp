/*
 * Checks how font offsets are validated, both directly and when the editor reads and writes its
 * settings, and how `TransferFont` writes the 77000-byte font into WORLD.BIN, BATTLE.BIN or
 * BOOT.BIN files of fixed sizes. The `FontTransfer` fixture builds patterned target files in a
 * temporary folder and calls `TransferFont` with the built-in offsets. Each test queues the user's
 * answer in the scripted interaction before the call. `ExpectFontAt` then checks that the font
 * landed at every place and that no byte outside those runs changed. `FontTransferAction` reaches
 * the same transfer through the FONT page's commands. For each command it queues a file-dialog
 * choice and then an answer, in the order the command asks for them.
 */
#include "editor/core/FontTransfer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/GeneralError.h"
#include "common/UserInteraction.h"
#include "editor/core/Editor.h"
#include "editor/core/FontPage.h"
#include "tests/editor/core/BufferChecks.h"
#include "tests/editor/core/EditorFixture.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/TempDir.h"

#include "tests/support/ScopedFaults.h"

namespace editor_test {
namespace {

using editor::FontOffsets;
using editor::FontTarget;
using editor::kBuiltInFontOffsets;
using testing_support::ReadBytes;
using testing_support::WriteBytes;
namespace fs = std::filesystem;

// An offset is kept when the font fits after it: 946848 − 77000 = 869848 for WORLD.BIN, 1388788 −
// 77000 = 1311788 for BATTLE.BIN, and 3660260 − 77000 = 3583260 for either BOOT.BIN copy. One byte
// more, or any negative value, puts the built-in value in that slot.
TEST(FontOffsetsCheck, OffsetsThatLeaveNoRoomForTheFontTakeTheBuiltInOnes) {
    struct Case {
        FontOffsets given;
        FontOffsets valid;
    };
    // In the last case, 1311788 is past WORLD.BIN's limit and becomes 379624. 869848 is within
    // BATTLE.BIN's limit and stays, 100 stays, and 3583261 is one past BOOT.BIN's limit and
    // becomes 3007284.
    const Case cases[] = {
        // The largest offsets whose font ends at the last byte of its file are kept.
        {{869848, 1311788, 3583260, 3583260}, {869848, 1311788, 3583260, 3583260}},
        {{0, 0, 0, 0}, {0, 0, 0, 0}},
        {{869849, 1311789, 3583261, 3583261}, kBuiltInFontOffsets},
        {{-5, -1, -77000, INT32_MIN}, kBuiltInFontOffsets},
        {{INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX}, kBuiltInFontOffsets},
        // Each offset is judged against its own target only.
        {{1311788, 869848, 100, 3583261}, {379624, 869848, 100, 3007284}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(editor::ValidateFontOffsets(c.given), c.valid) << c.given.worldBin;
    }
    // Pins the built-in offsets, so the fallbacks expected throughout this file stay right.
    EXPECT_EQ(kBuiltInFontOffsets, (FontOffsets{379624, 945356, 2591760, 3007284}));
}

TEST(FontOffsetsCheck, TheSettingsAreCheckedAtStartUpAndWrittenBackAsChecked) {
    struct Case {
        const char* text;
        std::int32_t read;
    };
    // The second column is the value held after the check; texts that do not yield a kept offset
    // give the built-in 379624.
    const Case cases[] = {{"869848", 869848},  {"869849", 379624}, {"-5", 379624}, {"abc", 379624},
                          {"0x5CAE8", 379624}, {"$5CAE8", 379624}, {"0x0", 0}};
    for (const auto& c : cases) {
        testing_support::TempDir dir;
        const std::string ini = dir.File("Vorlake.ini");
        // BOOTBIN2_ADDR is one past its 3583260 limit, so it falls back to 3007284. BATTLEBIN_ADDR
        // and BOOTBIN1_ADDR are absent and take their built-in values.
        std::ofstream(ini) << "[USER_DATA_FONT]\nWORLDBIN_ADDR=" << c.text
                           << "\nBOOTBIN2_ADDR=3583261\n";
        testing_support::ScriptedInteraction ui;
        editor::Editor editor(ui);
        editor.LoadSettings(ini, dir.File(""));
        editor.StartPages();
        const editor::TFONTVal& font = editor.Status().FONT;
        EXPECT_EQ(font.WorldBinAddr, c.read) << c.text;
        EXPECT_EQ(font.BattleBinAddr, 945356) << c.text;  // missing key
        EXPECT_EQ(font.BootBin1Addr, 2591760) << c.text;
        EXPECT_EQ(font.BootBin2Addr, 3007284) << c.text;

        // Saving writes the checked value, so a setting that was out of range does not survive a
        // save.
        ASSERT_TRUE(editor.SaveSettings({}));
        std::stringstream written;
        written << std::ifstream(ini).rdbuf();
        EXPECT_NE(written.str().find("WORLDBIN_ADDR=" + std::to_string(c.read) + "\n"),
                  std::string::npos)
            << written.str();
        // Falling back to a built-in value shows no message to the user.
        EXPECT_TRUE(ui.Messages().empty());
    }
}

// Targets of the exact sizes, patterned so that a byte out of place shows.
class FontTransfer : public ::testing::Test {
protected:
    // The default seed differs from the font's seed of 3, so font bytes written into the file
    // stand out from the pattern around them.
    std::string Target(const std::string& name, std::size_t size, unsigned seed = 11) {
        const std::string path = dir.File(name);
        WriteBytes(path, PatternedBytes(size, seed));
        return path;
    }
    // With askFirst set, a Yes, No or Cancel answer must already be queued in ui.
    int Transfer(FontTarget target, const std::string& path, bool askFirst = true) {
        return editor::TransferFont(ui, font, target, path, kBuiltInFontOffsets, askFirst);
    }
    // The file holds the font at each place and is otherwise as it was.
    void ExpectFontAt(const std::string& path, const std::vector<std::uint8_t>& before,
                      const std::vector<std::size_t>& places) {
        const auto after = ReadBytes(path);
        ASSERT_EQ(after.size(), before.size());
        // A byte only counts as changed if the font differs from the pattern there. That is why
        // the loop below also compares each 77000-byte run whole.
        for (const std::size_t offset : ChangedOffsets(before, after)) {
            bool inside = false;
            for (const std::size_t place : places) {
                inside = inside || Runs({place, 77000}).Contains(offset);
            }
            ASSERT_TRUE(inside) << "byte " << offset;
        }
        for (const std::size_t place : places) {
            ASSERT_TRUE(std::equal(font.begin(), font.end(), after.begin() + long(place)))
                << "place " << place;
        }
    }

    testing_support::TempDir dir;
    testing_support::ScriptedInteraction ui;
    // Exactly 77000 bytes; a test that shrinks it restores its length before the fixture is used
    // again.
    editor::GameBuffer font = PatternedBytes(77000, 3);
};

TEST_F(FontTransfer, YesWritesTheFontAtItsPlacesAndNothingElse) {
    struct Case {
        FontTarget target;
        std::size_t size;
        std::vector<std::size_t> places;
    };
    const Case cases[] = {
        {FontTarget::kWorldBin, 946848, {379624}},
        {FontTarget::kBattleBin, 1388788, {945356}},
        // Two identical copies in the one file.
        {FontTarget::kBootBin, 3660260, {2591760, 3007284}},
    };
    // BOOT.BIN gets the font twice, 3007284 − 2591760 = 415524 bytes apart, so the two copies do
    // not overlap.
    for (const auto& c : cases) {
        const std::string path = Target("TARGET.BIN", c.size);
        const auto before = ReadBytes(path);
        ui.QueueAnswer(common::kIdYes);
        EXPECT_EQ(Transfer(c.target, path), editor::kFontWritten);
        ASSERT_EQ(ui.Messages().size(), 1u);
        // The question names the target by its file name, not its full path.
        EXPECT_EQ(ui.Messages()[0].text, "TARGET.BIN の内容を更新します。続行しますか？");
        EXPECT_EQ(ui.Messages()[0].kind, common::kSaveQuestion);
        ExpectFontAt(path, before, c.places);
        ui.ClearMessages();
    }
}

TEST_F(FontTransfer, AFontEndingAtTheLastByteOfTheFileIsWritten) {
    const std::string path = Target("WORLD.BIN", 946848);
    const auto before = ReadBytes(path);
    // For a WORLD.BIN target only the first offset is used; 869848 + 77000 = 946848 ends exactly
    // at the file's last byte.
    EXPECT_EQ(editor::TransferFont(ui, font, FontTarget::kWorldBin, path, {869848, 0, 0, 0}, false),
              editor::kFontWritten);
    EXPECT_TRUE(ui.Messages().empty());  // no question without askFirst
    ExpectFontAt(path, before, {869848});
}

// The size must match exactly; one byte short or one byte over is refused. The message names the
// chosen file, then the kind of target it should be.
TEST_F(FontTransfer, AWrongSizeIsRefusedNamingTheTargetKind) {
    struct Case {
        FontTarget target;
        std::size_t size;
        const char* message;
    };
    const Case cases[] = {
        {FontTarget::kWorldBin, 946847, "X.BIN は WORLD.BIN のファイルサイズと異なります。"},
        {FontTarget::kWorldBin, 946849, "X.BIN は WORLD.BIN のファイルサイズと異なります。"},
        {FontTarget::kWorldBin, 1388788, "X.BIN は WORLD.BIN のファイルサイズと異なります。"},
        {FontTarget::kBattleBin, 946848, "X.BIN は BATTLE.BIN のファイルサイズと異なります。"},
        {FontTarget::kBootBin, 3660259, "X.BIN は BOOT.BIN のファイルサイズと異なります。"},
        {FontTarget::kBootBin, 0, "X.BIN は BOOT.BIN のファイルサイズと異なります。"},
    };
    for (const auto& c : cases) {
        const std::string path = Target("X.BIN", c.size);
        const auto before = ReadBytes(path);
        EXPECT_EQ(Transfer(c.target, path), editor::kFontWrongSize);
        ASSERT_EQ(ui.Messages().size(), 1u);
        EXPECT_EQ(ui.Messages()[0].text, c.message);
        EXPECT_EQ(ui.Messages()[0].kind, common::kError);
        // A refused transfer leaves every byte of the file as it was.
        EXPECT_EQ(ReadBytes(path), before);
        ui.ClearMessages();
    }
    // A file that is gone counts as one of another size.
    EXPECT_EQ(Transfer(FontTarget::kWorldBin, dir.File("MISSING.BIN")), editor::kFontWrongSize);
}

TEST_F(FontTransfer, NoAndCancelWriteNothing) {
    const std::string path = Target("BOOT.BIN", 3660260);
    const auto before = ReadBytes(path);
    ui.QueueAnswer(common::kIdNo);
    // No and Cancel give distinct results. Each asks one question, so two messages in total and no
    // error follows either.
    EXPECT_EQ(Transfer(FontTarget::kBootBin, path), editor::kFontDeclined);
    ui.QueueAnswer(common::kIdCancel);
    EXPECT_EQ(Transfer(FontTarget::kBootBin, path), editor::kFontCancelled);
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_EQ(ui.Messages().size(), 2u);
}

TEST_F(FontTransfer, AReadOnlyTargetIsWrittenAndStaysReadOnly) {
    const std::string path = Target("WORLD.BIN", 946848);
    const auto before = ReadBytes(path);
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read);
    const fs::perms readOnly = fs::status(path).permissions();  // Windows: read for everyone
    ui.QueueAnswer(common::kIdYes);
    EXPECT_EQ(Transfer(FontTarget::kWorldBin, path), editor::kFontWritten);
    ExpectFontAt(path, before, {379624});
    // The write goes through, and the file's permissions afterwards match those before it.
    EXPECT_EQ(fs::status(path).permissions(), readOnly);
}

// Both the font length and the offsets are checked before anything else. The second call passes a
// WORLD.BIN-sized file as BOOT.BIN, yet neither a size error nor a question appears.
TEST_F(FontTransfer, AFontOrOffsetsThatCannotFitAreAnInternalError) {
    const std::string path = Target("WORLD.BIN", 946848);
    const auto before = ReadBytes(path);
    font.pop_back();
    EXPECT_THROW(Transfer(FontTarget::kWorldBin, path), common::GeneralError);
    // Restores the length to 77000; the byte's value does not matter, since nothing is written.
    font.push_back(0);
    EXPECT_THROW(
        editor::TransferFont(ui, font, FontTarget::kBootBin, path, {0, 0, 2591760, 3583261}, true),
        common::GeneralError);
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_EQ(ReadBytes(path), before);
}

TEST_F(FontTransfer, AFailedReadOrReplacementLeavesBothPlacesAsTheyWere) {
    using Call = common::os::FileCall;
    struct Case {
        Call call;
        const char* message;
    };
    const Case cases[] = {
        {Call::kOpen, "BOOT.BIN を開けません。"},
        {Call::kRead, "BOOT.BIN を開けません。"},
        {Call::kReplace, "BOOT.BIN への書込に失敗しました。"},
    };
    for (const auto& c : cases) {
        const std::string path = Target("BOOT.BIN", 3660260);
        const auto before = ReadBytes(path);
        testing_support::ScopedFaults faults;
        if (c.call == Call::kRead) {
            faults.Cut(c.call, 1000);
        } else {
            faults.Fail(c.call);
        }
        ui.QueueAnswer(common::kIdYes);
        EXPECT_EQ(Transfer(FontTarget::kBootBin, path), editor::kFontWriteFailed);
        // Struck() being 1 shows the fault fired exactly once during the transfer.
        EXPECT_EQ(faults.Struck(), 1);
        // Message 0 is the question. Open and read faults both report "cannot open", while a
        // failed replacement reports a write failure.
        ASSERT_EQ(ui.Messages().size(), 2u);
        EXPECT_EQ(ui.Messages()[1].text, c.message);
        EXPECT_EQ(ui.Messages()[1].kind, common::kError);
        // Even a failed replacement leaves the target's original bytes in place.
        EXPECT_EQ(ReadBytes(path), before);
        ui.ClearMessages();
    }
}

// The three actions of the FONT page around the transfer.
class FontTransferAction : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        fontPath = dir.File("FONT.BIN");
        // A 77000-byte font file and a WORLD.BIN-sized target, filled with different seeds so
        // their bytes can be told apart.
        fontFile = PatternedBytes(77000, 7);
        WriteBytes(fontPath, fontFile);
        worldPath = dir.File("WORLD.BIN");
        world = PatternedBytes(946848, 12);
        WriteBytes(worldPath, world);
    }
    editor::Page& Font() { return editor.GetPage(editor::kFontPage); }
    // The command first opens the file dialog and then asks the question, so the choice is queued
    // before the answer.
    void Run(int command, const std::string& path, int answer) {
        ui.QueueOpenChoice(common::FileChoice{path, 1});
        ui.QueueAnswer(answer);
        Font().RunCommand(command);
    }

    std::string fontPath;
    std::vector<std::uint8_t> fontFile;
    std::string worldPath;
    std::vector<std::uint8_t> world;
};

TEST_F(FontTransferAction, DisabledUntilAFontIsOpen) {
    // With no font open, the command returns without requesting a file dialog.
    EXPECT_FALSE(Font().CommandsEnabled());
    Font().RunCommand(editor::kFontToWorldBin);
    EXPECT_TRUE(ui.OpenRequests().empty());
    EXPECT_EQ(Font().Description().commandCaptions[editor::kFontToBootBin],
              "FONT [PSP]BOOT.BINの書き換え(&E)...");
}

TEST_F(FontTransferAction, NoRemembersTheFileAndCancelDoesNot) {
    ASSERT_TRUE(Open(editor::kFontPage, fontPath));
    // Sets a known starting value, so that a change to the remembered path shows.
    editor.Status().FONT.WorldBinPath = dir.File("");

    Run(editor::kFontToWorldBin, worldPath, common::kIdCancel);
    const auto& request = ui.OpenRequests().back();
    EXPECT_EQ(request.filter, "WORLD.BIN (*.bin)|*.bin");
    EXPECT_EQ(request.defaultExtension, "bin");
    // Cancel keeps the previously remembered path.
    EXPECT_EQ(editor.Status().FONT.WorldBinPath, dir.File(""));

    Run(editor::kFontToWorldBin, worldPath, common::kIdNo);
    // No remembers the chosen file but writes nothing to it.
    EXPECT_EQ(editor.Status().FONT.WorldBinPath, worldPath);
    EXPECT_EQ(ReadBytes(worldPath), world);

    // Cancelling the dialog asks nothing.
    const std::size_t messages = ui.Messages().size();
    // An empty choice stands for the dialog being closed without a file.
    ui.QueueOpenChoice(std::nullopt);
    Font().RunCommand(editor::kFontToBattleBin);
    EXPECT_EQ(ui.OpenRequests().back().filter, "BATTLE.BIN (*.bin)|*.bin");
    EXPECT_EQ(ui.Messages().size(), messages);
    EXPECT_EQ(editor.Status().FONT.BattleBinPath, "");
}

TEST_F(FontTransferAction, AWrongSizeLeavesThePathAsItWas) {
    ASSERT_TRUE(Open(editor::kFontPage, fontPath));
    // No answer is queued: the size check refuses the file before any question is asked.
    ui.QueueOpenChoice(common::FileChoice{worldPath, 1});
    Font().RunCommand(editor::kFontToBootBin);
    EXPECT_EQ(ui.OpenRequests().back().filter, "BOOT.BIN (*.bin)|*.bin");
    EXPECT_EQ(ui.Messages().back().text, "WORLD.BIN は BOOT.BIN のファイルサイズと異なります。");
    EXPECT_EQ(editor.Status().FONT.BootBinPath, "");
    EXPECT_EQ(ReadBytes(worldPath), world);
}

TEST_F(FontTransferAction, ATransferWritesTheImportedGlyphButNotFontBin) {
    ASSERT_TRUE(Open(editor::kFontPage, fontPath));
    // Entry 3 gets the imported picture, changing only the page's buffer.
    Font().ChooseEntry(3);
    const std::string picture = dir.File("glyph.bmp");
    WriteTestBmp(picture, 10, 14);
    Import(editor::kFontPage, picture);
    ASSERT_EQ(Font().State(), editor::PageState::kChanged);
    ASSERT_NE(Font().Buffer(), fontFile);

    Run(editor::kFontToWorldBin, worldPath, common::kIdYes);
    const auto written = ReadBytes(worldPath);
    ASSERT_EQ(written.size(), world.size());
    // The target holds the page's edited buffer at 379624, not the bytes of FONT.BIN on disk.
    EXPECT_TRUE(
        std::equal(Font().Buffer().begin(), Font().Buffer().end(), written.begin() + 379624));
    EXPECT_EQ(editor.Status().FONT.WorldBinPath, worldPath);
    EXPECT_EQ(Font().State(), editor::PageState::kChanged);
    // The page stays changed, and FONT.BIN on disk is untouched by the transfer.
    EXPECT_EQ(ReadBytes(fontPath), fontFile);
}

}  // namespace
}  // namespace editor_test
