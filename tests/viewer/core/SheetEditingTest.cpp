// The viewer's edits in place of the shown sheet: each is one undo step that changes only the
// sheet's bytes and the shown palette.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "common/EditCaptions.h"
#include "common/GeneralError.h"
#include "common/StrokeSession.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/TempDir.h"
#include "tests/viewer/QuindleTestData.h"
#include "viewer/core/EvtChrFile.h"
#include "viewer/core/QuindleCore.h"
#include "viewer/core/SheetLayout.h"

using namespace viewer_testing;

namespace {

class SheetEditing : public ::testing::Test {
protected:
    // Each QueueOpenChoice is queued just before the open call that reads it, so BATTLE.BIN and
    // EVTCHR.BIN go to the right open. Block 1 and palette 4 are then chosen, so every test edits
    // a sheet and palette other than the first. opened_ holds the bytes as opened, the baseline
    // for every comparison.
    void SetUp() override {
        const std::string battle = dir_.File("BATTLE.BIN");
        const std::string chr = dir_.File("EVTCHR.BIN");
        testing_support::WriteBytes(battle, MakeBattleBin());
        testing_support::WriteBytes(chr, MakeEvtChrBin(2));
        ui_.QueueOpenChoice(common::FileChoice{battle, 1});
        core_.OpenBattleBin();
        ui_.QueueOpenChoice(common::FileChoice{chr, 1});
        core_.OpenEvtChr();
        core_.ChooseBlock(1);
        core_.ChoosePalette(4);
        opened_.assign(core_.Buffer().begin(), core_.Buffer().end());
    }

    std::vector<std::uint8_t> Bytes() const {
        return {core_.Buffer().begin(), core_.Buffer().end()};
    }
    // The caption of the step Undo would take back.
    std::string LastStep() const { return std::string(core_.History().UndoName()); }

    testing_support::TempDir dir_;
    testing_support::ScriptedInteraction ui_;
    viewer::QuindleCore core_{ui_};
    std::vector<std::uint8_t> opened_;
};

TEST_F(SheetEditing, AFillAcrossTheSheetIsOneStepInsideIt) {
    const auto layout = core_.EditLayout();
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->offset, viewer::SheetPixelLayout(1).offset);
    // A replace stroke over the whole sheet. The press at (255, 199), the last pixel of the 256 x
    // 200 sheet, turns every pixel of that colour into index 15.
    common::StrokeSession stroke(core_.Buffer(), common::PixelTool::kReplace,
                                 common::ToolButton::kLeft, {15, 0}, *layout);
    stroke.Press(255, 199);
    // The whole stroke's writes go in as one call, so they become one undo step named for the
    // tool.
    ASSERT_TRUE(core_.ApplySheetWrites(stroke.Writes(), common::StrokeStepName(stroke.Tool())));
    EXPECT_EQ(Bytes(), stroke.Bytes());
    // The caption ends with the chosen block, 1 here.
    EXPECT_EQ(LastStep(), "この色を置き換え 1");
    EXPECT_EQ(core_.History().StepCount(), 1u);
    // 200 rows of 128 bytes, two 4-bit pixels to a byte. Any byte changed outside [offset,
    // sheetEnd) fails the test.
    const std::int64_t sheetEnd = layout->offset + 128 * 200;
    const auto edited = Bytes();
    for (std::size_t i = 0; i < opened_.size(); ++i) {
        if (opened_[i] != edited[i]) {
            ASSERT_TRUE(std::int64_t(i) >= layout->offset && std::int64_t(i) < sheetEnd) << i;
        }
    }
    // The shown sheet is drawn again from the bytes written.
    EXPECT_EQ(core_.SheetBitmap().PixelValue(255, 199), 15u);
    core_.Undo();
    EXPECT_EQ(Bytes(), opened_);
}

TEST_F(SheetEditing, AWriteOutsideTheSheetWritesNothing) {
    // A palette byte lies outside the sheet's bytes, so the call throws before writing, and no
    // undo step is left.
    const common::ByteWrites writes{{viewer::SheetPaletteOffset(1, 4), 0x12}};
    EXPECT_THROW(core_.ApplySheetWrites(writes, common::kPencilStep), common::GeneralError);
    EXPECT_EQ(Bytes(), opened_);
    EXPECT_FALSE(core_.CanUndo());
}

TEST_F(SheetEditing, APaletteWordGoesIntoTheShownPalette) {
    const std::int64_t palette = viewer::SheetPaletteOffset(1, 4);
    EXPECT_EQ(core_.EditPaletteOffset(), palette);
    // Word 15 takes two bytes at 15 * 2 = 30, so only palette + 30 and palette + 31 may change.
    ASSERT_TRUE(core_.SetPaletteWord(15, 0x801F));
    std::vector<std::size_t> changed;
    const auto edited = Bytes();
    for (std::size_t i = 0; i < opened_.size(); ++i) {
        if (opened_[i] != edited[i]) {
            changed.push_back(i);
        }
    }
    for (const std::size_t offset : changed) {
        EXPECT_TRUE(offset == std::size_t(palette + 30) || offset == std::size_t(palette + 31));
    }
    EXPECT_EQ(core_.EditPalette()[15], 0x801F);
    EXPECT_EQ(core_.ShownPalette()[15], 0x801F);
    EXPECT_EQ(LastStep(), "パレットの色 1");
}

}  // namespace
