/*
 * These tests check the battle-shape code in the order its data flows. LoadBattleTables reads
 * angle and size tables from a file built by MakeBattleBin, and ParseBattleTables builds the same
 * tables from raw bytes. DecodeShape uses those tables to turn a record's header and rectangle
 * words into a TShpRecord, and ComposeShape draws that record's rectangles from a sheet onto a
 * clip bitmap. SheetView and Filled supply sheets and targets in which every pixel can be
 * predicted and checked.
 */
#include "viewer/core/GameShp.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "tests/support/TempDir.h"
#include "tests/viewer/QuindleTestData.h"

using common::Bitmap;
using common::PixelFormat;
using viewer::BattleTables;
using viewer::TShpRecord;
using viewer::TShpRect;
using namespace viewer_testing;

namespace {

TEST(LoadBattleTables, ReadsAnglesAndSizes) {
    testing_support::TempDir dir;
    const std::string path = dir.File("BATTLE.BIN");
    testing_support::WriteBytes(path, MakeBattleBin());
    BattleTables tables;
    // A result of 0 means the tables were read. The next test shows -1 for a missing path or a
    // folder, and -2 for a file shorter than kMinFileSize.
    ASSERT_EQ(viewer::LoadBattleTables(path, tables), 0);
    EXPECT_EQ(tables.ShpAngles[kAngle0], 0.0f);
    EXPECT_EQ(tables.ShpAngles[kAngle90], 90.0f);
    EXPECT_EQ(tables.ShpAngles[kAngle180], 180.0f);
    EXPECT_EQ(tables.ShpAngles[kAngle270], 270.0f);
    // 359.912109375 is 4095 steps of 360/4096 degrees, the last step before a full turn, and
    // 0.087890625 is one such step.
    EXPECT_EQ(tables.ShpAngles[kAngleLast], 359.912109375f);
    EXPECT_EQ(tables.ShpAngles[5], 500 * 0.087890625f);
    EXPECT_EQ(tables.ShpSizes[kSize32x48], (viewer::ShpSize{32, 48}));
    EXPECT_EQ(tables.ShpSizes[kSize8x8], (viewer::ShpSize{8, 8}));
}

TEST(LoadBattleTables, RefusesShortAndMissingFilesKeepingTheTables) {
    testing_support::TempDir dir;
    const std::string good = dir.File("BATTLE.BIN");
    const std::string shortFile = dir.File("SHORT.BIN");
    testing_support::WriteBytes(good, MakeBattleBin());
    // One byte short, with different tables inside, so a wrong read would show.
    auto bytes = MakeBattleBin(static_cast<std::size_t>(BattleTables::kMinFileSize) - 1);
    // Changing the first angle byte makes the short file's tables differ from the good ones, so a
    // partial read would alter the compared tables.
    bytes[BattleTables::kAnglesOffset] = 0x77;
    testing_support::WriteBytes(shortFile, bytes);

    BattleTables tables;
    ASSERT_EQ(viewer::LoadBattleTables(good, tables), 0);
    // The copy lets the checks below prove that every refused load left both tables exactly as the
    // good load set them.
    const BattleTables before = tables;
    EXPECT_EQ(viewer::LoadBattleTables(shortFile, tables), -2);
    EXPECT_EQ(viewer::LoadBattleTables(dir.File("MISSING.BIN"), tables), -1);
    EXPECT_EQ(viewer::LoadBattleTables(dir.Path().string(), tables), -1);  // a folder
    EXPECT_EQ(tables.ShpAngles, before.ShpAngles);
    EXPECT_EQ(tables.ShpSizes, before.ShpSizes);
}

TEST(ParseBattleTables, SizesAreMultipliedWithoutWrapping) {
    std::array<std::uint8_t, BattleTables::kAnglesBytes> angles{};
    std::vector<std::uint8_t> sizes(BattleTables::kSizesBytes, 0);
    const std::int32_t values[] = {
        4, 6, -1, 0x10000000, 0x20000004, 0x7FFFFFFF, -0x7FFFFFFF - 1, 0x0FFFFFFF};
    for (int i = 0; i < 8; ++i) {
        PutI32(sizes, 4 * static_cast<std::size_t>(i), values[i]);
    }
    // The angle bytes are all zero here; only the size pairs are examined, each value multiplied
    // by 8.
    const BattleTables tables = viewer::ParseBattleTables(angles.data(), sizes.data());
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    EXPECT_EQ(tables.ShpSizes[0], (viewer::ShpSize{32, 48}));
    // 0x10000000 times 8 is 2^31, one past the int32 maximum, so it saturates at kMax, while -1
    // gives -8.
    EXPECT_EQ(tables.ShpSizes[1], (viewer::ShpSize{-8, kMax}));
    // 0x20000004 * 8 would wrap round to a usable 32 in 32 bits; it stays absurd instead.
    EXPECT_EQ(tables.ShpSizes[2], (viewer::ShpSize{kMax, kMax}));
    // The int32 minimum saturates at kMin, while 0x0FFFFFFF times 8 gives 0x7FFFFFF8, which still
    // fits.
    EXPECT_EQ(tables.ShpSizes[3], (viewer::ShpSize{kMin, 0x7FFFFFF8}));
}

// The tables are parsed straight from MakeBattleBin's bytes at the file's offsets, with no file
// system involved.
BattleTables SampleTables() {
    const auto file = MakeBattleBin();
    return viewer::ParseBattleTables(file.data() + BattleTables::kAnglesOffset,
                                     file.data() + BattleTables::kSizesOffset);
}

TEST(DecodeShape, HeaderGivesCountAndAngle) {
    const BattleTables tables = SampleTables();
    // 34 bytes is enough for the longest record: ShapeRecordSize gives 6 for one rectangle and 34
    // for eight, 4 bytes per rectangle after a 2-byte header.
    std::vector<std::uint8_t> record(34, 0);
    TShpRecord shape;
    record[0] = 0x00;
    viewer::DecodeShape(tables, record.data(), shape);
    EXPECT_EQ(shape.Count, 1);
    EXPECT_EQ(shape.Angle, tables.ShpAngles[0]);
    record[0] = 0xFF;
    viewer::DecodeShape(tables, record.data(), shape);
    EXPECT_EQ(shape.Count, 8);
    EXPECT_EQ(shape.Angle, 359.912109375f);  // entry 31
    EXPECT_EQ(viewer::ShapeRecordSize(0x00), 6);
    EXPECT_EQ(viewer::ShapeRecordSize(0xFF), 34);
}

TEST(DecodeShape, RectangleEntries) {
    const BattleTables tables = SampleTables();
    struct Case {
        std::uint8_t x, y;
        std::uint16_t word;
        TShpRect expected;
    };
    // In the word, bits 0-4 and 5-9 give the sheet column and row in 8-pixel steps, so 31 gives
    // 248. Bit 14 mirrors horizontally and bit 15 vertically. The x and y bytes are signed offsets
    // raised by one on a mirrored axis, so 0xFF becomes 0 and 0x80 becomes -127.
    const Case cases[] = {
        {0xFF, 0x80, 0x0000, {0, 0, 8, 8, false, false, -1, -128}},
        {0xFF, 0x80, 0xC000, {0, 0, 8, 8, true, true, 0, -127}},
        {0xFF, 0x80, 0x03FF, {248, 248, 8, 8, false, false, -1, -128}},
        // Size entry from bits 10-13; a mirrored offset of 127 becomes 128.
        {0x7F,
         0x7F,
         static_cast<std::uint16_t>(0x4000 | (kSize32x48 << 10) | (3 << 5) | 2),
         {16, 24, 32, 48, true, false, 128, 127}},
        {0x05,
         0xFB,
         static_cast<std::uint16_t>(0x8000 | (kSize16x8 << 10)),
         {0, 0, 16, 8, false, true, 5, -4}},
    };
    for (const Case& c : cases) {
        // A header of 0 means one rectangle at angle entry 0, followed by the x byte, the y byte
        // and the word in little-endian order.
        std::vector<std::uint8_t> record = {0x00,
                                            0x00,
                                            c.x,
                                            c.y,
                                            static_cast<std::uint8_t>(c.word),
                                            static_cast<std::uint8_t>(c.word >> 8)};
        TShpRecord shape;
        viewer::DecodeShape(tables, record.data(), shape);
        ASSERT_EQ(shape.Count, 1);
        EXPECT_EQ(shape.Rects[0], c.expected) << std::hex << "word " << c.word;
    }
}

// A 256 x 200 sheet whose pixels are distinct, with black columns every 8 pixels.
Bitmap SheetView() {
    Bitmap sheet(PixelFormat::k32Bit, 256, 200);
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 256; ++x) {
            // x fills the low two bytes and y the third, so no two non-black pixels are equal and
            // a misplaced read shows. Columns 7, 15 and so on are 0.
            sheet.SetPixelValue(x, y,
                                x % 8 == 7 ? 0u
                                           : 0x000101u * static_cast<std::uint32_t>(x) +
                                                 0x010000u * static_cast<std::uint32_t>(y));
        }
    }
    return sheet;
}

Bitmap Filled(int width, int height, std::uint32_t value) {
    Bitmap bitmap(PixelFormat::k32Bit, width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bitmap.SetPixelValue(x, y, value);
        }
    }
    return bitmap;
}

constexpr std::uint32_t kClipBackground = 0x00123456;

TEST(ComposeShape, AtZeroDegreesRectanglesLieAtOriginPlusOffsetFirstOnTop) {
    const Bitmap sheet = SheetView();
    TShpRecord shape;
    shape.Angle = 0;
    shape.Count = 3;
    shape.Rects[0] = {16, 8, 8, 8, false, false, -4, -4};   // on top of the second
    shape.Rects[1] = {40, 0, 16, 16, true, false, -8, -8};  // mirrored
    shape.Rects[2] = {250, 0, 8, 8, false, false, 10, 10};  // past the sheet's right edge
    Bitmap clip = Filled(80, 80, kClipBackground);
    viewer::ComposeShape(sheet, shape, clip, 37, 47);

    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 80; ++x) {
            // The third rectangle would land at 47, 57, but since its source runs past the sheet
            // it is expected to leave the clip untouched. The first rectangle is tested before the
            // second because the first one drawn ends up on top.
            std::uint32_t expected = kClipBackground;
            const int i0 = x - 33, j0 = y - 43;  // first rectangle
            const int i1 = x - 29, j1 = y - 39;  // second, mirrored
            if (i0 >= 0 && i0 < 8 && j0 >= 0 && j0 < 8 && sheet.PixelValue(16 + i0, 8 + j0) != 0) {
                expected = sheet.PixelValue(16 + i0, 8 + j0);
            } else if (i1 >= 0 && i1 < 16 && j1 >= 0 && j1 < 16 &&
                       sheet.PixelValue(40 + 15 - i1, j1) != 0) {
                expected = sheet.PixelValue(40 + 15 - i1, j1);
            }
            ASSERT_EQ(clip.PixelValue(x, y), expected) << x << "," << y;
        }
    }
}

TEST(ComposeShape, TurnsAboutTheOrigin) {
    const Bitmap sheet = SheetView();
    TShpRecord shape;
    shape.Angle = 90;
    shape.Count = 1;
    shape.Rects[0] = {0, 8, 8, 4, false, false, 0, -4};  // the 4 rows above the origin
    Bitmap clip = Filled(80, 80, kClipBackground);
    viewer::ComposeShape(sheet, shape, clip, 37, 47);
    // Turned clockwise: what lay above the origin lies to its right, its left end on top.
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 7; ++i) {
            // Before turning, sheet pixel i, 8 + j falls at offset i, j - 4 from the origin. A
            // clockwise quarter turn takes x, y to -y, x, which gives 4 - j, i.
            EXPECT_EQ(clip.PixelValue(37 + 4 - j, 47 + i), sheet.PixelValue(i, 8 + j))
                << i << "," << j;
        }
    }
    // Column 7 of the sheet is black and so transparent.
    EXPECT_EQ(clip.PixelValue(37 + 4, 47 + 7), kClipBackground);
    // Nothing of the turned rectangle reaches the column left of the origin.
    EXPECT_EQ(clip.PixelValue(36, 47), kClipBackground);
}

TEST(ComposeShape, RefusedTargetsStayAsTheyWere) {
    const Bitmap sheet = SheetView();
    TShpRecord shape;
    shape.Count = 1;
    shape.Rects[0] = {0, 0, 8, 8, false, false, 0, 0};
    // A target 1501 pixels wide is refused, and so is a 4-bit target; in both cases the checked
    // pixel keeps its old value.
    Bitmap wide = Filled(1501, 2, kClipBackground);
    viewer::ComposeShape(sheet, shape, wide, 0, 0);
    EXPECT_EQ(wide.PixelValue(0, 0), kClipBackground);
    Bitmap indexed(PixelFormat::k4Bit, 80, 80);
    indexed.SetPixelValue(0, 0, 5);
    viewer::ComposeShape(sheet, shape, indexed, 0, 0);
    EXPECT_EQ(indexed.PixelValue(0, 0), 5u);
    // Absurd sizes and counts draw nothing and read nothing outside.
    shape.Count = 99;
    // Ninety-nine rectangles is more than a record can hold, and a width of the int32 maximum
    // cannot fit any sheet. Neither may draw or read out of range.
    shape.Rects[0] = {0, 0, std::numeric_limits<std::int32_t>::max(), 8, false, false, 0, 0};
    Bitmap clip = Filled(80, 80, kClipBackground);
    viewer::ComposeShape(sheet, shape, clip, 37, 47);
    EXPECT_EQ(clip.PixelValue(37, 47), kClipBackground);
}

}  // namespace
