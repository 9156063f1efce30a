/*
 * Walks the UNIT page through opening, importing, exporting, palette files and saving, and checks
 * the buffer byte by byte against the opened file. EditorFixture supplies the editor, the scripted
 * interaction, the opened file's bytes as original, and the Open and Import helpers that drive the
 * page's dialogs; BufferChecks supplies WordAt and WithStpAt for colour words and their bit 15.
 * Images are 4-bit nibbles in a sheet 128 bytes wide, read here by GamePixel and bounded by
 * InRectangle. Each test also checks the page's state, the paths kept in the status and the
 * messages shown, because a refused operation must leave all of them as they were.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/GeneralError.h"
#include "common/ImageFile.h"
#include "common/UserInteraction.h"
#include "editor/core/UnitPage.h"
#include "tests/editor/core/BufferChecks.h"
#include "tests/editor/core/EditorFixture.h"

namespace editor_test {
namespace {

using editor::PageState;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

// Bytes in one sheet row; at two pixels per byte, a row holds 256 pixels.
constexpr int kSheetStride = 128;

// The game's nibble of pixel x, y of an entry whose image starts at `offset`.
int GamePixel(const std::vector<std::uint8_t>& bytes, std::size_t offset, int x, int y) {
    // Row y starts y*128 bytes after the image, and pixel x sits in byte x/2 of that row.
    const std::uint8_t byte = bytes[offset + static_cast<std::size_t>(y) * kSheetStride +
                                    static_cast<std::size_t>(x / 2)];
    // Even x is the low nibble and odd x the high one: for x = 5, it is the high nibble of byte 2.
    return x % 2 == 0 ? byte & 0x0F : byte >> 4;
}

// Whether byte `offset` belongs to the rectangle of a `width` x `height` image at `image`.
bool InRectangle(std::size_t offset, std::size_t image, int width, int height) {
    // An offset before the image would wrap in the unsigned subtraction below, so it is ruled out
    // first.
    if (offset < image) {
        return false;
    }
    const std::size_t row = (offset - image) / kSheetStride;
    const std::size_t column = (offset - image) % kSheetStride;
    // A width w spans w/2 bytes per row: for a 48-wide image at 37936, offset 37936 + 3*128 + 23
    // is row 3, column 23, which is inside, while column 24 is outside.
    return row < static_cast<std::size_t>(height) && column < static_cast<std::size_t>(width / 2);
}

class UnitFlow : public EditorFixture {};

TEST_F(UnitFlow, OpeningShowsEntryZeroUnderItsPalette) {
    // Before any open, the page has no file, shows the unselected label, and disables the list,
    // the save and both menus.
    EXPECT_EQ(Unit().State(), PageState::kNoFile);
    EXPECT_EQ(Unit().FileLabel(), "未選択");
    EXPECT_FALSE(Unit().ListEnabled());
    EXPECT_FALSE(Unit().SaveEnabled());
    EXPECT_FALSE(Unit().ImageMenuActive());
    EXPECT_FALSE(Unit().PaletteMenuActive());
    // Another page is made active first, so the open itself must switch the active page to UNIT.
    editor.SwapFileMenu(editor::kFontPage);

    ASSERT_TRUE(Open(editor::kUnitPage, unitPath));
    EXPECT_EQ(ui.OpenRequests()[0].filter, "UNIT.BIN (*.bin)|*.bin");
    EXPECT_EQ(ui.OpenRequests()[0].defaultExtension, "bin");
    EXPECT_EQ(Unit().State(), PageState::kUnchanged);
    EXPECT_EQ(Unit().FileLabel(), unitPath);
    EXPECT_EQ(editor.Status().UNIT.BinPath, unitPath);
    EXPECT_EQ(Unit().SelectedEntry(), 0);
    EXPECT_TRUE(Unit().ListEnabled());
    EXPECT_TRUE(Unit().Palettes().enabled);
    EXPECT_TRUE(Unit().SaveEnabled());
    EXPECT_TRUE(Unit().ImageMenuActive());
    EXPECT_TRUE(Unit().PaletteMenuActive());
    EXPECT_EQ(editor.ActivePage(), editor::kUnitPage);
    // The focus request is handed out once; a second take returns -1.
    EXPECT_EQ(editor.TakeFocusRequest(), editor::kUnitPage);
    EXPECT_EQ(editor.TakeFocusRequest(), -1);

    const common::Bitmap& shown = Unit().Shown();
    ASSERT_EQ(shown.Width(), 24);
    ASSERT_EQ(shown.Height(), 40);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 24; ++x) {
            // Entry 0's 24x40 image starts at offset 0.
            ASSERT_EQ(static_cast<int>(shown.PixelValue(x, y)), GamePixel(original, 0, x, y));
        }
    }
    common::RgbQuad first{};
    shown.GetColorTable(0, 1, &first);
    common::RgbQuad expected{};
    // Entry 0's colours come from the palette at 61440, whose first word is colour 0.
    common::ConsoleColorToRgb(WordAt(original, 61440), expected.red, expected.green, expected.blue);
    EXPECT_EQ(first, expected);
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(UnitFlow, AWrongSizeLeavesThePageAsItWas) {
    const std::string shortFile = dir.File("SHORT.BIN");
    // One byte short of the 65536 the page accepts; LONG.BIN below is one byte over.
    WriteBytes(shortFile, std::vector<std::uint8_t>(65535, 0));

    // With no file yet.
    EXPECT_FALSE(Open(editor::kUnitPage, shortFile));
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text, "SHORT.BIN のファイルサイズが不正です。");
    EXPECT_EQ(Unit().State(), PageState::kNoFile);
    EXPECT_EQ(Unit().FileLabel(), "未選択");
    EXPECT_FALSE(Unit().ListEnabled());
    // A refused file is not stored as the page's path.
    EXPECT_EQ(editor.Status().UNIT.BinPath, "");

    // With a file open, an entry chosen and an edit made.
    ASSERT_TRUE(Open(editor::kUnitPage, unitPath));
    Unit().ChooseEntry(70);
    Unit().ChoosePalette(2);
    const std::string bmp = dir.File("face.bmp");
    WriteTestBmp(bmp, 48, 48);
    Import(editor::kUnitPage, bmp);
    ASSERT_EQ(Unit().State(), PageState::kChanged);
    const auto edited = Unit().Buffer();
    // The shown picture's revision proves below that the refused open did not redraw it.
    const int shownRevision = Unit().ShownRevision();

    ui.QueueAnswer(common::kIdNo);  // do not save the edit first
    const std::string longFile = dir.File("LONG.BIN");
    WriteBytes(longFile, std::vector<std::uint8_t>(65537, 0));
    EXPECT_FALSE(Open(editor::kUnitPage, longFile));
    EXPECT_EQ(ui.Messages().back().text, "LONG.BIN のファイルサイズが不正です。");
    EXPECT_EQ(Unit().Buffer(), edited);
    EXPECT_EQ(editor.Status().UNIT.BinPath, unitPath);
    EXPECT_EQ(Unit().FileLabel(), unitPath);
    EXPECT_EQ(Unit().SelectedEntry(), 70);
    EXPECT_EQ(Unit().Palettes().selected, 2);
    EXPECT_EQ(Unit().ShownRevision(), shownRevision);
    // The answer No leaves the edit marked: the file on disk still lacks it.
    EXPECT_EQ(Unit().State(), PageState::kChanged);
}

TEST_F(UnitFlow, ImportIntoEntry70ChangesOnlyItsRectangleAndPaletteAndSaveWritesItAll) {
    ASSERT_TRUE(Open(editor::kUnitPage, unitPath));
    Unit().ChooseEntry(70);
    Unit().ChoosePalette(1);
    const std::string bmp = dir.File("pictures/face.bmp");
    // The pictures folder lets the test see that the palette path takes the picture's folder.
    std::filesystem::create_directory(dir.Path() / "pictures");
    WriteTestBmp(bmp, 48, 48);
    Import(editor::kUnitPage, bmp);

    const auto& request = ui.OpenRequests().back();
    // Entry 70 is 48x48, so the filter names that size and offers both BMP and PNG.
    EXPECT_EQ(request.filter, "48x48 16色 ビットマップ (*.bmp)|*.bmp|48x48 16色 PNG (*.png)|*.png");
    EXPECT_EQ(request.defaultExtension, "bmp");
    EXPECT_TRUE(request.previewPicture);
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_EQ(Unit().State(), PageState::kChanged);
    EXPECT_EQ(editor.Status().UNIT.BmpPath, bmp);
    // The palette path is the imported picture's folder, ending in its separator.
    EXPECT_EQ(editor.Status().UNIT.PalPath, dir.File("pictures/"));

    const std::size_t image = editor::UnitEntryImage(70);
    const std::size_t palette = editor::UnitEntryPalette(70, 1);
    ASSERT_EQ(image, 37936u);  // sheet row 296, byte 48
    ASSERT_EQ(palette, 64224u);
    const auto& buffer = Unit().Buffer();
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        // A palette is 16 two-byte words, 32 bytes in all.
        const bool inPalette = i >= palette && i < palette + 32;
        // Every byte outside the image rectangle and the selected palette must still equal the
        // opened file.
        if (!InRectangle(i, image, 48, 48) && !inPalette) {
            ASSERT_EQ(buffer[i], original[i]) << "byte " << i;
        }
    }
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 48; ++x) {
            ASSERT_EQ(GamePixel(buffer, image, x, y), TestPixel(x, y));
        }
    }
    for (int i = 0; i < 16; ++i) {
        const std::size_t slot = palette + 2 * static_cast<std::size_t>(i);
        // Each colour is the picture's colour, with bit 15 taken from the slot's old word.
        EXPECT_EQ(WordAt(buffer, slot), WithStpAt(TestColor(i), original, slot));
    }
    // The entry is drawn again from the buffer.
    EXPECT_EQ(static_cast<int>(Unit().Shown().PixelValue(5, 7)), TestPixel(5, 7));

    // Save writes the whole buffer back and clears the exclamation mark.
    Unit().SaveBinFile();
    EXPECT_EQ(Unit().State(), PageState::kUnchanged);
    EXPECT_EQ(ReadBytes(unitPath), buffer);
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(UnitFlow, ImportTakesTheTopLeftOfALargerPictureAndRefusesASmallerOne) {
    ASSERT_TRUE(Open(editor::kUnitPage, unitPath));
    Unit().ChooseEntry(5);
    const std::string big = dir.File("big.bmp");
    WriteTestBmp(big, 64, 64);
    // Entry 5 is 24x40, so only the top-left 24x40 pixels of the 64x64 picture are used.
    Import(editor::kUnitPage, big);
    EXPECT_EQ(ui.OpenRequests().back().filter,
              "24x40 16色 ビットマップ (*.bmp)|*.bmp|24x40 16色 PNG (*.png)|*.png");
    const std::size_t image = editor::UnitEntryImage(5);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 24; ++x) {
            ASSERT_EQ(GamePixel(Unit().Buffer(), image, x, y), TestPixel(x, y));
        }
    }
    // Saving here lets the refused import be checked against the saved buffer and the unchanged
    // state.
    Unit().SaveBinFile();
    const auto saved = Unit().Buffer();

    const std::string narrow = dir.File("narrow.bmp");
    WriteTestBmp(narrow, 23, 40);
    Import(editor::kUnitPage, narrow);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text, "narrow.bmp はビットマップサイズが異なります。");
    EXPECT_EQ(Unit().Buffer(), saved);
    EXPECT_EQ(Unit().State(), PageState::kUnchanged);
    // The refused picture's path is not remembered; the last accepted one stays.
    EXPECT_EQ(editor.Status().UNIT.BmpPath, big);
}

TEST_F(UnitFlow, ADamagedPictureEndsTheImportWithNothingChanged) {
    ASSERT_TRUE(Open(editor::kUnitPage, unitPath));
    const std::string damaged = dir.File("damaged.bmp");
    WriteBytes(damaged, {'B', 'M', 1, 2, 3});
    // The exception leaves the import before the buffer, the state or the picture path change.
    EXPECT_THROW(Import(editor::kUnitPage, damaged), common::GeneralError);
    EXPECT_EQ(Unit().Buffer(), original);
    EXPECT_EQ(Unit().State(), PageState::kUnchanged);
    EXPECT_EQ(editor.Status().UNIT.BmpPath, "");
}

TEST_F(UnitFlow, NoToTheSaveQuestionThenCancellingKeepsTheEditUnsaved) {
    ASSERT_TRUE(Open(editor::kUnitPage, unitPath));
    const std::string bmp = dir.File("face.bmp");
    WriteTestBmp(bmp, 24, 40);
    Import(editor::kUnitPage, bmp);
    const auto edited = Unit().Buffer();
    ASSERT_NE(edited, original);

    // Cancel at the question: no dialog, still changed.
    const std::size_t dialogs = ui.OpenRequests().size();
    ui.QueueAnswer(common::kIdCancel);
    // Cancel at the save question stops before any open dialog.
    EXPECT_FALSE(editor.OpenGameFile(editor::kUnitPage));
    EXPECT_EQ(ui.OpenRequests().size(), dialogs);
    EXPECT_EQ(ui.Messages().back().text, "UNIT.BIN への変更を保存しますか？");
    EXPECT_EQ(ui.Messages().back().kind, common::kSaveQuestion);
    EXPECT_EQ(Unit().State(), PageState::kChanged);

    // No, then the dialog cancelled: the edit is still unsaved, so the next open and the
    // close ask again.
    ui.QueueAnswer(common::kIdNo);
    // No skips the save and opens the dialog, which is cancelled because nothing is queued.
    EXPECT_FALSE(editor.OpenGameFile(editor::kUnitPage));
    EXPECT_EQ(ui.OpenRequests().size(), dialogs + 1);
    EXPECT_EQ(Unit().State(), PageState::kChanged);
    EXPECT_EQ(Unit().Buffer(), edited);
    // Answering No wrote nothing to disk.
    EXPECT_EQ(ReadBytes(unitPath), original);
    ui.QueueAnswer(common::kIdCancel);
    // Closing asks the same question again, and Cancel keeps the editor open.
    EXPECT_FALSE(editor.CloseQuery());
    EXPECT_EQ(ui.Messages().back().text, "UNIT.BIN への変更を保存しますか？");

    // No, then another file opened: the page holds that file, unchanged.
    const std::string second = dir.File("OTHER.BIN");
    WriteBytes(second, PatternedBytes(65536, 9));
    ui.QueueAnswer(common::kIdNo);
    // The new file replaces the edit, and the file on disk still lacks it.
    ASSERT_TRUE(Open(editor::kUnitPage, second));
    EXPECT_EQ(Unit().State(), PageState::kUnchanged);
    EXPECT_EQ(ReadBytes(unitPath), original);
}

TEST_F(UnitFlow, YesToTheSaveQuestionWritesBeforeTheNextOpenKeepingTheEntry) {
    ASSERT_TRUE(Open(editor::kUnitPage, unitPath));
    Unit().ChooseEntry(30);
    const std::string bmp = dir.File("face.bmp");
    WriteTestBmp(bmp, 24, 40);
    Import(editor::kUnitPage, bmp);
    const auto edited = Unit().Buffer();

    const std::string second = dir.File("OTHER.BIN");
    WriteBytes(second, PatternedBytes(65536, 9));
    // Yes saves to the current file before the new one is opened.
    ui.QueueAnswer(common::kIdYes);
    ASSERT_TRUE(Open(editor::kUnitPage, second));
    EXPECT_EQ(ReadBytes(unitPath), edited);
    EXPECT_EQ(Unit().SelectedEntry(), 30);  // a later open keeps the entry
    EXPECT_EQ(Unit().Buffer(), PatternedBytes(65536, 9));
    EXPECT_EQ(Unit().FileLabel(), second);
    // The open dialog proposes the file it was last closed on.
    EXPECT_EQ(ui.OpenRequests().back().fileName, "UNIT.BIN");
}

TEST_F(UnitFlow, ExportRightAfterOpeningWritesTheSelectedEntry) {
    ASSERT_TRUE(Open(editor::kUnitPage, unitPath));
    // Entry 76 is 48x48 and has a fourth palette, index 3.
    Unit().ChooseEntry(76);
    Unit().ChoosePalette(3);
    const std::string out = dir.File("export.bmp");
    ui.QueueSaveChoice(common::FileChoice{out, 1});
    Unit().SaveBmpFile();
    EXPECT_EQ(ui.SaveRequests().back().filter,
              "16色 ビットマップ (*.bmp)|*.bmp|16色 PNG (*.png)|*.png");
    // The export leaves the buffer untouched, so the state stays unchanged.
    EXPECT_EQ(Unit().State(), PageState::kUnchanged);
    EXPECT_EQ(editor.Status().UNIT.BmpPath, out);

    common::Picture read;
    ASSERT_TRUE(common::LoadImageFile(out, read).ok());
    const common::Bitmap& exported = read.bitmap;
    ASSERT_EQ(exported.Format(), common::PixelFormat::k4Bit);
    ASSERT_EQ(exported.Width(), 48);
    ASSERT_EQ(exported.Height(), 48);
    const std::size_t image = editor::UnitEntryImage(76);
    // The exported pixels are the game's nibbles of entry 76.
    EXPECT_EQ(static_cast<int>(exported.PixelValue(3, 9)), GamePixel(original, image, 3, 9));
    common::RgbQuad entry{};
    exported.GetColorTable(5, 1, &entry);
    common::RgbQuad expected{};
    // Colour slot 5 is the word at byte 10 (2*5) of the palette at 65344.
    common::ConsoleColorToRgb(WordAt(original, 65344 + 10), expected.red, expected.green,
                              expected.blue);
    EXPECT_EQ(entry, expected);
}

TEST_F(UnitFlow, PaletteButtonsFollowTheEntry) {
    ASSERT_TRUE(Open(editor::kUnitPage, unitPath));
    const auto& group = Unit().Palettes();
    // Entry 0 offers only its first palette.
    EXPECT_EQ(group.itemEnabled, (std::array<bool, 4>{true, false, false, false}));
    Unit().ChoosePalette(2);  // a disabled button cannot be chosen
    EXPECT_EQ(group.selected, 0);

    Unit().ChooseEntry(76);
    Unit().ChoosePalette(3);
    Unit().ChooseEntry(80);
    // After entry 80 is chosen, the selection is 0 again, and the shown colours come from entry
    // 80's palette 0.
    EXPECT_EQ(group.selected, 0);
    common::RgbQuad first{};
    Unit().Shown().GetColorTable(0, 1, &first);
    common::RgbQuad expected{};
    common::ConsoleColorToRgb(WordAt(original, editor::UnitEntryPalette(80, 0)), expected.red,
                              expected.green, expected.blue);
    EXPECT_EQ(first, expected);

    Unit().ChooseEntry(70);
    Unit().ChoosePalette(2);
    Unit().ChooseEntry(10);
    // Entry 10, like entry 0, offers only its first palette, and the selection drops from 2 back
    // to 0.
    EXPECT_EQ(group.selected, 0);
    EXPECT_EQ(group.itemEnabled, (std::array<bool, 4>{true, false, false, false}));
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(UnitFlow, PaletteFilesLoadIntoAndSaveFromTheSelectedPalette) {
    ASSERT_TRUE(Open(editor::kUnitPage, unitPath));
    // A picture path in a subfolder, to see where the palette save moves it.
    editor.Status().UNIT.BmpPath = dir.File("pictures/face.bmp");
    Unit().ChooseEntry(70);
    Unit().ChoosePalette(2);

    // Save as RIFF (file type 1), then load it into another palette as EDGE after saving one.
    const std::string riff = dir.File("p70.pal");
    ui.QueueSaveChoice(common::FileChoice{riff, 1});
    // RIFF is file type 1, the first entry of the filter.
    Unit().SavePalFile();
    EXPECT_EQ(ui.SaveRequests().back().filter,
              "RIFF標準 16色 パレット (*.pal)|*.pal|EDGE専用 256色 パレット (*.pal)|*.pal");
    EXPECT_EQ(ui.SaveRequests().back().filterIndex, 1);
    // A RIFF 16-colour palette file is 88 bytes.
    EXPECT_EQ(ReadBytes(riff).size(), 88u);
    EXPECT_EQ(editor.Status().UNIT.PalPath, riff);
    // Saving a palette moves the picture path into the palette file's folder and keeps the name
    // face.bmp.
    EXPECT_EQ(editor.Status().UNIT.BmpPath, dir.File("face.bmp"));
    // Exporting a palette leaves the buffer and the state alone.
    EXPECT_EQ(Unit().State(), PageState::kUnchanged);

    const std::string edge = dir.File("p70.edge.pal");
    ui.QueueSaveChoice(common::FileChoice{edge, 2});
    Unit().SavePalFile();
    // The chosen type 2 is remembered in the status.
    EXPECT_EQ(editor.Status().PaletteIndex, 2);
    // An EDGE 256-colour palette file is 778 bytes.
    EXPECT_EQ(ReadBytes(edge).size(), 778u);

    // Load the EDGE file into entry 0's only palette; the next dialog offers type 2.
    Unit().ChooseEntry(0);
    ui.QueueOpenChoice(common::FileChoice{edge, 2});
    Unit().LoadPalFile();
    // The open dialog starts at the remembered type 2.
    EXPECT_EQ(ui.OpenRequests().back().filterIndex, 2);
    EXPECT_EQ(Unit().State(), PageState::kChanged);
    const auto& buffer = Unit().Buffer();
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        // Only entry 0's palette, bytes 61440 up to 61472, may change.
        if (i < 61440 || i >= 61472) {
            ASSERT_EQ(buffer[i], original[i]) << "byte " << i;
        }
    }
    // The file's colours; each slot keeps its own bit 15.
    for (std::size_t i = 0; i < 16; ++i) {
        // The expected colour is entry 70's palette index 2 word with bit 15 cleared, then given
        // the bit 15 of entry 0's own slot.
        EXPECT_EQ(WordAt(buffer, 61440 + 2 * i),
                  WithStpAt(WordAt(original, editor::UnitEntryPalette(70, 2) + 2 * i) & 0x7FFF,
                            original, 61440 + 2 * i));
    }
}

TEST_F(UnitFlow, ARefusedPaletteFileChangesNothingButTheRememberedFileType) {
    ASSERT_TRUE(Open(editor::kUnitPage, unitPath));
    const std::string bad = dir.File("bad.pal");
    // 88 zero bytes have the size of a RIFF palette file but are refused as not being one.
    WriteBytes(bad, std::vector<std::uint8_t>(88, 0));
    ui.QueueOpenChoice(common::FileChoice{bad, 1});
    Unit().LoadPalFile();
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text, "bad.pal はパレットファイルではありません。");
    EXPECT_EQ(Unit().Buffer(), original);
    EXPECT_EQ(Unit().State(), PageState::kUnchanged);
    // A refused file leaves the palette path unset.
    EXPECT_EQ(editor.Status().UNIT.PalPath, "");

    // A wrong size under the other file type: the type chosen is remembered all the same.
    ui.QueueOpenChoice(common::FileChoice{bad, 2});
    // Read as type 2, the same 88 bytes fail the 778-byte size check.
    Unit().LoadPalFile();
    EXPECT_EQ(ui.Messages().back().text, "bad.pal のファイルサイズが不正です。");
    EXPECT_EQ(editor.Status().PaletteIndex, 2);

    // Cancelled: the type stays.
    Unit().LoadPalFile();
    EXPECT_EQ(editor.Status().PaletteIndex, 2);
}

TEST_F(UnitFlow, SaveAsMovesThePageToTheNewFile) {
    ASSERT_TRUE(Open(editor::kUnitPage, unitPath));
    const std::string copy = dir.File("COPY.BIN");
    ui.QueueSaveChoice(common::FileChoice{copy, 1});
    // Save As proposes the current file's name and writes the buffer to the chosen path.
    Unit().SaveAsBinFile();
    EXPECT_EQ(ui.SaveRequests().back().filter, "UNIT.BIN (*.bin)|*.bin");
    EXPECT_EQ(ui.SaveRequests().back().fileName, "UNIT.BIN");
    EXPECT_EQ(ReadBytes(copy), original);
    EXPECT_EQ(editor.Status().UNIT.BinPath, copy);
    EXPECT_EQ(Unit().FileLabel(), copy);
}

TEST_F(UnitFlow, ASaveResultOutsideTheDocumentedRangeIsAnInternalError) {
    ASSERT_TRUE(Open(editor::kUnitPage, unitPath));
    // 7 is not among the save results SaveBin handles, so it shows the internal-error text as a
    // plain message and returns false.
    EXPECT_FALSE(Unit().SaveBin(7, unitPath));
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text, "E-R-R-O-R");
    EXPECT_EQ(ui.Messages()[0].kind, testing_support::ScriptedInteraction::kPlain);
}

TEST_F(UnitFlow, ResetPutsThePalettePathBesideTheBitmapPath) {
    editor.Status().UNIT.BmpPath = "C:\\pics\\";
    // With no file open, Reset keeps the page without a file and copies the picture path into the
    // palette path.
    Unit().Reset();
    EXPECT_EQ(editor.Status().UNIT.PalPath, "C:\\pics\\");
    EXPECT_EQ(Unit().State(), PageState::kNoFile);
}

}  // namespace
}  // namespace editor_test
