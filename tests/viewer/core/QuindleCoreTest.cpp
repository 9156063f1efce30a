/*
 * Tests QuindleCore, the logic behind the viewer's window, through a ScriptedInteraction that
 * answers queued dialog choices, questions and folder choices and records every request and
 * message. The fixture writes synthetic BATTLE.BIN and EVTCHR.BIN files into a temporary folder
 * and opens them through the same calls a button would make. Results are then read from State(),
 * Status(), Buffer() and the files on disk. Many tests copy Buffer() first and compare it byte by
 * byte afterwards, to show that an action changed only its own region or nothing at all. The
 * covered areas are loading order and refusals, redraws, sheet export and import, saving with
 * questions and backups, remembered dialog folders, undo history and the export of every sheet.
 */
#include "viewer/core/QuindleCore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/BmpFile.h"
#include "common/GameBmp.h"
#include "common/GeneralError.h"
#include "common/ImageFile.h"
#include "common/Paths.h"
#include "common/Platform.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/TempDir.h"
#include "tests/viewer/QuindleTestData.h"

using testing_support::ReadBytes;
using testing_support::ScriptedInteraction;
using testing_support::WriteBytes;
using viewer::QuindleCore;
using namespace viewer_testing;

namespace {

// Packs the console colour's RGB as 0xRRGGBB, the layout of the shown bitmaps' low 24 bits.
std::uint32_t Rgb(std::uint16_t consoleColor) {
    std::uint8_t r, g, b;
    common::ConsoleColorToRgb(consoleColor, r, g, b);
    return (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) | b;
}

// The frame colour drawn around the selected shape's rectangles on the sheet view.
constexpr std::uint32_t kWhite = 0xFFFFFF;

class QuindleCoreTest : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        // Returns the full path, so tests can pass it straight to a queued dialog answer.
        const std::string path = dir_.File(name);
        WriteBytes(path, bytes);
        return path;
    }

    void OpenBattle(const std::string& path) {
        // The answer must be queued before the call, because the core asks for the file inside
        // OpenBattleBin.
        ui_.QueueOpenChoice(common::FileChoice{path, 1});
        core_.OpenBattleBin();
    }

    void OpenChr(const std::string& path) {
        ui_.QueueOpenChoice(common::FileChoice{path, 1});
        core_.OpenEvtChr();
    }

    // Both files open: a synthetic BATTLE.BIN and an EVTCHR.BIN of `blocks` blocks.
    void OpenBoth(int blocks = 2) {
        // chrPath_ is kept for later save, read and backup checks on the same file.
        chrPath_ = Write("EVTCHR.BIN", MakeEvtChrBin(blocks));
        OpenBattle(Write("BATTLE.BIN", MakeBattleBin()));
        OpenChr(chrPath_);
        ASSERT_TRUE(core_.Status().BattleLoaded && core_.Status().ChrFileLoaded);
    }

    const std::vector<std::string>& BlockItems() const { return core_.State().blocks.items; }
    const std::vector<std::string>& ShapeItems() const { return core_.State().shapes.items; }

    // The view shows block b's sheet under palette p, except where frames are drawn.
    void ExpectSheetShown(int block, int palette, int x, int y) {
        // The view may carry bits 24-31, so only the low 24 bits are compared with the expected
        // colour.
        ASSERT_TRUE(core_.State().shownSheet);
        EXPECT_EQ(core_.State().shownSheet->PixelValue(x, y) & 0xFFFFFF,
                  Rgb(PaletteColor(palette, SheetValue(block, x, y))))
            << "block " << block << " palette " << palette << " at " << x << "," << y;
    }

    testing_support::TempDir dir_;
    // ui_ is declared before core_ because core_ is built with a reference to it, and members are
    // constructed in declaration order.
    ScriptedInteraction ui_;
    QuindleCore core_{ui_};
    std::string chrPath_;
};

TEST_F(QuindleCoreTest, StartState) {
    const auto& c = core_.State();
    EXPECT_FALSE(core_.Status().BattleLoaded);
    EXPECT_FALSE(core_.Status().ChrFileLoaded);
    EXPECT_TRUE(core_.Status().ChrFilePath.empty());
    EXPECT_FALSE(c.blocks.enabled);
    EXPECT_TRUE(c.blocks.items.empty());
    ASSERT_EQ(c.palettes.items.size(), 16u);
    EXPECT_EQ(c.palettes.items[15], "15");
    EXPECT_EQ(c.palettes.selected, 0);
    EXPECT_TRUE(c.palettes.enabled);
    EXPECT_TRUE(c.shapes.items.empty());
    EXPECT_FALSE(c.saveBinEnabled || c.loadBmpEnabled || c.saveBmpEnabled);
    EXPECT_FALSE(c.shownSheet || c.shownClip);
    // 4,608,000 bytes is 150 blocks of 30,720, the most blocks an EVTCHR.BIN may have.
    EXPECT_EQ(core_.Buffer().size(), 4608000u);
    // The palette list accepts a choice and draws nothing.
    core_.ChoosePalette(3);
    EXPECT_FALSE(c.shownSheet);
    // Cancelled dialogs change nothing.
    core_.OpenBattleBin();
    core_.OpenEvtChr();
    EXPECT_TRUE(ui_.Messages().empty());
}

TEST_F(QuindleCoreTest, EvtChrBeforeBattleFillsTheListOnlyOnceBothAreRead) {
    chrPath_ = Write("EVTCHR.BIN", MakeEvtChrBin(2));
    OpenChr(chrPath_);
    EXPECT_TRUE(core_.Status().ChrFileLoaded);
    // 61,440 bytes is two blocks of 30,720.
    EXPECT_EQ(core_.Status().ChrFileSize, 61440);
    EXPECT_EQ(core_.Status().ChrFilePath, chrPath_);
    // With EVTCHR.BIN alone, the lists and buttons stay off until BATTLE.BIN is read too.
    EXPECT_FALSE(core_.State().blocks.enabled);
    EXPECT_FALSE(core_.State().saveBinEnabled);
    EXPECT_FALSE(core_.State().shownSheet);

    OpenBattle(Write("BATTLE.BIN", MakeBattleBin()));
    const auto& c = core_.State();
    EXPECT_EQ(BlockItems(), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(c.blocks.selected, 0);
    EXPECT_TRUE(c.blocks.enabled);
    EXPECT_TRUE(c.saveBinEnabled && c.loadBmpEnabled && c.saveBmpEnabled);
    EXPECT_EQ(ShapeItems(), (std::vector<std::string>{"D2", "D3", "D4"}));
    EXPECT_EQ(c.shapes.selected, 0);

    // Requests are recorded in call order, so index 0 is the EVTCHR.BIN dialog.
    ASSERT_EQ(ui_.OpenRequests().size(), 2u);
    EXPECT_EQ(ui_.OpenRequests()[0].filter, "EVTCHR.BIN (*.bin)|*.bin");
    EXPECT_EQ(ui_.OpenRequests()[1].filter, "BATTLE.BIN (*.bin)|*.bin");
    EXPECT_EQ(ui_.OpenRequests()[1].defaultExtension, "bin");
    EXPECT_TRUE(ui_.Messages().empty());

    // Block 0 under palette 0, with white frames along the inside of D2's rectangles.
    ExpectSheetShown(0, 0, 0, 0);
    ExpectSheetShown(0, 0, 17, 17);
    ExpectSheetShown(0, 0, 100, 150);
    const common::Bitmap& view = *c.shownSheet;
    // Rectangle 16,16 16x16 has its frame in columns and rows 16 and 31, while (30,20) lies inside
    // and keeps the sheet colour.
    EXPECT_EQ(view.PixelValue(16, 16), kWhite);  // first rectangle: 16,16 16x16
    EXPECT_EQ(view.PixelValue(31, 31), kWhite);
    EXPECT_EQ(view.PixelValue(31, 20), kWhite);
    EXPECT_NE(view.PixelValue(30, 20), kWhite);
    // Rectangle 32,16 16x8 ends in column 47 and row 23.
    EXPECT_EQ(view.PixelValue(47, 23), kWhite);  // second: 32,16 16x8

    // The clip: D2's first rectangle lies at origin - 16; sheet lines of value 0 are black
    // and transparent, and the clip starts black.
    ASSERT_TRUE(c.shownClip);
    const common::Bitmap& clip = *c.shownClip;
    EXPECT_EQ(clip.Width(), 80);
    // The rectangle's corner falls at clip (21,31) and shows sheet (16,16), a line of value 0, so
    // one step inward, (22,32), shows sheet (17,17).
    EXPECT_EQ(clip.PixelValue(37 - 16 + 1, 47 - 16 + 1),
              Rgb(PaletteColor(0, SheetValue(0, 17, 17))));
    EXPECT_EQ(clip.PixelValue(37 - 16, 47 - 16), 0u);
    EXPECT_EQ(clip.PixelValue(0, 0), 0u);
    // The second rectangle is mirrored: its right end shows the sheet's column 32.
    EXPECT_EQ(clip.PixelValue(37 + 1 + 15, 47 - 16 + 2), 0u);  // sheet column 32 is a line
    EXPECT_EQ(clip.PixelValue(37 + 1 + 14, 47 - 16 + 2),
              Rgb(PaletteColor(0, SheetValue(0, 33, 18))));
}

TEST_F(QuindleCoreTest, SelectionChangesRedraw) {
    OpenBoth();
    core_.ChooseShape(1);  // D3, turned by 90 degrees
    // A copy, because the later choices redraw the shown clip.
    const common::Bitmap clipD3 = *core_.State().shownClip;
    // D3: 32 x 48 from 64,32 at offset -16,-24, turned clockwise about the origin.
    EXPECT_EQ(clipD3.PixelValue(37 + 24 - 1, 47 - 16 + 1),
              Rgb(PaletteColor(0, SheetValue(0, 65, 33))));
    // D3's frame now sits at 64,32.
    EXPECT_EQ(core_.State().shownSheet->PixelValue(64, 32), kWhite);
    EXPECT_NE(core_.State().shownSheet->PixelValue(16, 16), kWhite);  // D2's frame is gone

    // The palette changes the colours and keeps the shape.
    core_.ChoosePalette(5);
    EXPECT_EQ(core_.State().shapes.selected, 1);
    ExpectSheetShown(0, 5, 17, 17);
    EXPECT_EQ(core_.State().shownClip->PixelValue(37 + 24 - 1, 47 - 16 + 1),
              Rgb(PaletteColor(5, SheetValue(0, 65, 33))));

    // The block resets the shape to D2.
    core_.ChooseBlock(1);
    EXPECT_EQ(core_.State().shapes.selected, 0);
    ExpectSheetShown(1, 5, 17, 17);
    EXPECT_EQ(core_.State().shownSheet->PixelValue(16, 16), kWhite);
}

TEST_F(QuindleCoreTest, BattleBinOneByteShortIsRefused) {
    // MakeBattleBin is given a length one byte below what is accepted.
    OpenBattle(Write("SHORT.BIN", MakeBattleBin(1388787)));
    ASSERT_EQ(ui_.Messages().size(), 1u);
    EXPECT_EQ(ui_.Messages()[0].text, "BATTLE.BIN 読込失敗");
    EXPECT_EQ(ui_.Messages()[0].kind, common::kError);
    EXPECT_FALSE(core_.Status().BattleLoaded);

    // Refused after a good one: the lists stay, but nothing is redrawn any more.
    ui_.ClearMessages();
    OpenBoth();
    const common::Bitmap shown = *core_.State().shownSheet;
    // A refused BATTLE.BIN clears BattleLoaded but keeps the lists, so the palette choice below
    // changes no pixel.
    OpenBattle(Write("SHORT.BIN", MakeBattleBin(1388787)));
    EXPECT_FALSE(core_.Status().BattleLoaded);
    EXPECT_EQ(BlockItems().size(), 2u);
    EXPECT_TRUE(core_.State().blocks.enabled);
    core_.ChoosePalette(4);
    EXPECT_EQ(core_.State().shownSheet->PixelValue(17, 17), shown.PixelValue(17, 17));
}

TEST_F(QuindleCoreTest, SizesThatAreNotWholeBlocksAreRefusedAndTheOpenFileStaysUsable) {
    OpenBoth(2);
    const std::vector<std::uint8_t> bufferBefore(core_.Buffer().begin(), core_.Buffer().end());
    const std::vector<std::pair<std::string, std::vector<std::uint8_t>>> refused = {
        {"ODD.BIN", std::vector<std::uint8_t>(30721, 0x11)},
        {"EMPTY.BIN", {}},
        {"HUGE.BIN", std::vector<std::uint8_t>(151 * 30720, 0x22)},
    };
    for (const auto& [name, bytes] : refused) {
        ui_.ClearMessages();
        OpenChr(Write(name, bytes));
        ASSERT_EQ(ui_.Messages().size(), 1u) << name;
        EXPECT_EQ(ui_.Messages()[0].text, "処理できません");
        EXPECT_EQ(ui_.Messages()[0].kind, ScriptedInteraction::kPlain);
        EXPECT_EQ(core_.Status().ChrFileSize, 61440);
        EXPECT_EQ(core_.Status().ChrFilePath, chrPath_);
        EXPECT_TRUE(core_.Status().ChrFileLoaded);
        EXPECT_EQ(BlockItems(), (std::vector<std::string>{"0", "1"}));
        // Every refused file leaves the whole buffer as it was, so the open file's data is intact.
        EXPECT_TRUE(std::equal(bufferBefore.begin(), bufferBefore.end(), core_.Buffer().begin()))
            << name;
    }
    ui_.ClearMessages();
    // A file that does not exist is refused with the same plain message.
    OpenChr(dir_.File("MISSING.BIN"));
    EXPECT_EQ(ui_.Messages().at(0).text, "処理できません");
    // Still fully usable.
    core_.ChooseBlock(1);
    ExpectSheetShown(1, 0, 40, 40);
}

TEST_F(QuindleCoreTest, HundredFiftyBlocksAreListed) {
    // 150 blocks fill the buffer exactly; items are the decimal indices 0 to 149.
    OpenBoth(150);
    ASSERT_EQ(BlockItems().size(), 150u);
    EXPECT_EQ(BlockItems().front(), "0");
    EXPECT_EQ(BlockItems().back(), "149");
    core_.ChooseBlock(149);
    ExpectSheetShown(149, 0, 200, 100);
}

TEST_F(QuindleCoreTest, FailedReadClosesTheFileAndSaveDoesNothing) {
    OpenBoth(1);
    const std::string other = Write("LOCKED.BIN", MakeEvtChrBin(1));
    // Another program writing the file holds it: the read is refused.
    common::os::File writer;
    // The writer keeps the file open read-write until the test ends, which makes the core's read
    // fail.
    ASSERT_TRUE(writer.Open(common::ToFsPath(other), common::os::OpenMode::kReadWrite));
    ui_.ClearMessages();
    OpenChr(other);
    ASSERT_EQ(ui_.Messages().size(), 1u);
    EXPECT_EQ(ui_.Messages()[0].text, "LOCKED.BIN を開けません。(2)");
    // A failed read closes the open file: path cleared and all three save and sheet buttons off.
    EXPECT_FALSE(core_.Status().ChrFileLoaded);
    EXPECT_TRUE(core_.Status().ChrFilePath.empty());
    EXPECT_FALSE(core_.State().saveBinEnabled);
    EXPECT_FALSE(core_.State().loadBmpEnabled);
    EXPECT_FALSE(core_.State().saveBmpEnabled);
    EXPECT_EQ(BlockItems().size(), 1u);  // the list stays as it was

    // With no file loaded, SaveEvtChr leaves the old file's bytes as they were and adds no
    // message.
    const auto before = ReadBytes(chrPath_);
    core_.SaveEvtChr();
    EXPECT_EQ(ReadBytes(chrPath_), before);
    EXPECT_EQ(ui_.Messages().size(), 1u);
}

TEST_F(QuindleCoreTest, ExportCarriesTheSelectedPalette) {
    OpenBoth();
    core_.ChooseBlock(1);
    core_.ChoosePalette(3);
    const std::string bmp = dir_.File("sheet.bmp");
    ui_.QueueSaveChoice(common::FileChoice{bmp, 1});
    // ExportSheet asks for the path inside the call, so the save choice is queued first.
    core_.ExportSheet();
    ASSERT_EQ(ui_.SaveRequests().size(), 1u);
    EXPECT_EQ(ui_.SaveRequests()[0].filter, "ビットマップ (*.bmp)|*.bmp|16色 PNG (*.png)|*.png");
    EXPECT_EQ(ui_.SaveRequests()[0].defaultExtension, "bmp");

    common::Picture read;
    ASSERT_TRUE(common::LoadImageFile(bmp, read).ok());
    const common::Bitmap& loaded = read.bitmap;
    ASSERT_EQ(loaded.Format(), common::PixelFormat::k4Bit);
    EXPECT_EQ(loaded.Width(), 256);
    EXPECT_EQ(loaded.Height(), 200);
    // The 16 colour-table entries are palette 3's colours, and the pixels are the raw sheet
    // values.
    for (int i = 0; i < 16; ++i) {
        common::RgbQuad entry;
        loaded.GetColorTable(i, 1, &entry);
        EXPECT_EQ((entry.red << 16) | (entry.green << 8) | entry.blue, Rgb(PaletteColor(3, i)));
    }
    EXPECT_EQ(loaded.PixelValue(17, 17), static_cast<std::uint32_t>(SheetValue(1, 17, 17)));
}

// Each of the three kinds of dialog (game file, bitmap open, bitmap save) starts in the folder
// where the last one of its kind was closed with OK; a cancelled dialog leaves that folder alone.
TEST_F(QuindleCoreTest, EachKindOfDialogStartsWhereItsLastChoiceWasMade) {
    std::filesystem::create_directories(dir_.Path() / "games");
    std::filesystem::create_directories(dir_.Path() / "pictures");
    // DirectoryPart keeps the trailing separator, as the concatenation into sheet below relies on.
    const std::string games = common::DirectoryPart(dir_.File("games/BATTLE.BIN"));
    const std::string pictures = common::DirectoryPart(dir_.File("pictures/sheet.bmp"));
    const std::string battle = Write("games/BATTLE.BIN", MakeBattleBin());
    const std::string chr = Write("games/EVTCHR.BIN", MakeEvtChrBin(2));
    const std::string sheet = pictures + "sheet.bmp";

    struct Step {
        const char* what;
        void (QuindleCore::*click)();
        bool save;
        std::string startsIn;
        std::optional<std::string> choice;  // nothing: cancelled
    };
    // The file dialogs share one remembered folder, the bitmap open and bitmap save dialogs each
    // have their own, and a cancel does not change a folder. The first bitmap save therefore
    // starts in "" although games is known, and the bitmap open starts in pictures only after its
    // own OK.
    const Step steps[] = {
        {"first BATTLE.BIN", &QuindleCore::OpenBattleBin, false, "", battle},
        {"EVTCHR.BIN cancelled", &QuindleCore::OpenEvtChr, false, games, std::nullopt},
        {"EVTCHR.BIN", &QuindleCore::OpenEvtChr, false, games, chr},
        {"first bitmap save", &QuindleCore::ExportSheet, true, "", sheet},
        {"first bitmap open cancelled", &QuindleCore::ImportSheet, false, "", std::nullopt},
        {"bitmap open", &QuindleCore::ImportSheet, false, "", sheet},
        {"bitmap save again", &QuindleCore::ExportSheet, true, pictures, std::nullopt},
        {"bitmap open again", &QuindleCore::ImportSheet, false, pictures, std::nullopt},
        {"BATTLE.BIN again", &QuindleCore::OpenBattleBin, false, games, std::nullopt},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        std::optional<common::FileChoice> choice;
        if (step.choice) {
            choice = common::FileChoice{*step.choice, 1};
        }
        // Queues the answer on the kind of dialog the click asks for; an empty optional answers
        // cancel.
        step.save ? ui_.QueueSaveChoice(choice) : ui_.QueueOpenChoice(choice);
        (core_.*step.click)();
        const auto& requests = step.save ? ui_.SaveRequests() : ui_.OpenRequests();
        ASSERT_FALSE(requests.empty());
        EXPECT_EQ(requests.back().initialDirectory, step.startsIn);
        // Each step used its queued answer, so it asked exactly one dialog of the expected kind.
        EXPECT_TRUE(ui_.AllAnswersUsed());
    }
    EXPECT_TRUE(ui_.Messages().empty());
}

// A 16-colour picture of console precision: a diagonal pattern and a palette of greys.
std::string WriteSheetBmp(const std::string& path) {
    // 256x200 at 4 bits is the only size ImportSheet accepts.
    common::Bitmap bitmap(common::PixelFormat::k4Bit, 256, 200);
    std::vector<common::RgbQuad> table(16);
    for (int i = 0; i < 16; ++i) {
        const auto v = static_cast<std::uint8_t>(common::RgbToConsoleColor(0, 0, 0) + i * 16);
        std::uint8_t r, g, b;
        common::ConsoleColorToRgb(
            common::RgbToConsoleColor(v, v, static_cast<std::uint8_t>(255 - v)), r, g, b);
        // RgbQuad holds blue, green, red and a reserved byte, in that order.
        table[static_cast<std::size_t>(i)] = {b, g, r, 0};
    }
    bitmap.SetColorTable(0, 16, table.data());
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 256; ++x) {
            // Diagonal bands 5 pixels wide: (14,10) gives 24 / 5 = 4 and (15,10) gives 25 / 5 = 5.
            bitmap.SetPixelValue(x, y, static_cast<std::uint32_t>((x + y) / 5 % 16));
        }
    }
    WriteBytes(path, common::EncodeBmp(bitmap));
    return path;
}

TEST_F(QuindleCoreTest, ImportChangesOnlyTheSheetAndTheSelectedPalette) {
    OpenBoth(2);
    core_.ChooseBlock(1);
    core_.ChoosePalette(7);
    core_.ChooseShape(2);
    const std::vector<std::uint8_t> before(core_.Buffer().begin(), core_.Buffer().end());

    ui_.QueueOpenChoice(common::FileChoice{WriteSheetBmp(dir_.File("new.bmp")), 1});
    core_.ImportSheet();
    EXPECT_TRUE(ui_.Messages().empty());
    EXPECT_EQ(ui_.OpenRequests().back().filter,
              "256x200 ビットマップ (*.bmp)|*.bmp|256x200 16色 PNG (*.png)|*.png");
    EXPECT_EQ(ui_.OpenRequests().back().defaultExtension, "bmp");

    const auto& after = core_.Buffer();
    // Block 1 starts 30,720 bytes in.
    const std::size_t base = 30720;
    // Each palette is 16 two-byte entries, 32 bytes, so palette 7 starts 7 * 32 bytes past the
    // palette offset.
    const std::size_t palette7 = base + viewer::kPaletteOffset + 7 * 32;
    const std::size_t sheet = base + viewer::kSheetOffset;
    for (std::size_t i = 0; i < after.size(); ++i) {
        const bool inPalette = i >= palette7 && i < palette7 + 32;
        // The sheet is 256x200 at 4 bits: 25,600 bytes, 128 per row.
        const bool inSheet = i >= sheet && i < sheet + 25600;
        if (!inPalette && !inSheet) {
            ASSERT_EQ(after[i], before[i]) << "byte " << i;
        }
    }
    // The game's order: the left pixel in the low nibble.
    // Pixels 14 and 15 of row 10 are 4 and 5.
    EXPECT_EQ(after[sheet + 128 * 10 + 7], 0x54);
    std::uint16_t colors[16];
    common::ReadConsolePalette(after.data() + palette7, 16, colors);
    EXPECT_EQ(colors[0], common::RgbToConsoleColor(0, 0, 255));
    EXPECT_EQ(colors[15], common::RgbToConsoleColor(240, 240, 15));
    // Redrawn from D2 with the imported sheet.
    EXPECT_EQ(core_.State().shapes.selected, 0);
    EXPECT_EQ(core_.State().shownSheet->PixelValue(100, 50) & 0xFFFFFF,
              Rgb(colors[(100 + 50) / 5 % 16]));
}

TEST_F(QuindleCoreTest, ImportRefusalsChangeNothing) {
    OpenBoth(1);
    const std::vector<std::uint8_t> before(core_.Buffer().begin(), core_.Buffer().end());
    common::Bitmap small(common::PixelFormat::k4Bit, 255, 200);
    const std::string smallPath = dir_.File("small.bmp");
    WriteBytes(smallPath, common::EncodeBmp(small));
    ui_.QueueOpenChoice(common::FileChoice{smallPath, 1});
    core_.ImportSheet();
    ASSERT_EQ(ui_.Messages().size(), 1u);
    // A picture one pixel narrower is refused with a message that names the file.
    EXPECT_EQ(ui_.Messages()[0].text, "small.bmp はビットマップサイズが異なります。");

    // A damaged file ends the action with a general error, raised to the window.
    const std::string damaged = Write("damaged.bmp", {'B', 'M', 1, 2, 3});
    ui_.QueueOpenChoice(common::FileChoice{damaged, 1});
    EXPECT_THROW(core_.ImportSheet(), common::GeneralError);
    // After the size refusal and the exception, the buffer is byte for byte as before.
    EXPECT_TRUE(std::equal(before.begin(), before.end(), core_.Buffer().begin()));
}

TEST_F(QuindleCoreTest, SaveKeepsTheFileLength) {
    OpenBoth(2);
    ui_.QueueOpenChoice(common::FileChoice{WriteSheetBmp(dir_.File("new.bmp")), 1});
    core_.ImportSheet();
    core_.SaveEvtChr();
    const auto saved = ReadBytes(chrPath_);
    // The save writes the opened file's length, not the whole 150-block buffer.
    ASSERT_EQ(saved.size(), 61440u);
    EXPECT_TRUE(std::equal(saved.begin(), saved.end(), core_.Buffer().begin()));
    EXPECT_NE(saved, MakeEvtChrBin(2));
    EXPECT_TRUE(ui_.Messages().empty());

    // A shorter file opened after a longer one: the tail of the buffer stays out of it.
    const std::string shortPath = Write("SHORT.BIN", MakeEvtChrBin(1));
    // Opening three blocks and then one leaves blocks 1 and 2 in the buffer, yet the save writes
    // only the 30,720 bytes of the shorter file.
    OpenBoth(3);
    OpenChr(shortPath);
    core_.SaveEvtChr();
    EXPECT_EQ(ReadBytes(shortPath).size(), 30720u);
}

// Block 1 with game-like palettes: slot 5 of every palette opaque black (0x8000) beside the
// transparent slot 0, slots 9 and 12 of palette 7 one colour, bit 15 on slot 3.
std::vector<std::uint8_t> GameLikeEvtChr() {
    std::vector<std::uint8_t> bytes = MakeEvtChrBin(2);
    for (int p = 0; p < viewer::kPaletteCount; ++p) {
        // Palette p of block 1 lies at kBlockSize + kPaletteOffset + 32p, and slot k two bytes per
        // slot further on.
        const std::size_t palette =
            std::size_t(viewer::kBlockSize) + viewer::kPaletteOffset + 32 * std::size_t(p);
        PutU16(bytes, palette + 2 * 5, 0x8000);
        // Slot 3 keeps its colour with bit 15 added.
        PutU16(bytes, palette + 2 * 3, static_cast<std::uint16_t>(PaletteColor(p, 3) | 0x8000));
    }
    const std::size_t palette7 = std::size_t(viewer::kBlockSize) + viewer::kPaletteOffset + 7 * 32;
    // Slot 12 now equals slot 9, so palette 7 holds one colour twice.
    PutU16(bytes, palette7 + 2 * 12, PaletteColor(7, 9));
    return bytes;
}

class QuindleRoundTrip : public QuindleCoreTest {
protected:
    // BATTLE.BIN is opened first here, then EVTCHR.BIN, and block 1 is chosen for every test.
    void SetUp() override {
        original_ = GameLikeEvtChr();
        chrPath_ = Write("EVTCHR.BIN", original_);
        OpenBattle(Write("BATTLE.BIN", MakeBattleBin()));
        OpenChr(chrPath_);
        core_.ChooseBlock(1);
    }

    common::Bitmap Export(int palette) {
        core_.ChoosePalette(palette);
        // Each export overwrites the same sheet.bmp.
        const std::string bmp = dir_.File("sheet.bmp");
        ui_.QueueSaveChoice(common::FileChoice{bmp, 1});
        core_.ExportSheet();
        common::Picture read;
        EXPECT_TRUE(common::LoadImageFile(bmp, read).ok());
        return read.bitmap;
    }

    void Import(const common::Bitmap& picture) {
        const std::string path = dir_.File("edited.bmp");
        WriteBytes(path, common::EncodeBmp(picture));
        ui_.QueueOpenChoice(common::FileChoice{path, 1});
        core_.ImportSheet();
    }

    // Only the opened file's length of the buffer, since the tail past it is not part of the file.
    std::vector<std::uint8_t> Buffer() const {
        return {core_.Buffer().begin(), core_.Buffer().begin() + std::ptrdiff_t(original_.size())};
    }

    std::vector<std::uint8_t> original_;
};

TEST_F(QuindleRoundTrip, ExportThenImportChangesNoByteUnderEveryPalette) {
    for (int palette = 0; palette < viewer::kPaletteCount; ++palette) {
        SCOPED_TRACE(palette);
        // Export followed by import must give back every byte under each palette, including the
        // duplicate colour, opaque black and the bit-15 entry.
        Import(Export(palette));
        ASSERT_EQ(Buffer(), original_);
    }
    EXPECT_TRUE(ui_.Messages().empty());
}

TEST_F(QuindleRoundTrip, AReorderedColourTableKeepsThePalettesOrder) {
    // A paint program moved every colour one entry up and the pixels with it.
    const common::Bitmap exported = Export(7);
    common::Bitmap reordered = exported;
    for (int i = 0; i < 16; ++i) {
        common::RgbQuad entry;
        exported.GetColorTable(i, 1, &entry);
        // Entry i moves to (i + 1) % 16 and each pixel index moves with it, so every pixel shows
        // the same colour as before.
        reordered.SetColorTable((i + 1) % 16, 1, &entry);
    }
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 256; ++x) {
            reordered.SetPixelValue(x, y, (exported.PixelValue(x, y) + 1) % 16);
        }
    }
    Import(reordered);

    // Every palette stays as it was; each pixel is back in its slot, except that the picture no
    // longer tells apart the slots of one colour: those pixels take the lowest (opaque black 5
    // goes to 0, slot 12 to slot 9).
    const auto after = Buffer();
    const std::size_t sheet = std::size_t(viewer::kBlockSize) + viewer::kSheetOffset;
    for (std::size_t i = 0; i < after.size(); ++i) {
        // Only the sheet may change; the palettes keep their order in spite of the moved table.
        if (i < sheet || i >= sheet + 25600) {
            ASSERT_EQ(after[i], original_[i]) << "byte " << i;
        }
    }
    // Reads the 4-bit sheet value: even x in the low nibble, odd x in the high nibble.
    const auto pixel = [&](const std::vector<std::uint8_t>& bytes, int x, int y) {
        const std::uint8_t byte = bytes[sheet + 128 * std::size_t(y) + std::size_t(x / 2)];
        return x % 2 == 0 ? byte & 0x0F : byte >> 4;
    };
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 256; ++x) {
            const int before = pixel(original_, x, y);
            const int expected = before == 5 ? 0 : before == 12 ? 9 : before;
            ASSERT_EQ(pixel(after, x, y), expected) << x << "," << y;
        }
    }
}

TEST_F(QuindleRoundTrip, ClearingStpGivesBackTheOldRule) {
    // With StpRule kClear, the import clears bit 15 of the imported palette's entries.
    core_.SetStpRule(common::StpRule::kClear);
    Import(Export(4));
    const std::size_t palette4 = std::size_t(viewer::kBlockSize) + viewer::kPaletteOffset + 4 * 32;
    const auto after = Buffer();
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (i < palette4 || i >= palette4 + 32) {
            ASSERT_EQ(after[i], original_[i]) << "byte " << i;
        }
    }
    std::uint16_t colors[16];
    common::ReadConsolePalette(after.data() + palette4, 16, colors);
    for (int i = 0; i < 16; ++i) {
        std::uint16_t before;
        common::ReadConsolePalette(original_.data() + palette4 + 2 * std::size_t(i), 1, &before);
        // Slot 3 loses its added bit 15 and slot 5, 0x8000, becomes 0; all other entries stay.
        EXPECT_EQ(colors[i], before & 0x7FFF) << i;
    }
}

// The close question, after an import into block 1.
TEST_F(QuindleRoundTrip, ClosingAsksAboutChangesSinceTheOpenOrTheSave) {
    // Without changes, CloseQuery allows the close without a question.
    EXPECT_FALSE(core_.Changed());
    EXPECT_TRUE(core_.CloseQuery());
    EXPECT_TRUE(ui_.Messages().empty());

    ui_.QueueOpenChoice(common::FileChoice{WriteSheetBmp(dir_.File("new.bmp")), 1});
    core_.ImportSheet();
    ASSERT_TRUE(core_.Changed());
    const auto edited = Buffer();

    struct Case {
        int answer;
        bool closes;
        bool written;
    };
    // Cancel keeps the window open, No closes without writing, and Yes writes first. Yes comes
    // last because after it there is nothing left to ask.
    for (const Case c : {Case{common::kIdCancel, false, false}, Case{common::kIdNo, true, false},
                         Case{common::kIdYes, true, true}}) {
        SCOPED_TRACE(c.answer);
        ui_.ClearMessages();
        ui_.QueueAnswer(c.answer);
        EXPECT_EQ(core_.CloseQuery(), c.closes);
        ASSERT_EQ(ui_.Messages().size(), 1u);
        EXPECT_EQ(ui_.Messages()[0].text, "EVTCHR.BIN への変更を保存しますか？");
        EXPECT_EQ(ui_.Messages()[0].kind, common::kSaveQuestion);
        EXPECT_EQ(ReadBytes(chrPath_), c.written ? edited : original_);
        // Only Yes saves, so the change mark stays through Cancel and No.
        EXPECT_EQ(core_.Changed(), !c.written);
    }
    // Saved: nothing more to ask.
    ui_.ClearMessages();
    EXPECT_TRUE(core_.CloseQuery());
    EXPECT_TRUE(ui_.Messages().empty());
}

TEST_F(QuindleRoundTrip, OpeningAnotherFileAsksFirstAndACancelledDialogKeepsTheChanges) {
    ui_.QueueOpenChoice(common::FileChoice{WriteSheetBmp(dir_.File("new.bmp")), 1});
    core_.ImportSheet();
    const auto edited = Buffer();

    // No, then the open dialog cancelled: still changed, and the close asks.
    ui_.QueueAnswer(common::kIdNo);
    // The No answers the save question and the cancel closes the open dialog that follows, so
    // nothing is loaded.
    ui_.QueueOpenChoice(std::nullopt);
    core_.OpenEvtChr();
    EXPECT_EQ(ui_.Messages().back().text, "EVTCHR.BIN への変更を保存しますか？");
    EXPECT_TRUE(core_.Changed());
    EXPECT_EQ(Buffer(), edited);
    EXPECT_EQ(ReadBytes(chrPath_), original_);

    // The button's save writes the file and clears the mark.
    core_.SaveEvtChr();
    EXPECT_FALSE(core_.Changed());
    EXPECT_EQ(ReadBytes(chrPath_), edited);

    // A new import, then another file opened after No: that file, unchanged.
    ui_.QueueOpenChoice(common::FileChoice{WriteSheetBmp(dir_.File("new.bmp")), 1});
    // The palette choice uses no queued answer, so the open choice queued above still reaches
    // ImportSheet.
    core_.ChoosePalette(9);
    core_.ImportSheet();
    ASSERT_TRUE(core_.Changed());
    ui_.QueueAnswer(common::kIdNo);
    // After No, the other file replaces the edited buffer and the change mark is gone.
    OpenChr(Write("OTHER.BIN", MakeEvtChrBin(1)));
    EXPECT_FALSE(core_.Changed());
    EXPECT_EQ(core_.Status().ChrFileSize, 30720);
}

TEST_F(QuindleCoreTest, ShapeRecordsOutsideTheFileGiveAnEmptyClip) {
    auto bytes = MakeBlock(0, SampleShapes());
    // D3's record runs past the block's end and D4's starts past it, and both still appear in the
    // list.
    PutI32(bytes, viewer::kShapeTableOffset + 4, 30720 - 1440 - 2);  // D3 runs past the end
    PutI32(bytes, viewer::kShapeTableOffset + 8, 30720 - 1440 + 4);  // D4 starts past it
    chrPath_ = Write("EVTCHR.BIN", bytes);
    OpenBattle(Write("BATTLE.BIN", MakeBattleBin()));
    OpenChr(chrPath_);
    ASSERT_EQ(ShapeItems().size(), 3u);
    // Both shapes give an all-black 80x80 clip and a sheet view with no frames.
    for (int s = 1; s <= 2; ++s) {
        core_.ChooseShape(s);
        const common::Bitmap& clip = *core_.State().shownClip;
        for (int y = 0; y < 80; ++y) {
            for (int x = 0; x < 80; ++x) {
                ASSERT_EQ(clip.PixelValue(x, y), 0u) << s << ": " << x << "," << y;
            }
        }
        // No frames: the view is the plain sheet.
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 256; ++x) {
                ASSERT_EQ(core_.State().shownSheet->PixelValue(x, y) & 0xFFFFFF,
                          Rgb(PaletteColor(0, SheetValue(0, x, y))));
            }
        }
    }
}

TEST_F(QuindleCoreTest, AFileAnotherProgramWroteIsOverwrittenOnlyAfterTheQuestion) {
    OpenBoth(2);
    const auto theirs = MakeEvtChrBin(1);  // another program shortened it
    WriteBytes(chrPath_, theirs);
    // No comes first: the file stays shortened, so Yes is asked again and then writes the 61,440
    // bytes.
    for (const int answer : {common::kIdNo, common::kIdYes}) {
        ui_.ClearMessages();
        ui_.QueueAnswer(answer);
        core_.SaveEvtChr();
        ASSERT_EQ(ui_.Messages().size(), 1u);
        EXPECT_EQ(ui_.Messages()[0].text,
                  "EVTCHR.BIN は他のプログラムで変更されています。上書きしますか？");
        EXPECT_EQ(ui_.Messages()[0].kind, common::kYesNoQuestion);
        EXPECT_EQ(ReadBytes(chrPath_).size(), answer == common::kIdYes ? 61440u : 30720u);
    }
    ui_.ClearMessages();
    // After its own save the core treats the file as matching, so no question is asked.
    core_.SaveEvtChr();  // its own save is not another program's
    EXPECT_TRUE(ui_.Messages().empty());
}

TEST_F(QuindleCoreTest, TheFirstSaveOfARunKeepsTheOldFileUnlessSwitchedOff) {
    OpenBoth(2);
    const auto original = ReadBytes(chrPath_);
    ui_.QueueOpenChoice(common::FileChoice{WriteSheetBmp(dir_.File("new.bmp")), 1});
    core_.ImportSheet();
    core_.SaveEvtChr();
    const auto firstSave = ReadBytes(chrPath_);
    ASSERT_NE(firstSave, original);
    // The second save leaves the .bak it made before the first save, so the backup still holds the
    // file as opened.
    core_.SaveEvtChr();
    EXPECT_EQ(ReadBytes(chrPath_ + ".bak"), original);

    // A second core on the same ui_; SetBackup(false) is called before any save.
    QuindleCore withoutBackup{ui_};
    withoutBackup.SetBackup(false);
    const std::string other = Write("OTHER.BIN", MakeEvtChrBin(1));
    // BATTLE.BIN was written by OpenBoth above.
    ui_.QueueOpenChoice(common::FileChoice{dir_.File("BATTLE.BIN"), 1});
    withoutBackup.OpenBattleBin();
    ui_.QueueOpenChoice(common::FileChoice{other, 1});
    withoutBackup.OpenEvtChr();
    withoutBackup.SaveEvtChr();
    EXPECT_FALSE(std::filesystem::exists(other + ".bak"));
}

}  // namespace

TEST_F(QuindleCoreTest, SheetImportUndoesToTheFileAndRedoes) {
    OpenBoth(2);
    core_.ChooseBlock(1);
    core_.ChoosePalette(7);
    const std::vector<std::uint8_t> file(core_.Buffer().begin(), core_.Buffer().end());
    EXPECT_FALSE(core_.CanUndo());
    ui_.QueueOpenChoice(common::FileChoice{WriteSheetBmp(dir_.File("new.bmp")), 1});
    core_.ImportSheet();
    const std::vector<std::uint8_t> imported(core_.Buffer().begin(), core_.Buffer().end());
    ASSERT_TRUE(core_.Changed());
    // The undo step's name ends in the number of the block the import went into.
    EXPECT_EQ(core_.History().UndoName(), "画像の読み込み 1");

    // The user has moved on; the undo shows the block and palette the import went into.
    core_.ChooseBlock(0);
    core_.ChoosePalette(3);
    // Undo restores the file's bytes, clears the change mark, and chooses block 1 and palette 7
    // again so the view shows the restored sheet.
    core_.Undo();
    EXPECT_TRUE(std::ranges::equal(core_.Buffer(), file));
    EXPECT_FALSE(core_.Changed());
    EXPECT_FALSE(core_.CanUndo());
    EXPECT_EQ(core_.State().blocks.selected, 1);
    EXPECT_EQ(core_.State().palettes.selected, 7);
    ExpectSheetShown(1, 7, 17, 17);

    core_.ChooseBlock(0);
    // Redo also brings back block 1, and the sheet is drawn with palette 7's imported colours.
    core_.Redo();
    EXPECT_TRUE(std::ranges::equal(core_.Buffer(), imported));
    EXPECT_TRUE(core_.Changed());
    EXPECT_EQ(core_.State().blocks.selected, 1);
    std::uint16_t colors[16];
    common::ReadConsolePalette(imported.data() + 30720 + viewer::kPaletteOffset + 7 * 32, 16,
                               colors);
    EXPECT_EQ(core_.State().shownSheet->PixelValue(100, 50) & 0xFFFFFF,
              Rgb(colors[(100 + 50) / 5 % 16]));
    EXPECT_TRUE(ui_.Messages().empty());
}

TEST_F(QuindleCoreTest, SavedPointRefusalsAndOpeningFollowTheHistory) {
    OpenBoth(2);
    const std::string sheet = WriteSheetBmp(dir_.File("new.bmp"));
    ui_.QueueOpenChoice(common::FileChoice{sheet, 1});
    core_.ImportSheet();
    // The save marks the current history position as the saved point; Changed reports any other
    // position.
    core_.SaveEvtChr();
    EXPECT_FALSE(core_.Changed());
    core_.Undo();  // past the saved point
    EXPECT_TRUE(core_.Changed());
    core_.Redo();
    EXPECT_FALSE(core_.Changed());

    // A refused picture adds no step and leaves the redo step.
    core_.Undo();
    common::Bitmap small(common::PixelFormat::k4Bit, 255, 200);
    const std::string smallPath = dir_.File("small.bmp");
    WriteBytes(smallPath, common::EncodeBmp(small));
    ui_.QueueOpenChoice(common::FileChoice{smallPath, 1});
    core_.ImportSheet();
    EXPECT_FALSE(core_.CanUndo());
    EXPECT_EQ(core_.History().RedoName(), "画像の読み込み 0");

    // Opening a file, after the save question the changes ask for, starts a new history.
    ASSERT_TRUE(core_.Changed());
    ui_.QueueAnswer(common::kIdNo);
    OpenChr(chrPath_);
    EXPECT_EQ(ui_.Messages().back().text, "EVTCHR.BIN への変更を保存しますか？");
    EXPECT_FALSE(core_.CanRedo());
    EXPECT_FALSE(core_.Changed());
}
namespace {

// Sorted, so the file list can be compared without depending on directory order.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(common::ToFsPath(folder))) {
        names.push_back(common::FromFsPath(entry.path().filename()));
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(QuindleCoreTest, SaveAllWritesEveryBlocksSheetUnderTheSelectedPalette) {
    EXPECT_FALSE(core_.State().saveAllBmpEnabled);
    OpenBoth(3);
    EXPECT_TRUE(core_.State().saveAllBmpEnabled);
    core_.ChooseBlock(1);
    core_.ChoosePalette(5);
    const std::string folder = dir_.File("sheets");
    std::filesystem::create_directory(common::ToFsPath(folder));
    ui_.QueueFolderChoice(folder);
    core_.ExportAllSheets();

    ASSERT_EQ(ui_.FolderRequests().size(), 1u);
    EXPECT_EQ(ui_.FolderRequests()[0].title, "全シート 書き出し");
    // The folder dialog starts in EVTCHR.BIN's folder, and each block is written as its index plus
    // .bmp.
    EXPECT_EQ(ui_.FolderRequests()[0].initialDirectory, common::DirectoryPart(chrPath_));
    EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"0.bmp", "1.bmp", "2.bmp"}));
    ASSERT_EQ(ui_.Messages().size(), 1u);
    EXPECT_EQ(ui_.Messages()[0].text, "3 枚のシートを " + folder + " に書き出しました。");
    EXPECT_EQ(ui_.ProgressShown().at(0).total, 3);
    for (int block = 0; block < 3; ++block) {
        common::Picture picture;
        ASSERT_TRUE(
            common::LoadImageFile(folder + "/" + std::to_string(block) + ".bmp", picture).ok());
        const common::Bitmap& loaded = picture.bitmap;
        common::RgbQuad entry;
        loaded.GetColorTable(9, 1, &entry);
        // Entry 9 of every file comes from palette 5, whatever block the file holds.
        EXPECT_EQ((entry.red << 16) | (entry.green << 8) | entry.blue, Rgb(PaletteColor(5, 9)));
        EXPECT_EQ(loaded.PixelValue(40, 30), static_cast<std::uint32_t>(SheetValue(block, 40, 30)));
    }
    // The shown block and palette are as they were.
    EXPECT_EQ(core_.State().blocks.selected, 1);
    ExpectSheetShown(1, 5, 100, 150);
}

TEST_F(QuindleCoreTest, CancelledOrDeclinedSaveAllWritesNothing) {
    OpenBoth(3);
    const std::string folder = dir_.File("sheets");
    std::filesystem::create_directory(common::ToFsPath(folder));
    // With no queued folder choice the dialog is cancelled, and no progress is shown.
    core_.ExportAllSheets();  // the folder dialog cancelled
    EXPECT_TRUE(ui_.ProgressShown().empty());
    ui_.QueueFolderChoice(folder);
    // The progress is cancelled after 2 of the 3 sheets; the folder ends empty and no message
    // appears.
    ui_.CancelProgressAfter(2);
    core_.ExportAllSheets();
    EXPECT_EQ(ui_.ProgressShown().at(0).done, 2);
    EXPECT_TRUE(FilesIn(folder).empty());
    EXPECT_TRUE(ui_.Messages().empty());
}

}  // namespace
