/*
 * Checks the conversions between the console's 15-bit colours (red in bits 0-4, green 5-9, blue
 * 10-14) and 8-bit RGB, between 4-bit sheet images and Bitmap scan lines, and between console
 * palettes and a bitmap's colour table, plus the copy made for display. PatternBytes supplies
 * pixel data. ScanLineBytes and ColorTable take snapshots of a bitmap, so each test can compare
 * before and after. The refusal tests check both the error code and that the bitmap, sheet,
 * palette or shown picture is left unchanged.
 */
#include "common/GameBmp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace {

using common::Bitmap;
using common::PixelFormat;
using common::RgbQuad;

// Bytes that differ from row to row and from nibble to nibble, so a misplaced row or an
// unswapped nibble shows.
std::vector<std::uint8_t> PatternBytes(std::size_t count, std::uint32_t seed) {
    // A linear congruential generator whose 32-bit state wraps modulo 2^32; each byte is bits 16
    // to 23 of the new state.
    std::vector<std::uint8_t> bytes(count);
    std::uint32_t state = seed;
    for (auto& byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<std::uint8_t>(state >> 16);
    }
    return bytes;
}

std::uint8_t Swapped(std::uint8_t byte) {
    // The two nibbles trade places: 0x21 becomes 0x12. The byte is promoted to int, and the cast
    // drops what byte << 4 pushes above bit 7.
    return static_cast<std::uint8_t>(byte << 4 | byte >> 4);
}

// Each row's full Stride is taken, padding included, so tests can see whether the padding was
// kept.
std::vector<std::uint8_t> ScanLineBytes(const Bitmap& bitmap) {
    std::vector<std::uint8_t> bytes;
    for (int row = 0; row < bitmap.Height(); ++row) {
        const auto* line = bitmap.ScanLine(row);
        bytes.insert(bytes.end(), line, line + bitmap.Stride());
    }
    return bytes;
}

std::vector<RgbQuad> ColorTable(const Bitmap& bitmap) {
    std::vector<RgbQuad> table(static_cast<std::size_t>(bitmap.ColorTableSize()));
    bitmap.GetColorTable(0, bitmap.ColorTableSize(), table.data());
    return table;
}

// Fills whole rows, padding included, with one value to serve as a marker.
void FillScanLines(Bitmap& bitmap, std::uint8_t value) {
    for (int row = 0; row < bitmap.Height(); ++row) {
        std::fill_n(bitmap.ScanLine(row), bitmap.Stride(), value);
    }
}

TEST(ConsoleColor, ExpandsEachFieldByRepeatingItsTopBits) {
    struct Case {
        std::uint16_t color;
        std::uint8_t red, green, blue;
    };
    // Each 5-bit field f becomes f << 3 | f >> 2: red 16 gives 128 | 4 = 132, 1 gives 8, and 31
    // gives 255. Bit 15 is ignored, so 0x8000 is black.
    const Case cases[] = {
        {0x7FFF, 255, 255, 255}, {0x8000, 0, 0, 0},   {0x0001, 8, 0, 0},
        {0x0010, 132, 0, 0},     {0x001F, 255, 0, 0}, {0x03E0, 0, 255, 0},
        {0x7C00, 0, 0, 255},     {0x8421, 8, 8, 8},   {0x041F, 255, 0, 8},
    };
    for (const auto& c : cases) {
        // The outputs start at 1, a value no case expects, so a component left unwritten would
        // fail.
        std::uint8_t red = 1, green = 1, blue = 1;
        common::ConsoleColorToRgb(c.color, red, green, blue);
        EXPECT_EQ(red, c.red) << std::hex << c.color;
        EXPECT_EQ(green, c.green) << std::hex << c.color;
        EXPECT_EQ(blue, c.blue) << std::hex << c.color;
    }
}

TEST(ConsoleColor, DropsTheLowThreeBitsOfEachComponent) {
    // 255 >> 3 = 31 in red and 8 >> 3 = 1 in blue at bit 10 make 0x041F; 7 >> 3 is 0, so 7, 7, 7
    // is black, and 200 >> 3 = 25.
    EXPECT_EQ(common::RgbToConsoleColor(255, 0, 8), 0x041F);
    EXPECT_EQ(common::RgbToConsoleColor(255, 255, 255), 0x7FFF);
    EXPECT_EQ(common::RgbToConsoleColor(7, 7, 7), 0x0000);
    EXPECT_EQ(common::RgbToConsoleColor(200, 0, 0), 25);
}

TEST(ConsoleColor, EveryColourSurvivesTheWayThroughRgbWithoutBit15) {
    // Expansion puts each field in the top five bits of its byte, so dropping three bits recovers
    // it exactly; only bit 15 is lost, hence the 0x7FFF mask. All 65536 values are tried.
    for (int color = 0; color <= 0xFFFF; ++color) {
        std::uint8_t red, green, blue;
        common::ConsoleColorToRgb(static_cast<std::uint16_t>(color), red, green, blue);
        ASSERT_EQ(common::RgbToConsoleColor(red, green, blue), color & 0x7FFF) << color;
    }
}

TEST(ConsolePalette, IsReadAndWrittenAsLittleEndianWords) {
    // Low byte first: 0x1F, 0x04 is 0x041F. Writing the words back must give the same six bytes.
    const std::uint8_t bytes[] = {0x1F, 0x04, 0xFF, 0x7F, 0x00, 0x80};
    std::uint16_t palette[3] = {};
    common::ReadConsolePalette(bytes, 3, palette);
    EXPECT_EQ(palette[0], 0x041F);
    EXPECT_EQ(palette[1], 0x7FFF);
    EXPECT_EQ(palette[2], 0x8000);

    std::uint8_t written[6] = {};
    common::WriteConsolePalette(palette, 3, written);
    EXPECT_TRUE(std::equal(std::begin(bytes), std::end(bytes), written));
}

TEST(Image4ToBitmap, PutsTheLeftPixelInTheHighNibble) {
    Bitmap bitmap(PixelFormat::k4Bit, 2, 1);
    // The sheet keeps the left pixel in the low nibble and the bitmap keeps it in the high nibble,
    // so 0x21 becomes 0x12 and returns as 0x21.
    const std::uint8_t image[] = {0x21};
    ASSERT_EQ(common::Image4ToBitmap(image, bitmap, 0), 0);
    EXPECT_EQ(bitmap.ScanLine(0)[0], 0x12);
    EXPECT_EQ(bitmap.PixelValue(0, 0), 1u);
    EXPECT_EQ(bitmap.PixelValue(1, 0), 2u);

    std::uint8_t back[1] = {};
    ASSERT_EQ(common::BitmapToImage4(bitmap, back, 0), 0);
    EXPECT_EQ(back[0], 0x21);
}

TEST(Image4ToBitmap, StrideOfOneRowAndStrideZeroGiveTheSameBitmap) {
    const auto image = PatternBytes(16 * 48, 1);
    // 32 pixels at 4 bits are 16 bytes per row, so stride 16 matches the packed layout that stride
    // 0 reads.
    Bitmap packed(PixelFormat::k4Bit, 32, 48);
    Bitmap strided(PixelFormat::k4Bit, 32, 48);
    ASSERT_EQ(common::Image4ToBitmap(image.data(), packed, 0), 0);
    ASSERT_EQ(common::Image4ToBitmap(image.data(), strided, 16), 0);
    EXPECT_EQ(ScanLineBytes(packed), ScanLineBytes(strided));
    for (int row = 0; row < 48; ++row) {
        for (int i = 0; i < 16; ++i) {
            ASSERT_EQ(packed.ScanLine(row)[i], Swapped(image[row * 16 + i])) << row << "," << i;
        }
    }
}

TEST(Image4ToBitmap, TakesHalfTheWidthFromEachSheetRowAndSkipsTheRest) {
    const int height = 5;
    const auto sheet = PatternBytes(128 * height, 2);
    // A 24-pixel row takes the first 12 bytes of each 128-byte sheet row; the other 116 are
    // skipped.
    Bitmap bitmap(PixelFormat::k4Bit, 24, height);
    ASSERT_EQ(common::Image4ToBitmap(sheet.data(), bitmap, 128), 0);
    for (int row = 0; row < height; ++row) {
        for (int i = 0; i < 12; ++i) {
            ASSERT_EQ(bitmap.ScanLine(row)[i], Swapped(sheet[row * 128 + i])) << row << "," << i;
        }
    }
}

TEST(Image4ToBitmap, LeavesTheScanLinePaddingAndTheColourTableAlone) {
    // 26 pixels are 13 bytes in a 16-byte scan line.
    Bitmap bitmap(PixelFormat::k4Bit, 26, 3);
    // 0xEE marks bytes 13 to 15 of each row, which must survive because only the 13 pixel bytes
    // are written.
    FillScanLines(bitmap, 0xEE);
    const RgbQuad blue{200, 0, 0, 0};
    // With one entry set the table is not all zero, so any write to it would show.
    bitmap.SetColorTable(5, 1, &blue);
    const auto tableBefore = ColorTable(bitmap);

    const auto image = PatternBytes(13 * 3, 3);
    ASSERT_EQ(common::Image4ToBitmap(image.data(), bitmap, 0), 0);
    for (int row = 0; row < 3; ++row) {
        for (int i = 13; i < bitmap.Stride(); ++i) {
            EXPECT_EQ(bitmap.ScanLine(row)[i], 0xEE) << row << "," << i;
        }
    }
    EXPECT_EQ(ColorTable(bitmap), tableBefore);
}

TEST(BitmapToImage4, WritesOnlyTheRectangleOfTheSheet) {
    const int height = 7;
    const auto image = PatternBytes(128 * height, 4);
    Bitmap bitmap(PixelFormat::k4Bit, 24, height);
    ASSERT_EQ(common::Image4ToBitmap(image.data(), bitmap, 128), 0);

    // A different pattern in the sheet, so each untouched byte still holds its earlier value,
    // which sets it apart from the bitmap's.
    auto sheet = PatternBytes(128 * height, 5);
    const auto before = sheet;
    ASSERT_EQ(common::BitmapToImage4(bitmap, sheet.data(), 128), 0);
    for (int row = 0; row < height; ++row) {
        for (int i = 0; i < 128; ++i) {
            const auto expected = i < 12 ? image[row * 128 + i] : before[row * 128 + i];
            ASSERT_EQ(sheet[row * 128 + i], expected) << row << "," << i;
        }
    }
}

TEST(Image4Conversions, RefuseWithoutChangingAnything) {
    struct Case {
        const char* what;
        PixelFormat format;
        int width;
        int stride;
        int result;
    };
    // Odd widths and formats other than 4-bit give -1, and a negative stride gives -2; an 8-bit
    // bitmap with stride -1 answers -1, so the format is checked before the stride.
    const Case cases[] = {
        {"odd width", PixelFormat::k4Bit, 31, 0, -1},
        {"8-bit bitmap", PixelFormat::k8Bit, 32, 0, -1},
        {"32-bit bitmap", PixelFormat::k32Bit, 32, 0, -1},
        {"format before stride", PixelFormat::k8Bit, 32, -1, -1},
        {"negative stride", PixelFormat::k4Bit, 32, -16, -2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bitmap bitmap(c.format, c.width, 4);
        FillScanLines(bitmap, 0x5A);
        const auto bitmapBefore = ScanLineBytes(bitmap);
        const auto image = PatternBytes(64 * 4, 6);
        EXPECT_EQ(common::Image4ToBitmap(image.data(), bitmap, c.stride), c.result);
        EXPECT_EQ(ScanLineBytes(bitmap), bitmapBefore);

        // The destination starts as a copy of the image, so a refusal must leave it equal to the
        // image.
        auto destination = image;
        EXPECT_EQ(common::BitmapToImage4(bitmap, destination.data(), c.stride), c.result);
        EXPECT_EQ(destination, image);
    }
}

TEST(Image4Conversions, HeightZeroConvertsNothing) {
    Bitmap bitmap(PixelFormat::k4Bit, 32, 0);
    // With zero rows nothing is read or written, even though this 16-byte buffer is shorter than
    // one 128-byte sheet row.
    std::vector<std::uint8_t> bytes(16, 0x77);
    EXPECT_EQ(common::Image4ToBitmap(bytes.data(), bitmap, 128), 0);
    EXPECT_EQ(common::BitmapToImage4(bitmap, bytes.data(), 128), 0);
    EXPECT_EQ(bytes, std::vector<std::uint8_t>(16, 0x77));
}

TEST(PaletteToBitmap, ExpandsEveryEntryIntoTheColourTable) {
    std::array<std::uint16_t, 16> palette{};
    for (int i = 0; i < 16; ++i) {
        // Bit 15 is set in every entry; the colour table cannot hold it, so the round trip gives
        // back palette & 0x7FFF.
        palette[i] = static_cast<std::uint16_t>(0x8000 | i | (31 - i) << 5 | (i * 2) << 10);
    }
    Bitmap bitmap(PixelFormat::k4Bit, 8, 8);
    ASSERT_EQ(common::PaletteToBitmap(common::kDepth4Bit, palette.data(), bitmap), 0);
    const auto table = ColorTable(bitmap);
    ASSERT_EQ(table.size(), 16u);
    for (int i = 0; i < 16; ++i) {
        RgbQuad expected;
        common::ConsoleColorToRgb(palette[i], expected.red, expected.green, expected.blue);
        EXPECT_EQ(table[i], expected) << i;
    }

    std::array<std::uint16_t, 16> back{};
    ASSERT_EQ(common::BitmapToPalette(common::kDepth4Bit, bitmap, back.data()), 0);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(back[i], palette[i] & 0x7FFF) << i;
    }
}

TEST(PaletteToBitmap, HandlesAll256EntriesAt8Bits) {
    std::vector<std::uint16_t> palette(256);
    for (int i = 0; i < 256; ++i) {
        // i * 127 reaches at most 32385, below 0x8000, so here the mask on the comparison removes
        // nothing.
        palette[i] = static_cast<std::uint16_t>(i * 127);
    }
    Bitmap bitmap(PixelFormat::k8Bit, 4, 4);
    ASSERT_EQ(common::PaletteToBitmap(common::kDepth8Bit, palette.data(), bitmap), 0);
    // The 0xFFFF fill makes any entry left unwritten fail.
    std::vector<std::uint16_t> back(256, 0xFFFF);
    ASSERT_EQ(common::BitmapToPalette(common::kDepth8Bit, bitmap, back.data()), 0);
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(back[i], palette[i] & 0x7FFF) << i;
    }
}

TEST(BitmapToPalette, ReducesEachComponentAndIgnoresTheReservedByte) {
    Bitmap bitmap(PixelFormat::k4Bit, 2, 2);
    // Entries are blue, green, red, reserved: {8, 0, 255} gives blue 1 at bit 10 and red 31, which
    // is 0x041F. Sevens drop to 0, and the reserved bytes 99 and 1 change nothing. Entry 3 was
    // never set and reads as 0.
    const RgbQuad entries[] = {{7, 7, 7, 99}, {8, 8, 8, 1}, {8, 0, 255, 0}};
    bitmap.SetColorTable(0, 3, entries);
    std::array<std::uint16_t, 16> palette{};
    palette.fill(0xFFFF);
    ASSERT_EQ(common::BitmapToPalette(common::kDepth4Bit, bitmap, palette.data()), 0);
    EXPECT_EQ(palette[0], 0x0000);
    EXPECT_EQ(palette[1], 0x0421);
    EXPECT_EQ(palette[2], 0x041F);
    EXPECT_EQ(palette[3], 0x0000);
}

TEST(PaletteConversions, RefuseWrongDepthsAndFormatsWithoutChangingAnything) {
    struct Case {
        const char* what;
        int depth;
        PixelFormat format;
        int result;
    };
    // An unsupported depth answers -1 whatever the bitmap; a valid depth whose bitmap format does
    // not match it answers -2.
    const Case cases[] = {
        {"depth 5", 5, PixelFormat::k4Bit, -1},
        {"depth 0", 0, PixelFormat::k8Bit, -1},
        {"8-bit bitmap at 4 bits", common::kDepth4Bit, PixelFormat::k8Bit, -2},
        {"4-bit bitmap at 8 bits", common::kDepth8Bit, PixelFormat::k4Bit, -2},
        {"1-bit bitmap at 4 bits", common::kDepth4Bit, PixelFormat::k1Bit, -2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bitmap bitmap(c.format, 4, 4);
        const RgbQuad grey{100, 100, 100, 0};
        // One grey entry makes the table non-trivial, so a change by a refused call would show.
        bitmap.SetColorTable(1, 1, &grey);
        const auto tableBefore = ColorTable(bitmap);

        std::vector<std::uint16_t> palette(256, 0x7FFF);
        EXPECT_EQ(common::PaletteToBitmap(c.depth, palette.data(), bitmap), c.result);
        EXPECT_EQ(ColorTable(bitmap), tableBefore);

        std::vector<std::uint16_t> unchanged(256, 0x1234);
        EXPECT_EQ(common::BitmapToPalette(c.depth, bitmap, unchanged.data()), c.result);
        EXPECT_EQ(unchanged, std::vector<std::uint16_t>(256, 0x1234));
    }
}

TEST(ShowBitmapCopy, GivesTheControlItsOwnCopyOfPixelsAndColours) {
    Bitmap bitmap(PixelFormat::k4Bit, 32, 48);
    const auto image = PatternBytes(16 * 48, 7);
    common::Image4ToBitmap(image.data(), bitmap, 0);
    std::array<std::uint16_t, 16> palette{};
    for (int i = 0; i < 16; ++i) {
        palette[i] = static_cast<std::uint16_t>(i * 2047);
    }
    common::PaletteToBitmap(common::kDepth4Bit, palette.data(), bitmap);

    // shown starts as a 3x3 32-bit bitmap; the copy takes the source's format, size, pixels and
    // colours.
    Bitmap shown(PixelFormat::k32Bit, 3, 3);
    ASSERT_EQ(common::ShowBitmapCopy(common::kDepth4Bit, bitmap, shown), 0);
    EXPECT_EQ(shown.Format(), PixelFormat::k4Bit);
    EXPECT_EQ(shown.Width(), 32);
    EXPECT_EQ(shown.Height(), 48);
    EXPECT_EQ(ScanLineBytes(shown), ScanLineBytes(bitmap));
    EXPECT_EQ(ColorTable(shown), ColorTable(bitmap));

    // Drawing another entry into the working bitmap must not reach the screen.
    const auto shownBefore = ScanLineBytes(shown);
    // The working bitmap is changed after the copy; the shown copy must keep its own pixels and
    // table.
    FillScanLines(bitmap, 0);
    const RgbQuad white{255, 255, 255, 0};
    bitmap.SetColorTable(0, 1, &white);
    EXPECT_EQ(ScanLineBytes(shown), shownBefore);
    EXPECT_NE(ColorTable(shown)[0], white);
}

TEST(ShowBitmapCopy, CopiesAn8BitBitmapWithAll256Entries) {
    Bitmap bitmap(PixelFormat::k8Bit, 5, 3, common::RowOrder::kTopDown);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            // x * 50 + y reaches at most 203, so each value fits in one 8-bit pixel, and the
            // values differ across the picture.
            bitmap.SetPixelValue(x, y, static_cast<std::uint32_t>(x * 50 + y));
        }
    }
    const RgbQuad last{1, 2, 3, 0};
    // Entry 255 is set to check that the copy takes all 256 entries, not only the first 16.
    bitmap.SetColorTable(255, 1, &last);

    Bitmap shown;
    ASSERT_EQ(common::ShowBitmapCopy(common::kDepth8Bit, bitmap, shown), 0);
    EXPECT_EQ(shown.Format(), PixelFormat::k8Bit);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            EXPECT_EQ(shown.PixelValue(x, y), bitmap.PixelValue(x, y));
        }
    }
    EXPECT_EQ(ColorTable(shown), ColorTable(bitmap));
}

TEST(ShowBitmapCopy, RefusesAndKeepsTheShownPicture) {
    struct Case {
        const char* what;
        int depth;
        PixelFormat format;
        int width;
        int result;
    };
    // An unsupported depth gives -1; an odd width or a format that does not match the depth gives
    // -2.
    const Case cases[] = {
        {"depth 16", 16, PixelFormat::k4Bit, 32, -1},
        {"odd width at 4 bits", common::kDepth4Bit, PixelFormat::k4Bit, 31, -2},
        {"8-bit bitmap at 4 bits", common::kDepth4Bit, PixelFormat::k8Bit, 32, -2},
        {"4-bit bitmap at 8 bits", common::kDepth8Bit, PixelFormat::k4Bit, 32, -2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bitmap bitmap(c.format, c.width, 4);
        Bitmap shown(PixelFormat::k4Bit, 2, 2);
        // A pixel set beforehand; a refusal must leave both the size and this pixel as they were.
        shown.SetPixelValue(1, 1, 9);
        EXPECT_EQ(common::ShowBitmapCopy(c.depth, bitmap, shown), c.result);
        EXPECT_EQ(shown.Width(), 2);
        EXPECT_EQ(shown.PixelValue(1, 1), 9u);
    }
}

}  // namespace
