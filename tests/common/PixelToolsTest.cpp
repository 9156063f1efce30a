/*
 * Checks the pixel editing tools against entries packed inside a 16-byte file. Each case builds
 * the file with FileWith and runs a tool that returns ByteWrites rather than editing in place. It
 * then applies them and compares the decoded indices with the expected rows. EntryBits derives
 * which bits of each byte the entry owns, so the parameterised test can prove a tool changed
 * nothing outside the entry, even in bytes shared with neighbours. Further tests cover PickIndex,
 * a flood fill over a large entry, lines whose ends lie far outside, and layouts that do not fit
 * the file.
 */
#include "common/PixelTools.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/GeneralError.h"
#include "common/IndexedPixels.h"

namespace {

using common::ByteWrites;
using common::PixelLayout;
using common::PixelPacking;

// A sprite-like entry of odd width: its last pixel of each row shares a byte with the
// neighbouring entry, and its rows are 4 bytes apart with other entries' bytes between them.
constexpr PixelLayout kSprite{3, 4, 5, 3, PixelPacking::k4BitLowFirst};
// A glyph-like entry: 2-bit pixels in one stream, rows beginning inside a byte, the last byte
// shared with what follows.
constexpr PixelLayout kGlyph{1, 0, 5, 3, PixelPacking::k2BitHighFirst};

using Rows = std::vector<std::string>;
using Tool = std::function<ByteWrites(std::span<const std::uint8_t>, const PixelLayout&)>;

// Reads each character as one hex digit ('F' gives 15) and joins the rows top to bottom, the order
// compared against ReadPixelIndices.
std::vector<std::uint8_t> IndicesOf(const Rows& rows) {
    std::vector<std::uint8_t> indices;
    for (const auto& row : rows) {
        for (const char digit : row) {
            indices.push_back(
                static_cast<std::uint8_t>(std::stoi(std::string(1, digit), nullptr, 16)));
        }
    }
    return indices;
}

// A 16-byte file of `filler` bytes (neighbouring pixels of one index) with the entry's pixels.
std::vector<std::uint8_t> FileWith(const PixelLayout& layout, const Rows& rows,
                                   std::uint8_t filler) {
    // The filler is laid down first, so with 0x11 every nibble outside the entry reads as index 1,
    // the same as many pixels inside. The tools must then stop at the entry's rectangle, not at a
    // change of index.
    std::vector<std::uint8_t> file(16, filler);
    // Writes are computed against the file as it stands and then applied, the same two steps the
    // tools go through.
    common::ApplyByteWrites(file, common::WritesForIndices(file, layout, IndicesOf(rows)));
    return file;
}

// The bits of each byte that belong to the entry.
std::vector<std::uint8_t> EntryBits(const PixelLayout& layout) {
    std::vector<std::uint8_t> mask(16, 0);
    // Writing the largest index the packing allows sets every bit of every pixel. On an all-zero
    // file the result is therefore 1 exactly where the entry owns a bit, and 0 in bytes or bit
    // fields that belong to neighbours.
    const std::vector<std::uint8_t> all(static_cast<std::size_t>(layout.width * layout.height),
                                        static_cast<std::uint8_t>(common::MaxPixelIndex(layout)));
    common::ApplyByteWrites(mask, common::WritesForIndices(mask, layout, all));
    return mask;
}

// One edit: the entry's rows before, the tool to run on the built file, and the rows expected
// after.
struct ToolCase {
    std::string name;
    PixelLayout layout;
    std::uint8_t filler;
    Rows before;
    Tool tool;
    Rows after;
};

// Wraps each tool so every case runs it on the file and layout the test builds; the coordinates
// and index are captured by value.
Tool Pencil(int x0, int y0, int x1, int y1, int index) {
    return [=](std::span<const std::uint8_t> file, const PixelLayout& layout) {
        return common::PaintLine(file, layout, x0, y0, x1, y1, index);
    };
}
Tool Fill(int x, int y, int index) {
    return [=](std::span<const std::uint8_t> file, const PixelLayout& layout) {
        return common::FloodFill(file, layout, x, y, index);
    };
}
Tool Replace(int from, int to) {
    return [=](std::span<const std::uint8_t> file, const PixelLayout& layout) {
        return common::ReplaceIndex(file, layout, from, to);
    };
}

const Rows kSpriteRows{"01101", "01211", "00101"};
const Rows kGlyphRows{"01230", "32100", "00003"};

class PixelToolCase : public testing::TestWithParam<ToolCase> {};

TEST_P(PixelToolCase, ChangesTheEntryAsDrawnAndNoBitOutsideIt) {
    const ToolCase& c = GetParam();
    const auto file = FileWith(c.layout, c.before, c.filler);
    const ByteWrites writes = c.tool(file, c.layout);
    auto edited = file;
    common::ApplyByteWrites(edited, writes);

    EXPECT_EQ(common::ReadPixelIndices(edited, c.layout), IndicesOf(c.after));
    const auto owned = EntryBits(c.layout);
    // XOR marks the changed bits; masking with the complement of the owned bits leaves only
    // changes outside the entry, which must be none.
    for (std::size_t i = 0; i < file.size(); ++i) {
        EXPECT_EQ((file[i] ^ edited[i]) & ~owned[i], 0) << "byte " << i;
    }
    // Only bytes that change are written, in file order, each once.
    for (std::size_t i = 0; i < writes.size(); ++i) {
        // Compared with the unedited file, so a write that stores the byte already there counts as
        // a failure.
        EXPECT_NE(file[static_cast<std::size_t>(writes[i].offset)], writes[i].value);
        if (i > 0) {
            // Strictly less, which rejects a repeated offset as well as a reversed order.
            EXPECT_LT(writes[i - 1].offset, writes[i].offset);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tools, PixelToolCase,
    testing::Values(
        ToolCase{"PencilInTheSharedCorner",
                 kSprite,
                 0x11,
                 kSpriteRows,
                 Pencil(4, 2, 4, 2, 15),
                 {"01101", "01211", "0010F"}},
        ToolCase{"PencilAcrossTheWholeRowFromOutside",
                 kSprite,
                 0x11,
                 kSpriteRows,
                 Pencil(-3, 1, 9, 1, 7),
                 {"01101", "77777", "00101"}},
        ToolCase{"PencilDiagonal",
                 kSprite,
                 0x11,
                 kSpriteRows,
                 Pencil(0, 0, 2, 2, 8),
                 {"81101", "08211", "00801"}},
        ToolCase{"PencilOutsideTheEntry", kSprite, 0x11, kSpriteRows, Pencil(5, 0, 5, 2, 9),
                 kSpriteRows},
        ToolCase{"PencilIndexTheEntryCannotHold", kSprite, 0x11, kSpriteRows,
                 Pencil(0, 0, 0, 0, 16), kSpriteRows},
        ToolCase{"FillStopsAtDiagonals",
                 kSprite,
                 0x11,
                 kSpriteRows,
                 Fill(1, 0, 9),
                 {"09901", "09211", "00101"}},
        // The same index continues in the neighbouring nibble and rows of the file.
        ToolCase{"FillDoesNotLeakPastTheRectangle",
                 kSprite,
                 0x11,
                 kSpriteRows,
                 Fill(4, 0, 9),
                 {"01109", "01299", "00109"}},
        ToolCase{"FillWithTheSameIndex", kSprite, 0x11, kSpriteRows, Fill(4, 0, 1), kSpriteRows},
        ToolCase{"FillOutsideTheEntry", kSprite, 0x11, kSpriteRows, Fill(5, 0, 9), kSpriteRows},
        ToolCase{"ReplaceEveryPixelOfAnIndex",
                 kSprite,
                 0x11,
                 kSpriteRows,
                 Replace(1, 4),
                 {"04404", "04244", "00404"}},
        ToolCase{"ReplaceWithAnIndexTheEntryCannotHold", kSprite, 0x11, kSpriteRows, Replace(1, 16),
                 kSpriteRows},
        ToolCase{"GlyphPencilInTheSharedLastByte",
                 kGlyph,
                 0x00,
                 kGlyphRows,
                 Pencil(4, 2, 4, 2, 1),
                 {"01230", "32100", "00001"}},
        ToolCase{"GlyphFillAcrossRowsThatBeginInsideAByte",
                 kGlyph,
                 0x00,
                 kGlyphRows,
                 Fill(4, 1, 2),
                 {"01232", "32122", "22223"}},
        ToolCase{
            "GlyphReplace", kGlyph, 0x00, kGlyphRows, Replace(3, 1), {"01210", "12100", "00001"}},
        ToolCase{"GlyphHasOnlyFourValues", kGlyph, 0x00, kGlyphRows, Pencil(0, 0, 4, 0, 4),
                 kGlyphRows}),
    [](const testing::TestParamInfo<ToolCase>& param) { return param.param.name; });

TEST(PickIndex, AnswersTheIndexInsideTheEntryOnly) {
    const auto sprite = FileWith(kSprite, kSpriteRows, 0x11);
    EXPECT_EQ(common::PickIndex(sprite, kSprite, 2, 1), 2);
    // (4,2) is the pixel in the shared byte; the neighbour's nibble, also 1 with filler 0x11, is
    // not what is read.
    EXPECT_EQ(common::PickIndex(sprite, kSprite, 4, 2), 1);
    EXPECT_EQ(common::PickIndex(sprite, kSprite, 5, 0), std::nullopt);
    EXPECT_EQ(common::PickIndex(sprite, kSprite, 0, -1), std::nullopt);
    // Filler 0xFF makes every neighbouring 2-bit field 3, the same value the glyph holds at the
    // two points picked.
    const auto glyph = FileWith(kGlyph, kGlyphRows, 0xFF);
    EXPECT_EQ(common::PickIndex(glyph, kGlyph, 0, 1), 3);
    EXPECT_EQ(common::PickIndex(glyph, kGlyph, 4, 2), 3);
}

TEST(PixelTools, FillOfAWholeLargeEntryNeedsNoRecursion) {
    // 256 four-bit pixels make 128 bytes a row, and 200 rows fill 25,600 bytes, exactly the file.
    const PixelLayout sheet{0, 128, 256, 200, PixelPacking::k4BitLowFirst};
    std::vector<std::uint8_t> file(128 * 200, 0);
    // From the last pixel the region is all 256 × 200 = 51,200 pixels of one index. On an all-zero
    // file every byte changes, hence one write per byte.
    const ByteWrites writes = common::FloodFill(file, sheet, 255, 199, 5);
    ASSERT_EQ(writes.size(), file.size());
    common::ApplyByteWrites(file, writes);
    // 0x55 is index 5 in both nibbles of a byte.
    EXPECT_EQ(file.front(), 0x55);
    EXPECT_EQ(file.back(), 0x55);
}

TEST(PixelTools, ALineBetweenFarPointsOutsideTheEntryEndsAtOnce) {
    const auto file = FileWith(kSprite, kSpriteRows, 0x11);
    // Both lines span about 4e9 columns, so a tool stepping one pixel at a time would not return
    // promptly. The first is expected to paint nothing; the second starts at (2,1), index 2,
    // inside the entry.
    EXPECT_TRUE(common::PaintLine(file, kSprite, -2000000000, 0, 2000000000, 1, 3).empty());
    EXPECT_FALSE(common::PaintLine(file, kSprite, 2, 1, 2000000000, 1, 3).empty());
}

TEST(PixelTools, AnEntryOutsideTheFileIsRefusedBeforeAnyRead) {
    const std::vector<std::uint8_t> file(16, 0);
    // Five 2-bit pixels by three rows is 30 bits, four bytes: the stream starting at 13 runs past
    // byte 16, and the one starting at 12 ends exactly at it.
    const PixelLayout outside[] = {
        {15, 4, 5, 3, PixelPacking::k4BitLowFirst},   // rows past the end
        {-1, 4, 5, 3, PixelPacking::k4BitLowFirst},   // before the start
        {0, 2, 5, 3, PixelPacking::k4BitLowFirst},    // rows overlapping
        {0, 4, 0, 3, PixelPacking::k4BitLowFirst},    // empty
        {13, 0, 5, 3, PixelPacking::k2BitHighFirst},  // the stream runs past the end
    };
    for (const PixelLayout& layout : outside) {
        EXPECT_FALSE(common::LayoutFits(layout, 16));
        // Each tool must throw on such a layout rather than read bytes outside the 16-byte vector.
        EXPECT_THROW(common::FloodFill(file, layout, 0, 0, 1), common::GeneralError);
        EXPECT_THROW(common::PickIndex(file, layout, 0, 0), common::GeneralError);
    }
    EXPECT_TRUE(common::LayoutFits({12, 0, 5, 3, PixelPacking::k2BitHighFirst}, 16));
}

}  // namespace
