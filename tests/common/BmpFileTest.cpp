/*
 * Checks BMP reading and writing. Fixture files from other writers, covering several header sizes,
 * RLE, bit fields, 16-bit, top-down rows and a short palette, are loaded by content and compared
 * pixel by pixel with formula functions that rebuild each picture. Further tests check that tables
 * and row order follow the file, inspect the exact bytes EncodeBmp writes, and send random bitmaps
 * of every format through EncodeBmp and DecodeBmp.
 */
#include "common/BmpFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "common/ImageFile.h"
#include "tests/support/TempDir.h"

namespace {

using common::Bitmap;
using common::PixelFormat;
using common::RgbQuad;
using common::RowOrder;

// A fixture read as the programs read pictures: by content.
common::ImageResult LoadFixture(const char* name, Bitmap& bitmap) {
    // The decoded bitmap is moved out only on success, so on failure the caller's bitmap is left
    // as it was.
    common::Picture picture;
    const common::ImageResult result =
        common::LoadImageFile(testing_support::DataFile(name), picture);
    if (result.ok()) {
        bitmap = std::move(picture.bitmap);
    }
    return result;
}

// The pictures tests/data/make_bmp_fixtures.py draws; y = 0 is the top row.
std::uint32_t Index4(int x, int y) {
    // Cycles through all 16 indices, shifting by 3 per row.
    return static_cast<std::uint32_t>((x + 3 * y) % 16);
}
std::uint32_t Colour4(std::uint32_t i) {
    // Index i maps to red 16i, green 255 - 16i and blue 37i mod 256. For i = 4 that is 64, 191,
    // 148, which is the entry checked later in blue, green, red order.
    return (16 * i) << 16 | (255 - 16 * i) << 8 | (37 * i) % 256;
}
std::uint32_t Index8(int x, int y) {
    // Only indices 0 to 19 occur, so higher table entries stay unused.
    return static_cast<std::uint32_t>((7 * x + 13 * y) % 20);
}
std::uint32_t Colour8(std::uint32_t i) {
    return (12 * i) << 16 | (5 * i) << 8 | (255 - 12 * i);
}
std::uint32_t Index1(int x, int y) {
    return (x * x + y) % 3 == 0 ? 1 : 0;
}
std::uint32_t Scaled(std::uint32_t value, int bits) {
    // Widens a value of `bits` bits to 0..255 with rounding. At 5 bits, 31 gives (7905 + 15) / 31
    // = 255 and 1 gives 270 / 31 = 8.
    const std::uint32_t top = (1u << bits) - 1;
    return (value * 255 + top / 2) / top;
}
std::uint32_t TrueColour(int x, int y) {
    // Red 30x, green 40y and blue 10(x + y) stay below 256 for the 7x5 fixtures: at most 180, 160
    // and 100.
    return static_cast<std::uint32_t>(30 * x) << 16 | static_cast<std::uint32_t>(40 * y) << 8 |
           static_cast<std::uint32_t>(10 * (x + y));
}
// The true-colour picture cut to `bits` per channel by dropping the low bits (as the fixture
// script does) or, as ImageMagick does, by scaling down and rounding down; then widened again.
std::uint32_t Reduced(int x, int y, int redBits, int greenBits, int blueBits,
                      bool scaleDown = false) {
    const auto channel = [&](std::uint32_t c, int bits) {
        const std::uint32_t top = (1u << bits) - 1;
        // Example: red 150 at 5 bits is 150 >> 3 = 18, or 150 * 31 / 255 = 18 by scaling; widened,
        // it is (4590 + 15) / 31 = 148.
        return Scaled(scaleDown ? c * top / 255 : c >> (8 - bits), bits);
    };
    const std::uint32_t c = TrueColour(x, y);
    return channel(c >> 16, redBits) << 16 | channel((c >> 8) & 0xFF, greenBits) << 8 |
           channel(c & 0xFF, blueBits);
}

// Expected indices of the RLE4 fixture, top row first.
constexpr int kRle4Expected[5][7] = {
    {8, 9, 10, 5, 5, 5, 5},  {0, 0, 0, 0, 0, 14, 15}, {12, 12, 0, 0, 0, 0, 0},
    {3, 4, 5, 6, 7, 10, 11}, {1, 2, 1, 2, 1, 2, 1},
};

// colour is the expected PixelColor at (x, y); index, when set, is the expected PixelValue.
struct Fixture {
    const char* name;
    PixelFormat format;
    int width;
    int height;
    std::function<std::uint32_t(int, int)> colour;
    // An empty std::function tests false, which skips the index check.
    std::function<std::uint32_t(int, int)> index = {};  // empty: the writer may reorder the table
};

const Fixture kFixtures[] = {
    {"im_4bit.bmp", PixelFormat::k4Bit, 7, 5, [](int x, int y) { return Colour4(Index4(x, y)); }},
    {"im_v5_4bit.bmp", PixelFormat::k4Bit, 7, 5,
     [](int x, int y) { return Colour4(Index4(x, y)); }},
    {"im_core_header_4bit.bmp", PixelFormat::k4Bit, 7, 5,
     [](int x, int y) { return Colour4(Index4(x, y)); }},
    {"im_8bit_rle8.bmp", PixelFormat::k8Bit, 7, 5,
     [](int x, int y) { return Colour4(Index4(x, y)); }},
    {"os2v2_4bit.bmp", PixelFormat::k4Bit, 7, 5, [](int x, int y) { return Colour4(Index4(x, y)); },
     Index4},
    {"topdown_4bit.bmp", PixelFormat::k4Bit, 7, 5,
     [](int x, int y) { return Colour4(Index4(x, y)); }, Index4},
    {"short_palette_4bit.bmp", PixelFormat::k4Bit, 7, 5,
     [](int x, int y) { return Index4(x, y) < 5 ? Colour4(Index4(x, y)) : 0u; }, Index4},
    {"rle4_4bit.bmp", PixelFormat::k4Bit, 7, 5,
     [](int x, int y) { return Colour4(static_cast<std::uint32_t>(kRle4Expected[y][x])); },
     [](int x, int y) { return static_cast<std::uint32_t>(kRle4Expected[y][x]); }},
    {"pil_8bit.bmp", PixelFormat::k8Bit, 9, 4, [](int x, int y) { return Colour8(Index8(x, y)); },
     Index8},
    {"1bit.bmp", PixelFormat::k1Bit, 11, 3,
     [](int x, int y) { return Index1(x, y) ? 0xFFFFFFu : 0u; }, Index1},
    {"24bit.bmp", PixelFormat::k24Bit, 7, 5, TrueColour},
    {"32bit_rgb.bmp", PixelFormat::k32Bit, 7, 5, TrueColour, TrueColour},
    {"v5_bitfields_32.bmp", PixelFormat::k32Bit, 7, 5, TrueColour, TrueColour},
    {"16bit_555.bmp", PixelFormat::k24Bit, 7, 5,
     [](int x, int y) { return Reduced(x, y, 5, 5, 5); }},
    {"16bit_565.bmp", PixelFormat::k24Bit, 7, 5,
     [](int x, int y) { return Reduced(x, y, 5, 6, 5, true); }},
    {"bitfields_40_16bit_444.bmp", PixelFormat::k24Bit, 7, 5,
     [](int x, int y) { return Reduced(x, y, 4, 4, 4); }},
    // The 52-byte (V2), 56-byte (V3) and 108-byte (V4) headers, whose bit-field masks sit
    // inside the header.
    {"v2_4bit.bmp", PixelFormat::k4Bit, 7, 5, [](int x, int y) { return Colour4(Index4(x, y)); },
     Index4},
    {"v3_4bit.bmp", PixelFormat::k4Bit, 7, 5, [](int x, int y) { return Colour4(Index4(x, y)); },
     Index4},
    {"v4_4bit.bmp", PixelFormat::k4Bit, 7, 5, [](int x, int y) { return Colour4(Index4(x, y)); },
     Index4},
    {"v2_bitfields_16bit_565.bmp", PixelFormat::k24Bit, 7, 5,
     [](int x, int y) { return Reduced(x, y, 5, 6, 5); }},
    {"v3_bitfields_16bit_565.bmp", PixelFormat::k24Bit, 7, 5,
     [](int x, int y) { return Reduced(x, y, 5, 6, 5); }},
    {"v4_bitfields_16bit_565.bmp", PixelFormat::k24Bit, 7, 5,
     [](int x, int y) { return Reduced(x, y, 5, 6, 5); }},
};

// Format and size are asserted first, so the pixel loops cannot read outside the bitmap.
TEST(BmpFileTest, FixturesFromOtherWritersShowThePicturesTheyWereMadeFrom) {
    for (const Fixture& fixture : kFixtures) {
        SCOPED_TRACE(fixture.name);
        Bitmap bitmap;
        const common::ImageResult result = LoadFixture(fixture.name, bitmap);
        ASSERT_TRUE(result.ok()) << result.cause;
        EXPECT_TRUE(result.cause.empty());
        ASSERT_EQ(bitmap.Format(), fixture.format);
        ASSERT_EQ(bitmap.Width(), fixture.width);
        ASSERT_EQ(bitmap.Height(), fixture.height);
        for (int y = 0; y < fixture.height; ++y) {
            for (int x = 0; x < fixture.width; ++x) {
                ASSERT_EQ(bitmap.PixelColor(x, y), fixture.colour(x, y)) << x << "," << y;
                if (fixture.index) {
                    // For 32 bits the whole value: the fourth byte (alpha here) reads as 0.
                    ASSERT_EQ(bitmap.PixelValue(x, y), fixture.index(x, y)) << x << "," << y;
                }
            }
        }
    }
}

TEST(BmpFileTest, TablesAndRowOrderFollowTheFile) {
    Bitmap bitmap;
    // The decoded table has all 16 entries: the ones stored in the file, then zero entries. Entry
    // 4 equals Colour4(4) and entry 5 is zero.
    ASSERT_TRUE(LoadFixture("short_palette_4bit.bmp", bitmap).ok());
    ASSERT_EQ(bitmap.ColorTableSize(), 16);
    RgbQuad entry;
    bitmap.GetColorTable(4, 1, &entry);
    EXPECT_EQ(entry, (RgbQuad{static_cast<std::uint8_t>(37 * 4), 255 - 64, 64, 0}));
    bitmap.GetColorTable(5, 1, &entry);
    EXPECT_EQ(entry, RgbQuad{});

    // The same Bitmap is reloaded each time, and LoadFixture replaces it on success.
    ASSERT_TRUE(LoadFixture("pil_8bit.bmp", bitmap).ok());
    ASSERT_EQ(bitmap.ColorTableSize(), 256);
    bitmap.GetColorTable(20, 1, &entry);
    EXPECT_EQ(entry, RgbQuad{});

    ASSERT_TRUE(LoadFixture("topdown_4bit.bmp", bitmap).ok());
    EXPECT_EQ(bitmap.Order(), RowOrder::kTopDown);
    ASSERT_TRUE(LoadFixture("im_4bit.bmp", bitmap).ok());
    EXPECT_EQ(bitmap.Order(), RowOrder::kBottomUp);
}

std::uint32_t Le32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    // The top byte is widened before shifting by 24, so a byte of 0x80 or more cannot overflow a
    // signed int.
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

TEST(BmpFileTest, EncodeWritesAStandardInfoHeaderFile) {
    // The bitmap is top-down, but the file is written bottom-up, so file row order is the reverse
    // of y.
    Bitmap bitmap(PixelFormat::k4Bit, 5, 3, RowOrder::kTopDown);
    bitmap.SetPixelValue(0, 2, 0xC);  // bottom-left pixel: the first in the file
    bitmap.SetPixelValue(4, 0, 0x3);  // top-right pixel: in the last row
    const RgbQuad red{0, 0, 255, 0};
    bitmap.SetColorTable(12, 1, &red);
    const std::vector<std::uint8_t> file = common::EncodeBmp(bitmap);

    // The offset is a 14-byte file header, a 40-byte info header and 16 table entries of 4 bytes.
    // Each 5-pixel 4-bit row needs 3 bytes, padded to 4, so three rows take 12.
    const std::size_t pixelOffset = 14 + 40 + 16 * 4;
    ASSERT_EQ(file.size(), pixelOffset + 3 * 4);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(Le32(file, 2), file.size());
    EXPECT_EQ(Le32(file, 10), pixelOffset);
    EXPECT_EQ(Le32(file, 14), 40u);
    EXPECT_EQ(Le32(file, 18), 5u);
    EXPECT_EQ(Le32(file, 22), 3u);             // positive: bottom-up
    EXPECT_EQ(Le32(file, 26), 1u | 4u << 16);  // planes, bits per pixel
    EXPECT_EQ(Le32(file, 30), 0u);             // BI_RGB
    EXPECT_EQ(Le32(file, 34), 12u);            // image size
    EXPECT_EQ(Le32(file, 38), 2835u);
    EXPECT_EQ(Le32(file, 42), 2835u);
    EXPECT_EQ(Le32(file, 46), 16u);                   // colours used
    // Entry 12 starts at 54 + 48, and red stored as bytes 00 00 FF 00 reads as 0x00FF0000.
    EXPECT_EQ(Le32(file, 54 + 12 * 4), 0x00FF0000u);  // entry 12: blue, green, red, 0
    // The first file row is y = 2, where pixel 0 with value 0xC fills the high nibble. The last
    // row, at offset 8, is y = 0, and pixel 4 is the high nibble of byte 2.
    EXPECT_EQ(file[pixelOffset], 0xC0);
    EXPECT_EQ(file[pixelOffset + 8 + 2], 0x30);
    EXPECT_EQ(file[pixelOffset + 8 + 3], 0x00);  // padding
}

// Random pixels and tables survive writing and reading in every format, at widths with and
// without row padding and from either row order.
TEST(BmpFileTest, EncodedBitmapsDecodeToTheSamePixelsAndTable) {
    // A fixed seed makes any failing case reproducible.
    std::mt19937 random(7);
    const PixelFormat formats[] = {PixelFormat::k1Bit, PixelFormat::k4Bit, PixelFormat::k8Bit,
                                   PixelFormat::k24Bit, PixelFormat::k32Bit};
    for (const PixelFormat format : formats) {
        // These widths produce rows that need padding in some formats and rows that fill whole
        // 4-byte groups in others.
        for (const int width : {1, 7, 8, 33}) {
            for (const RowOrder order : {RowOrder::kBottomUp, RowOrder::kTopDown}) {
                SCOPED_TRACE(::testing::Message()
                             << static_cast<int>(format) << " bits, width " << width);
                Bitmap bitmap(format, width, 4, order);
                std::vector<RgbQuad> table(static_cast<std::size_t>(bitmap.ColorTableSize()));
                for (RgbQuad& entry : table) {
                    entry = RgbQuad{static_cast<std::uint8_t>(random()),
                                    static_cast<std::uint8_t>(random()),
                                    static_cast<std::uint8_t>(random()), 0};
                }
                bitmap.SetColorTable(0, static_cast<int>(table.size()), table.data());
                for (int y = 0; y < 4; ++y) {
                    for (int x = 0; x < width; ++x) {
                        // Indexed formats keep only the bits they hold, so the comparison below
                        // uses the source's stored PixelValue, not the random number.
                        bitmap.SetPixelValue(x, y, static_cast<std::uint32_t>(random()) & 0xFFFFFF);
                    }
                }
                Bitmap decoded;
                const common::ImageResult result =
                    common::DecodeBmp(common::EncodeBmp(bitmap), decoded);
                ASSERT_TRUE(result.ok()) << result.cause;
                ASSERT_EQ(decoded.Format(), format);
                ASSERT_EQ(decoded.Width(), width);
                ASSERT_EQ(decoded.Height(), 4);
                std::vector<RgbQuad> read(table.size());
                decoded.GetColorTable(0, static_cast<int>(read.size()), read.data());
                // True-colour formats have no table, so both vectors are empty and compare equal.
                EXPECT_EQ(read, table);
                for (int y = 0; y < 4; ++y) {
                    for (int x = 0; x < width; ++x) {
                        // Both sides are read by (x, y), with y = 0 as the top row, so the check
                        // holds whichever row order was used.
                        ASSERT_EQ(decoded.PixelValue(x, y), bitmap.PixelValue(x, y));
                    }
                }
            }
        }
    }
}

}  // namespace
