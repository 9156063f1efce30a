/*
 * Checks the undo history of the UNIT page: picture imports and palette-file loads each add one
 * step, and undo and redo restore the buffer together with the entry and palette the step was made
 * under. The saved point moves the page between changed and unchanged. The Undo fixture opens the
 * UNIT file through EditorFixture, picks entry 70 under palette index 1, and writes a 48x48 and a
 * 24x40 test picture for later imports. Captions are read from the page's history with the shared
 * caption helpers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "common/EditCaptions.h"
#include "common/GeneralError.h"
#include "common/UserInteraction.h"
#include "tests/editor/core/EditorFixture.h"

namespace editor_test {
namespace {

using editor::PageState;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

// The UNIT page with the file open and entry 70 chosen under パレット2.
class Undo : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        ASSERT_TRUE(Open(editor::kUnitPage, unitPath));
        Unit().ChooseEntry(70);
        Unit().ChoosePalette(1);
        face = dir.File("face.bmp");
        WriteTestBmp(face, 48, 48);
        small = dir.File("small.bmp");
        WriteTestBmp(small, 24, 40);
    }

    std::string UndoCaption() const {
        return common::UndoCaption(editor.GetPage(editor::kUnitPage).History());
    }
    std::string RedoCaption() const {
        return common::RedoCaption(editor.GetPage(editor::kUnitPage).History());
    }
    // Whether the page shows entry 70 under パレット2 as drawn from `bytes`.
    bool ShowsEntry70Of(const std::vector<std::uint8_t>& bytes) {
        common::Bitmap drawn;
        // The reference is drawn straight from the given bytes under palette index 1, without the
        // page.
        Unit().Description().drawEntry(bytes, 70, 1, drawn);
        const common::Bitmap& shown = Unit().Shown();
        // A size mismatch means a different entry is shown.
        if (shown.Width() != drawn.Width() || shown.Height() != drawn.Height()) {
            return false;
        }
        for (int y = 0; y < drawn.Height(); ++y) {
            for (int x = 0; x < drawn.Width(); ++x) {
                if (shown.PixelValue(x, y) != drawn.PixelValue(x, y)) {
                    return false;
                }
            }
        }
        // All 16 colours must match as well as the pixels, so a palette restored from the wrong
        // step also fails the check.
        common::RgbQuad shownColors[16];
        common::RgbQuad drawnColors[16];
        shown.GetColorTable(0, 16, shownColors);
        drawn.GetColorTable(0, 16, drawnColors);
        return std::equal(std::begin(shownColors), std::end(shownColors), drawnColors);
    }

    std::string face;
    std::string small;
};

TEST_F(Undo, ImportUndoesToTheFileAndRedoesToTheImport) {
    EXPECT_FALSE(Unit().CanUndo());
    // With an empty history, the caption is the plain menu text with its accelerator.
    EXPECT_EQ(UndoCaption(), "元に戻す(&U)");
    Import(editor::kUnitPage, face);
    const auto imported = Unit().Buffer();
    ASSERT_NE(imported, original);
    // The step names its entry in two-digit hexadecimal: 70 is 0x46.
    EXPECT_EQ(UndoCaption(), "元に戻す: 画像の読み込み 46");
    EXPECT_EQ(RedoCaption(), "やり直し(&R)");

    Unit().Undo();
    EXPECT_EQ(Unit().Buffer(), original);
    // Undoing back to the loaded bytes also returns the state to unchanged.
    EXPECT_EQ(Unit().State(), PageState::kUnchanged);
    EXPECT_FALSE(Unit().CanUndo());
    EXPECT_EQ(RedoCaption(), "やり直し: 画像の読み込み 46");

    Unit().Redo();
    EXPECT_EQ(Unit().Buffer(), imported);
    EXPECT_EQ(Unit().State(), PageState::kChanged);
    EXPECT_FALSE(Unit().CanRedo());
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(Undo, UndoAndRedoShowTheEntryUnderThePaletteOfTheStep) {
    Import(editor::kUnitPage, face);
    const auto imported = Unit().Buffer();
    // Moving to entry 5 after the import checks that undo returns to the step's entry rather than
    // the current one.
    Unit().ChooseEntry(5);

    Unit().Undo();
    EXPECT_EQ(Unit().SelectedEntry(), 70);
    EXPECT_EQ(Unit().Palettes().selected, 1);
    EXPECT_TRUE(ShowsEntry70Of(original));

    Unit().ChooseEntry(80);
    Unit().ChoosePalette(2);
    // Redo also brings back entry 70 and palette index 1, although entry 80 and palette index 2
    // were chosen.
    Unit().Redo();
    EXPECT_EQ(Unit().SelectedEntry(), 70);
    EXPECT_EQ(Unit().Palettes().selected, 1);
    EXPECT_TRUE(ShowsEntry70Of(imported));
}

TEST_F(Undo, ANewChangeAfterAnUndoDropsTheRedoStep) {
    Import(editor::kUnitPage, face);
    Unit().ChooseEntry(3);
    Import(editor::kUnitPage, small);
    Unit().Undo();
    // Entry 3 appears as 03, again in hexadecimal.
    EXPECT_EQ(RedoCaption(), "やり直し: 画像の読み込み 03");
    Unit().ChooseEntry(4);
    // A new step after an undo discards the redo step of the entry 3 import, leaving two steps:
    // the one for entry 70 and the one for entry 4.
    Import(editor::kUnitPage, small);
    EXPECT_FALSE(Unit().CanRedo());
    EXPECT_EQ(UndoCaption(), "元に戻す: 画像の読み込み 04");
    Unit().Undo();
    Unit().Undo();
    EXPECT_EQ(Unit().Buffer(), original);
    EXPECT_FALSE(Unit().CanUndo());
}

TEST_F(Undo, SavedPointFollowsTheSaveThroughUndoAndRedo) {
    Import(editor::kUnitPage, face);
    // The save puts the saved point at the import step.
    Unit().SaveBinFile();
    const auto saved = ReadBytes(unitPath);
    Unit().ChooseEntry(3);
    Import(editor::kUnitPage, small);
    ASSERT_EQ(Unit().State(), PageState::kChanged);

    Unit().Undo();
    EXPECT_EQ(Unit().State(), PageState::kUnchanged);
    EXPECT_EQ(Unit().Buffer(), saved);
    Unit().Undo();  // past the saved point: the file on disk has the import
    EXPECT_EQ(Unit().State(), PageState::kChanged);
    EXPECT_EQ(Unit().Buffer(), original);
    Unit().Redo();
    // Redo onto the saved step makes the page unchanged again.
    EXPECT_EQ(Unit().State(), PageState::kUnchanged);

    // Back at the saved point, closing asks nothing.
    EXPECT_TRUE(editor.CloseQuery());
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(Undo, PaletteFileLoadIsAStepOfItsOwn) {
    const std::string palette = dir.File("p.pal");
    ui.QueueSaveChoice(common::FileChoice{palette, 1});
    // Entry 70's palette index 1 is written to p.pal; this export adds no step, as the single undo
    // below shows.
    Unit().SavePalFile();
    Unit().ChoosePalette(2);
    ui.QueueOpenChoice(common::FileChoice{palette, 1});
    // Loading the file into palette index 2 changes the buffer and adds the load as a step.
    Unit().LoadPalFile();
    ASSERT_EQ(Unit().State(), PageState::kChanged);
    EXPECT_EQ(UndoCaption(), "元に戻す: パレットの読み込み 46");

    Unit().ChoosePalette(0);
    // Undo returns the selection to palette index 2, where the load happened, although index 0 was
    // chosen.
    Unit().Undo();
    EXPECT_EQ(Unit().Buffer(), original);
    EXPECT_EQ(Unit().Palettes().selected, 2);
    EXPECT_EQ(Unit().State(), PageState::kUnchanged);
}

TEST_F(Undo, RefusedAndFailedOperationsAddNoStep) {
    Import(editor::kUnitPage, face);
    // The undone import leaves a redo step, which none of the refused or failed operations below
    // may remove.
    Unit().Undo();
    const std::string narrow = dir.File("narrow.bmp");
    WriteTestBmp(narrow, 23, 40);
    const std::string damaged = dir.File("damaged.bmp");
    WriteBytes(damaged, {'B', 'M', 1, 2, 3});
    const std::string badPalette = dir.File("bad.pal");
    WriteBytes(badPalette, std::vector<std::uint8_t>(88, 0));

    // A width of 23 is refused with a message.
    Import(editor::kUnitPage, narrow);
    // A truncated BMP throws GeneralError out of the import.
    EXPECT_THROW(Import(editor::kUnitPage, damaged), common::GeneralError);
    ui.QueueOpenChoice(common::FileChoice{badPalette, 1});
    Unit().LoadPalFile();
    ui.QueueOpenChoice(std::nullopt);  // the picture dialog cancelled
    Unit().LoadBmpFile();

    // Two messages: the size refusal and the bad palette file; the exception and the cancelled
    // dialog add none.
    EXPECT_EQ(ui.Messages().size(), 2u);
    EXPECT_EQ(Unit().Buffer(), original);
    EXPECT_FALSE(Unit().CanUndo());
    // The first import's redo step survives, so none of these operations counted as a new change.
    EXPECT_EQ(RedoCaption(), "やり直し: 画像の読み込み 46");
}

TEST_F(Undo, OpeningAFileClearsThatPageOnly) {
    const std::string wldf = dir.File("WLDFACE.BIN");
    // 131072 bytes, a size the WLDF page accepts, as the successful open shows.
    WriteBytes(wldf, PatternedBytes(131072, 4));
    ASSERT_TRUE(Open(editor::kWldfPage, wldf));
    const std::string wldfFace = dir.File("wldf.bmp");
    WriteTestBmp(wldfFace, 32, 48);
    Import(editor::kWldfPage, wldfFace);
    Import(editor::kUnitPage, face);
    // Saving first means the reopen below asks no save question.
    Unit().SaveBinFile();

    // Reopening the same file clears the UNIT page's history and no other page's.
    ASSERT_TRUE(Open(editor::kUnitPage, unitPath));
    EXPECT_FALSE(Unit().CanUndo());
    EXPECT_FALSE(Unit().CanRedo());
    EXPECT_TRUE(editor.GetPage(editor::kWldfPage).CanUndo());
}

TEST_F(Undo, EditMenuActsOnTheActivePage) {
    Import(editor::kUnitPage, face);
    // Edit menu commands reach only the active page, which is FONT after this swap.
    editor.SwapFileMenu(editor::kFontPage);
    // The undo goes to FONT, so UNIT keeps its step.
    editor.Undo();
    EXPECT_TRUE(Unit().CanUndo());
    editor.SaveActivePage();  // no file on the FONT page: nothing to save
    EXPECT_EQ(ReadBytes(unitPath), original);

    editor.SwapFileMenu(editor::kUnitPage);
    editor.SaveActivePage();
    EXPECT_EQ(ReadBytes(unitPath), Unit().Buffer());
    EXPECT_EQ(Unit().State(), PageState::kUnchanged);
    editor.Undo();
    EXPECT_EQ(Unit().Buffer(), original);
    // Undo past the point just saved marks the page changed.
    EXPECT_EQ(Unit().State(), PageState::kChanged);
    editor.Redo();
    EXPECT_EQ(Unit().State(), PageState::kUnchanged);
}

}  // namespace
}  // namespace editor_test
