/*
 * Checks that SheetPixelLayout gives the pixel tools a block's sheet exactly as Image4ToBitmap
 * draws it, and that the tools' writes stay inside that sheet. It also checks where
 * SheetPaletteOffset puts each block's sixteen palettes, and that the layout of block 149 fits the
 * buffer while the layout of block 150 does not.
 */
#include "viewer/core/SheetLayout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "common/Bitmap.h"
#include "common/GameBmp.h"
#include "common/PixelTools.h"
#include "viewer/core/EvtChrFile.h"

namespace {

// Three blocks of distinct bytes, so a write into the wrong block shows.
std::vector<std::uint8_t> ThreeBlocks() {
    std::vector<std::uint8_t> file(3 * viewer::kBlockSize);
    for (std::size_t i = 0; i < file.size(); ++i) {
        file[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    }
    return file;
}

TEST(SheetLayout, ToolsSeeTheSheetAsDrawnAndWriteOnlyIntoIt) {
    const auto file = ThreeBlocks();
    constexpr int kBlock = 1;
    const auto layout = viewer::SheetPixelLayout(kBlock);
    const std::int64_t sheetStart = viewer::BlockBase(kBlock) + viewer::kSheetOffset;

    common::Bitmap drawn(common::PixelFormat::k4Bit, viewer::kSheetWidth, viewer::kSheetHeight);
    // The sheet as drawn, read from sheetStart with the sheet's own stride.
    common::Image4ToBitmap(file.data() + sheetStart, drawn, viewer::kSheetStride);
    const auto indices = common::ReadPixelIndices(file, layout);
    // A sampled grid, every 37th row and 13th column, is enough to catch a wrong offset or stride.
    for (int y = 0; y < viewer::kSheetHeight; y += 37) {
        for (int x = 0; x < viewer::kSheetWidth; x += 13) {
            ASSERT_EQ(indices[std::size_t(y * viewer::kSheetWidth + x)], drawn.PixelValue(x, y));
        }
    }

    // The replacement index is one more than the old one, modulo 16 (15 becomes 0), so it always
    // differs and some bytes must change.
    const auto writes = common::ReplaceIndex(file, layout, drawn.PixelValue(255, 199),
                                             (drawn.PixelValue(255, 199) + 1) % 16);
    ASSERT_FALSE(writes.empty());
    for (const auto& write : writes) {
        EXPECT_GE(write.offset, sheetStart);
        EXPECT_LT(write.offset, sheetStart + viewer::kSheetHeight * viewer::kSheetStride);
    }
}

TEST(SheetLayout, SixteenPalettesJustBeforeEachBlocksSheet) {
    const struct {
        int block;
        int palette;
        std::int64_t offset;
    } cases[] = {
        {0, 0, 1920}, {0, 15, 2400}, {2, 0, 2 * 30720 + 1920}, {149, 15, 149 * 30720 + 2400}};
    for (const auto& c : cases) {
        EXPECT_EQ(viewer::SheetPaletteOffset(c.block, c.palette), c.offset);
    }
    // The sheet starts right after the 32 bytes of palette 15.
    EXPECT_EQ(viewer::SheetPaletteOffset(1, 15) + 32, viewer::SheetPixelLayout(1).offset);
    EXPECT_TRUE(common::LayoutFits(viewer::SheetPixelLayout(149), viewer::kBufferSize));
    EXPECT_FALSE(common::LayoutFits(viewer::SheetPixelLayout(150), viewer::kBufferSize));
}

}  // namespace
