/*
 * Checks common::Bitmap and common::CopyRectByColor: the stride and colour table a format gets,
 * refused sizes that leave the bitmap as it was, row order, pixel packing, clipping at the edges,
 * colour-table range limits, FillBlack, DrawFrame and colour-matching copies. Rgb, Packed and
 * SetTable build and compare colours. ExpectedValue is an independent brute-force colour match,
 * and Picture turns pixels into text rows. The randomised copy test compares every destination
 * pixel against these helpers.
 */
#include "common/Bitmap.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <vector>

#include "common/GeneralError.h"

namespace {

using common::Bitmap;
using common::PixelFormat;
using common::RgbQuad;
using common::RowOrder;

// RgbQuad's initialiser order is blue, green, red, then a fourth byte; Rgb takes red first and
// sets the fourth byte to 0.
RgbQuad Rgb(int red, int green, int blue) {
    return RgbQuad{static_cast<std::uint8_t>(blue), static_cast<std::uint8_t>(green),
                   static_cast<std::uint8_t>(red), 0};
}

// Packs a colour as 0xRRGGBB and drops the fourth byte, the layout PixelColor returns. For
// example, Rgb(10, 20, 30) gives 0x0A141E.
std::uint32_t Packed(const RgbQuad& q) {
    return (q.red << 16) | (q.green << 8) | q.blue;
}

// An ASSERT in a void helper aborts only this helper, not the calling test; the count check
// catches a table that was not fully written.
void SetTable(Bitmap& bitmap, const std::vector<RgbQuad>& table) {
    ASSERT_EQ(bitmap.SetColorTable(0, static_cast<int>(table.size()), table.data()),
              static_cast<int>(table.size()));
}

// The brute-force answer the colour-matching copy must give for one colour.
std::uint32_t ExpectedValue(const Bitmap& dst, std::uint32_t rgb) {
    // A target without a table stores the colour itself. Otherwise the first exact match wins,
    // then the smallest squared distance.
    if (dst.ColorTableSize() == 0) {
        return rgb;
    }
    std::vector<RgbQuad> table(static_cast<std::size_t>(dst.ColorTableSize()));
    dst.GetColorTable(0, dst.ColorTableSize(), table.data());
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (Packed(table[i]) == rgb) {
            return static_cast<std::uint32_t>(i);
        }
    }
    std::uint32_t best = 0;
    // The table is non-empty here, so the first entry always replaces LONG_MAX. The strict < keeps
    // the lowest index among equally near entries.
    long bestDistance = LONG_MAX;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const long dr = table[i].red - static_cast<long>((rgb >> 16) & 0xFF);
        const long dg = table[i].green - static_cast<long>((rgb >> 8) & 0xFF);
        const long db = table[i].blue - static_cast<long>(rgb & 0xFF);
        // The largest possible distance is 3 * 255 * 255 = 195075, well inside long.
        const long distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<std::uint32_t>(i);
        }
    }
    return best;
}

// Stride is the row length in bytes, rounded up to a multiple of 4. A 1-bit row of 33 pixels needs
// 5 bytes and gets 8; a 24-bit row of 7 needs 21 and gets 24; an 8-bit row of 5 gets 8.
TEST(BitmapTest, ResetGivesStrideTableAndZeroPixels) {
    struct Case {
        PixelFormat format;
        int width;
        int stride;
        int tableSize;
    };
    const Case cases[] = {
        {PixelFormat::k1Bit, 1, 4, 2},   {PixelFormat::k1Bit, 33, 8, 2},
        {PixelFormat::k4Bit, 8, 4, 16},  {PixelFormat::k4Bit, 9, 8, 16},
        {PixelFormat::k8Bit, 5, 8, 256}, {PixelFormat::k24Bit, 7, 24, 0},
        {PixelFormat::k32Bit, 3, 12, 0}, {PixelFormat::k4Bit, 256, 128, 16},
    };
    for (const Case& c : cases) {
        // Format and width folded into one number, so a failing case can be identified in the
        // output.
        SCOPED_TRACE(static_cast<int>(c.format) * 1000 + c.width);
        Bitmap bitmap(c.format, c.width, 3);
        EXPECT_EQ(bitmap.Stride(), c.stride);
        EXPECT_EQ(bitmap.ColorTableSize(), c.tableSize);
        for (int i = 0; i < c.stride * 3; ++i) {
            ASSERT_EQ(bitmap.Bits()[i], 0);
        }
        // The buffer is prefilled with a non-zero colour, so the test passes only if GetColorTable
        // overwrites every entry with zeros.
        std::vector<RgbQuad> table(static_cast<std::size_t>(c.tableSize), Rgb(1, 2, 3));
        EXPECT_EQ(bitmap.GetColorTable(0, c.tableSize, table.data()), c.tableSize);
        for (const RgbQuad& entry : table) {
            ASSERT_EQ(entry, RgbQuad{});
        }
    }
}

// A known pixel is set first. Each refused Reset must throw GeneralError and keep the width,
// format and pixels as they were.
TEST(BitmapTest, ResetRefusesSizesBeyondTheCapsAndKeepsTheBitmap) {
    Bitmap bitmap(PixelFormat::k8Bit, 4, 2);
    bitmap.SetPixelValue(1, 1, 77);
    EXPECT_THROW(bitmap.Reset(PixelFormat::k8Bit, Bitmap::kMaxDimension + 1, 1),
                 common::GeneralError);
    EXPECT_THROW(bitmap.Reset(PixelFormat::k8Bit, 1, -1), common::GeneralError);
    // 32768 x 32768 x 4 bytes is 4 GiB: refused before any allocation.
    EXPECT_THROW(bitmap.Reset(PixelFormat::k32Bit, Bitmap::kMaxDimension, Bitmap::kMaxDimension),
                 common::GeneralError);
    // A format value outside those the tests use must also be refused.
    EXPECT_THROW(bitmap.Reset(static_cast<PixelFormat>(16), 4, 4), common::GeneralError);
    EXPECT_EQ(bitmap.Width(), 4);
    EXPECT_EQ(bitmap.Format(), PixelFormat::k8Bit);
    EXPECT_EQ(bitmap.PixelValue(1, 1), 77u);

    // A zero size is accepted: stride becomes 0, but a 4-bit bitmap still has its 16-entry table.
    bitmap.Reset(PixelFormat::k4Bit, 0, 0);
    EXPECT_EQ(bitmap.Width(), 0);
    EXPECT_EQ(bitmap.Stride(), 0);
    EXPECT_EQ(bitmap.ColorTableSize(), 16);
}

TEST(BitmapTest, RowZeroIsTheTopRowInEitherOrder) {
    // The default order is bottom-up, so row 0 sits last in memory. With stride 4 and height 4,
    // pixel (2, 0) is byte 3 * 4 + 2 = 14.
    Bitmap bottomUp(PixelFormat::k8Bit, 3, 4);
    EXPECT_EQ(bottomUp.ScanLine(0), bottomUp.Bits() + 3 * bottomUp.Stride());
    EXPECT_EQ(bottomUp.ScanLine(3), bottomUp.Bits());
    bottomUp.SetPixelValue(2, 0, 9);
    EXPECT_EQ(bottomUp.Bits()[3 * 4 + 2], 9);

    // In top-down order, row 0 is at the start of the buffer.
    Bitmap topDown(PixelFormat::k8Bit, 3, 4, RowOrder::kTopDown);
    EXPECT_EQ(topDown.Order(), RowOrder::kTopDown);
    EXPECT_EQ(topDown.ScanLine(0), topDown.Bits());
    EXPECT_EQ(topDown.ScanLine(3), topDown.Bits() + 3 * topDown.Stride());
    topDown.SetPixelValue(2, 0, 9);
    EXPECT_EQ(topDown.Bits()[2], 9);
}

TEST(BitmapTest, PixelsArePackedAsInABmpFile) {
    Bitmap mono(PixelFormat::k1Bit, 12, 1);
    mono.SetPixelValue(0, 0, 1);
    // Pixel 9 is in byte 1, at bit 7 - (9 - 8) = 6, hence 0x40.
    mono.SetPixelValue(9, 0, 1);
    EXPECT_EQ(mono.ScanLine(0)[0], 0x80);  // leftmost pixel in the top bit
    EXPECT_EQ(mono.ScanLine(0)[1], 0x40);
    mono.SetPixelValue(0, 0, 0);
    EXPECT_EQ(mono.ScanLine(0)[0], 0x00);
    EXPECT_EQ(mono.PixelValue(9, 0), 1u);

    Bitmap four(PixelFormat::k4Bit, 3, 1);
    four.SetPixelValue(0, 0, 0xA);
    four.SetPixelValue(1, 0, 0x5);
    four.SetPixelValue(2, 0, 0x1F);        // only the low four bits are kept
    EXPECT_EQ(four.ScanLine(0)[0], 0xA5);  // left pixel in the high nibble
    EXPECT_EQ(four.ScanLine(0)[1], 0xF0);
    EXPECT_EQ(four.PixelValue(0, 0), 0xAu);
    EXPECT_EQ(four.PixelValue(1, 0), 0x5u);

    // Pixel 1 of a 24-bit row starts at byte 3 and is stored blue, green, red.
    Bitmap rgb(PixelFormat::k24Bit, 2, 1);
    rgb.SetPixelValue(1, 0, 0x112233);
    EXPECT_EQ(rgb.ScanLine(0)[3], 0x33);  // blue first
    EXPECT_EQ(rgb.ScanLine(0)[4], 0x22);
    EXPECT_EQ(rgb.ScanLine(0)[5], 0x11);
    EXPECT_EQ(rgb.PixelColor(1, 0), 0x112233u);

    Bitmap wide(PixelFormat::k32Bit, 2, 1);
    // The whole 32-bit value is stored little-endian; PixelColor then drops the top byte.
    wide.SetPixelValue(1, 0, 0xAABBCCDD);
    EXPECT_EQ(wide.ScanLine(0)[4], 0xDD);
    EXPECT_EQ(wide.ScanLine(0)[7], 0xAA);
    EXPECT_EQ(wide.PixelValue(1, 0), 0xAABBCCDDu);
    EXPECT_EQ(wide.PixelColor(1, 0), 0xBBCCDDu);
}

TEST(BitmapTest, PixelsOutsideTheBitmapReadZeroAndAreNotWritten) {
    Bitmap bitmap(PixelFormat::k8Bit, 2, 2);
    // Every byte is set to 5 so that any stray write would show in the comparison.
    for (int i = 0; i < bitmap.Stride() * 2; ++i) {
        bitmap.Bits()[i] = 5;
    }
    const std::vector<std::uint8_t> before(bitmap.Bits(), bitmap.Bits() + bitmap.Stride() * 2);
    // INT_MAX and INT_MIN check that out-of-range coordinates are refused without their offset
    // arithmetic wrapping into the buffer.
    for (const auto& [x, y] : {std::pair{-1, 0}, {0, -1}, {2, 0}, {0, 2}, {INT_MAX, INT_MIN}}) {
        EXPECT_EQ(bitmap.PixelValue(x, y), 0u);
        bitmap.SetPixelValue(x, y, 9);
    }
    EXPECT_EQ(std::vector<std::uint8_t>(bitmap.Bits(), bitmap.Bits() + bitmap.Stride() * 2),
              before);
}

TEST(BitmapTest, ColorTableCallsStopAtTheTablesEnd) {
    Bitmap bitmap(PixelFormat::k4Bit, 2, 2);
    const std::vector<RgbQuad> five(5, Rgb(10, 20, 30));
    // The 4-bit table has 16 entries, so starting at 14 only entries 14 and 15 are written. A
    // start at 16 or below 0, or a count of 0, writes nothing.
    EXPECT_EQ(bitmap.SetColorTable(14, 5, five.data()), 2);
    EXPECT_EQ(bitmap.SetColorTable(16, 1, five.data()), 0);
    EXPECT_EQ(bitmap.SetColorTable(-1, 5, five.data()), 0);
    EXPECT_EQ(bitmap.SetColorTable(0, 0, five.data()), 0);

    std::vector<RgbQuad> read(5);
    // Reading from 13 returns 3 entries: 13, still zero, then the two just written.
    EXPECT_EQ(bitmap.GetColorTable(13, 5, read.data()), 3);
    EXPECT_EQ(read[0], RgbQuad{});
    EXPECT_EQ(read[1], Rgb(10, 20, 30));
    EXPECT_EQ(read[2], Rgb(10, 20, 30));
    EXPECT_EQ(bitmap.GetColorTable(16, 1, read.data()), 0);

    // True-colour bitmaps have no table, so both calls report 0 entries.
    Bitmap trueColour(PixelFormat::k32Bit, 1, 1);
    EXPECT_EQ(trueColour.SetColorTable(0, 1, five.data()), 0);
    EXPECT_EQ(trueColour.GetColorTable(0, 1, read.data()), 0);

    bitmap.SetPixelValue(1, 1, 15);
    // An indexed pixel's colour comes from the table: entry 15 is Rgb(10, 20, 30), that is
    // 0x0A141E.
    EXPECT_EQ(bitmap.PixelColor(1, 1), 0x0A141Eu);
}

TEST(BitmapTest, FillBlackUsesTheEntryNearestBlack) {
    Bitmap four(PixelFormat::k4Bit, 3, 2);
    std::vector<RgbQuad> table(16, Rgb(200, 200, 200));
    // Entries 2 and 5 are both at squared distance 100 from black.
    table[2] = Rgb(0, 0, 10);
    table[5] = Rgb(10, 0, 0);  // as near as entry 2: the lower index wins
    SetTable(four, table);
    four.FillBlack();
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(four.PixelValue(x, y), 2u);
        }
    }
    // An exact black at index 9 has distance 0, so it beats the lower indices 2 and 5.
    table[9] = Rgb(0, 0, 0);
    SetTable(four, table);
    four.FillBlack();
    EXPECT_EQ(four.PixelValue(2, 1), 9u);

    Bitmap mono(PixelFormat::k1Bit, 9, 1);
    const RgbQuad whiteThenBlack[] = {Rgb(255, 255, 255), Rgb(0, 0, 0)};
    // With white at 0 and black at 1, every pixel becomes 1. The 9-pixel row spans two bytes, so
    // both ends are checked.
    mono.SetColorTable(0, 2, whiteThenBlack);
    mono.FillBlack();
    EXPECT_EQ(mono.PixelValue(0, 0), 1u);
    EXPECT_EQ(mono.PixelValue(8, 0), 1u);

    Bitmap wide(PixelFormat::k32Bit, 2, 2);
    wide.SetPixelValue(1, 1, 0xFFFFFFFF);
    // True-colour black is the value 0.
    wide.FillBlack();
    EXPECT_EQ(wide.PixelValue(1, 1), 0u);
}

// The frame's pixels drawn as '#', the rest as '.', top row first.
std::vector<std::string> Picture(const Bitmap& bitmap) {
    // Any non-zero pixel value shows as '#'. Rows run from y = 0, which is the top in either row
    // order.
    std::vector<std::string> rows;
    for (int y = 0; y < bitmap.Height(); ++y) {
        std::string row;
        for (int x = 0; x < bitmap.Width(); ++x) {
            row += bitmap.PixelValue(x, y) ? '#' : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

// On a 6x5 bitmap, a one-pixel outline lies inside the given rectangle and is clipped to the
// bitmap. From (-2, -2) at 5x5, only the right edge at x = 2 and the bottom edge at y = 2 are
// visible. A width of 0 draws nothing. Extents near INT_MAX must not overflow back into view.
TEST(BitmapTest, DrawFrameDrawsTheInsideEdgeCutAtTheBitmap) {
    struct Case {
        int left, top, width, height;
        std::vector<std::string> picture;
    };
    const Case cases[] = {
        {1, 1, 4, 3, {"......", ".####.", ".#..#.", ".####.", "......"}},
        {-2, -2, 5, 5, {"..#...", "..#...", "###...", "......", "......"}},
        {4, 3, 10, 10, {"......", "......", "......", "....##", "....#."}},
        {2, 2, 1, 1, {"......", "......", "..#...", "......", "......"}},
        {0, 0, 6, 5, {"######", "#....#", "#....#", "#....#", "######"}},
        {0, 0, 0, 5, {"......", "......", "......", "......", "......"}},
        {INT_MAX - 1, 0, 10, 10, {"......", "......", "......", "......", "......"}},
        {-10, -10, INT_MAX, 3, {"......", "......", "......", "......", "......"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.left << "," << c.top << " " << c.width << "x" << c.height);
        Bitmap bitmap(PixelFormat::k8Bit, 6, 5);
        bitmap.DrawFrame(c.left, c.top, c.width, c.height, 7);
        EXPECT_EQ(Picture(bitmap), c.picture);
    }

    // A 32-bit frame stores the full value, and the inside stays untouched.
    Bitmap wide(PixelFormat::k32Bit, 3, 3, RowOrder::kTopDown);
    wide.DrawFrame(0, 0, 3, 3, 0x00123456);
    EXPECT_EQ(wide.PixelValue(2, 2), 0x00123456u);
    EXPECT_EQ(wide.PixelValue(1, 1), 0u);
}

TEST(BitmapTest, CopyByColorTakesTheExactEntryFirst) {
    // The target's table is the source's in reverse with an almost-equal colour in front.
    Bitmap src(PixelFormat::k4Bit, 4, 1);
    Bitmap dst(PixelFormat::k4Bit, 4, 1);
    std::vector<RgbQuad> srcTable(16), dstTable(16);
    for (int i = 0; i < 16; ++i) {
        srcTable[static_cast<std::size_t>(i)] = Rgb(i * 16, 0, 100);
        dstTable[static_cast<std::size_t>(15 - i)] = Rgb(i * 16, 0, 100);
    }
    // Destination entry 0 is (17, 0, 100), one step from source entry 1. The exact copy of that
    // colour sits at 14, and the exact match must win.
    dstTable[0] = Rgb(1 * 16 + 1, 0, 100);  // one step from source entry 1, which is at 14
    SetTable(src, srcTable);
    SetTable(dst, dstTable);
    for (int x = 0; x < 4; ++x) {
        src.SetPixelValue(x, 0, static_cast<std::uint32_t>(x));
    }
    common::CopyRectByColor(src, 0, 0, 4, 1, dst, 0, 0);
    // Source pixel x uses source entry x, whose exact colour is destination entry 15 - x.
    EXPECT_EQ(dst.PixelValue(0, 0), 15u);
    EXPECT_EQ(dst.PixelValue(1, 0), 14u);
    EXPECT_EQ(dst.PixelValue(2, 0), 13u);
    EXPECT_EQ(dst.PixelValue(3, 0), 12u);
}

TEST(BitmapTest, CopyByColorFallsBackToTheNearestAndTheLowestIndexOnTies) {
    Bitmap src(PixelFormat::k8Bit, 3, 1);
    const RgbQuad srcTable[] = {Rgb(100, 100, 100), Rgb(7, 7, 7), Rgb(250, 0, 0)};
    src.SetColorTable(0, 3, srcTable);
    for (int x = 0; x < 3; ++x) {
        src.SetPixelValue(x, 0, static_cast<std::uint32_t>(x));
    }
    Bitmap dst(PixelFormat::k4Bit, 3, 1);
    std::vector<RgbQuad> dstTable(16, Rgb(255, 255, 255));
    // Both are at squared distance 100 from (100, 100, 100); the remaining entries are white,
    // which is much farther.
    dstTable[3] = Rgb(110, 100, 100);  // distance 100 from grey 100
    dstTable[6] = Rgb(100, 90, 100);   // also 100: index 3 wins
    // Black is 3 * 49 = 147 from (7, 7, 7), and (8, 8, 8) is only 3 away, so index 4 wins. (250,
    // 0, 0) matches entry 11 at distance 25.
    dstTable[8] = Rgb(0, 0, 0);        // nearest to 7, 7, 7
    dstTable[4] = Rgb(8, 8, 8);        // nearer still
    dstTable[11] = Rgb(255, 0, 0);
    SetTable(dst, dstTable);
    common::CopyRectByColor(src, 0, 0, 3, 1, dst, 0, 0);
    EXPECT_EQ(dst.PixelValue(0, 0), 3u);
    EXPECT_EQ(dst.PixelValue(1, 0), 4u);
    EXPECT_EQ(dst.PixelValue(2, 0), 11u);

    // Two entries of one colour: the lower index takes every pixel of that colour.
    dstTable[4] = Rgb(7, 7, 7);
    // Entries 1 and 4 are both exact for (7, 7, 7), and the lower index, 1, is chosen.
    dstTable[1] = Rgb(7, 7, 7);
    SetTable(dst, dstTable);
    common::CopyRectByColor(src, 0, 0, 3, 1, dst, 0, 0);
    EXPECT_EQ(dst.PixelValue(1, 0), 1u);
}

TEST(BitmapTest, CopyByColorStoresTheColourInTrueColourTargets) {
    Bitmap src(PixelFormat::k4Bit, 2, 1);
    const RgbQuad table[] = {Rgb(1, 2, 3), Rgb(200, 100, 50)};
    src.SetColorTable(0, 2, table);
    src.SetPixelValue(1, 0, 1);
    Bitmap wide(PixelFormat::k32Bit, 2, 1);
    // Pixel 0 keeps value 0, so it gets entry 0's colour 0x010203. (200, 100, 50) packs to
    // 0xC86432.
    common::CopyRectByColor(src, 0, 0, 2, 1, wide, 0, 0);
    EXPECT_EQ(wide.PixelValue(0, 0), 0x010203u);
    EXPECT_EQ(wide.PixelValue(1, 0), 0xC86432u);
    Bitmap rgb(PixelFormat::k24Bit, 2, 1, RowOrder::kTopDown);
    common::CopyRectByColor(wide, 0, 0, 2, 1, rgb, 0, 0);
    EXPECT_EQ(rgb.PixelValue(1, 0), 0xC86432u);
}

// Every clipped copy, in every pair of formats and at both nibble alignments, agrees with a
// pixel-by-pixel copy through the brute-force colour match, and leaves the rest alone.
TEST(BitmapTest, CopyByColorMatchesAPixelByPixelCopyWhereverItIsClipped) {
    // A fixed seed makes any failing case reproducible.
    std::mt19937 random(42);
    const PixelFormat formats[] = {PixelFormat::k1Bit, PixelFormat::k4Bit, PixelFormat::k8Bit,
                                   PixelFormat::k24Bit, PixelFormat::k32Bit};
    const auto fill = [&](Bitmap& bitmap) {
        std::vector<RgbQuad> table(static_cast<std::size_t>(bitmap.ColorTableSize()));
        for (RgbQuad& entry : table) {
            // Few distinct levels, so that exact matches, near ones and ties all occur.
            entry = Rgb(static_cast<int>(random() % 4) * 60, static_cast<int>(random() % 4) * 60,
                        static_cast<int>(random() % 4) * 60);
        }
        if (!table.empty()) {
            SetTable(bitmap, table);
        }
        for (int y = 0; y < bitmap.Height(); ++y) {
            for (int x = 0; x < bitmap.Width(); ++x) {
                // True-colour pixels use the same levels in red (0x3C0000 is 60 in red) and blue,
                // with green 0, so that exact and near matches also occur against tables.
                const std::uint32_t value = bitmap.ColorTableSize()
                                                ? random() % bitmap.ColorTableSize()
                                                : (random() % 4) * 0x3C0000 + (random() % 4) * 0x3C;
                bitmap.SetPixelValue(x, y, value);
            }
        }
    };
    for (const PixelFormat srcFormat : formats) {
        for (const PixelFormat dstFormat : formats) {
            for (int trial = 0; trial < 12; ++trial) {
                Bitmap src(srcFormat, 13, 9);
                // The destination's row order alternates with the trial number.
                Bitmap dst(dstFormat, 11, 10, trial % 2 ? RowOrder::kTopDown : RowOrder::kBottomUp);
                fill(src);
                fill(dst);
                // A copy of the destination before the operation, used as the expected value for
                // pixels outside the copied area.
                const Bitmap before = dst;
                // Offsets from -5 to 14 and from -3 to 10, with sizes from 0 to 15 by 0 to 11,
                // give rectangles that are empty, start off the bitmap or run past its edges.
                const int sx = static_cast<int>(random() % 20) - 5;
                const int sy = static_cast<int>(random() % 14) - 3;
                const int dx = static_cast<int>(random() % 20) - 5;
                const int dy = static_cast<int>(random() % 14) - 3;
                const int w = static_cast<int>(random() % 16);
                const int h = static_cast<int>(random() % 12);
                SCOPED_TRACE(::testing::Message()
                             << static_cast<int>(srcFormat) << "->" << static_cast<int>(dstFormat)
                             << " src " << sx << "," << sy << " dst " << dx << "," << dy << " " << w
                             << "x" << h);
                common::CopyRectByColor(src, sx, sy, w, h, dst, dx, dy);
                for (int y = 0; y < dst.Height(); ++y) {
                    for (int x = 0; x < dst.Width(); ++x) {
                        const int fromX = x - dx + sx;
                        const int fromY = y - dy + sy;
                        // A pixel counts as copied only if it lies in the destination rectangle
                        // and its source pixel lies inside src; the destination bounds come from
                        // the loop itself.
                        const bool copied = x >= dx && x < dx + w && y >= dy && y < dy + h &&
                                            fromX >= 0 && fromX < src.Width() && fromY >= 0 &&
                                            fromY < src.Height();
                        const std::uint32_t want =
                            copied ? ExpectedValue(dst, src.PixelColor(fromX, fromY))
                                   : before.PixelValue(x, y);
                        ASSERT_EQ(dst.PixelValue(x, y), want) << "at " << x << "," << y;
                    }
                }
            }
        }
    }
}

TEST(BitmapTest, CopyByColorOntoItselfReadsTheSourceAsItWas) {
    // Pixel values x + 2 * y are at most 15, and the table colours (10i, i, 0) are all distinct,
    // so each colour matches back to its own index.
    Bitmap bitmap(PixelFormat::k4Bit, 6, 6);
    std::vector<RgbQuad> table(16);
    for (int i = 0; i < 16; ++i) {
        table[static_cast<std::size_t>(i)] = Rgb(i * 10, i, 0);
    }
    SetTable(bitmap, table);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            bitmap.SetPixelValue(x, y, static_cast<std::uint32_t>(x + y * 2));
        }
    }
    const Bitmap before = bitmap;
    // The copy overlaps itself, shifted one pixel right and down. The result must equal the old
    // picture shifted, so no pixel may be read after it has been overwritten.
    common::CopyRectByColor(bitmap, 0, 0, 5, 5, bitmap, 1, 1);
    for (int y = 1; y < 6; ++y) {
        for (int x = 1; x < 6; ++x) {
            EXPECT_EQ(bitmap.PixelValue(x, y), before.PixelValue(x - 1, y - 1));
        }
    }
}

}  // namespace
