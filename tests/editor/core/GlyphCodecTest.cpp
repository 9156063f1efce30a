/*
 * Tests the conversion between glyph records and 4-bit bitmaps. A record is a continuous stream of
 * 2-bit pixels, high bits first, that runs row after row without byte alignment. `StreamPixel`
 * reads the stream bit by bit as an independent check on both directions. Bitmaps of the wrong
 * format or size are refused without touching either buffer.
 */
#include "editor/core/GlyphCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "tests/editor/core/SyntheticFiles.h"

namespace editor {
namespace {

// The 4-bit bitmap at glyph size, which both conversions accept.
common::Bitmap GlyphBitmap() {
    return common::Bitmap(common::PixelFormat::k4Bit, kGlyphWidth, kGlyphHeight);
}

// Pixel k of a record, read the slow way: bit by bit from the start of the stream.
int StreamPixel(const std::uint8_t* record, int k) {
    const int bit = 2 * k;  // the pixel's first (higher) bit, counted from the first byte's MSB
    // Bit b lies in byte b/8 at shift 7 − b%8. For example, pixel 9 uses bits 18 and 19, which are
    // byte 2 at shifts 5 and 4.
    const auto bitAt = [&](int b) { return (record[b / 8] >> (7 - b % 8)) & 1; };
    return bitAt(bit) << 1 | bitAt(bit + 1);
}

TEST(GlyphCodec, FirstPixelsOfEachByteAreItsHighestBits) {
    std::array<std::uint8_t, kGlyphBytes> record{};
    record[0] = 0x1B;  // 00 01 10 11
    record[2] = 0xC6;  // row 0 ends in 11 00, row 1 begins with 01 10
    common::Bitmap bitmap = GlyphBitmap();
    ASSERT_EQ(FontGlyphToBitmap(record.data(), bitmap), 0);
    EXPECT_EQ(bitmap.PixelValue(0, 0), 0u);
    EXPECT_EQ(bitmap.PixelValue(1, 0), 1u);
    EXPECT_EQ(bitmap.PixelValue(2, 0), 2u);
    EXPECT_EQ(bitmap.PixelValue(3, 0), 3u);
    // Pixels 8 and 9 come from byte 2, because a 10-pixel row takes 20 bits and row 1 starts
    // mid-byte.
    EXPECT_EQ(bitmap.PixelValue(8, 0), 3u);
    EXPECT_EQ(bitmap.PixelValue(9, 0), 0u);
    EXPECT_EQ(bitmap.PixelValue(0, 1), 1u);
    EXPECT_EQ(bitmap.PixelValue(1, 1), 2u);
    // The left pixel of a pair is the high nibble of the bitmap's byte.
    EXPECT_EQ(bitmap.ScanLine(0)[1], 0x23);
}

TEST(GlyphCodec, EveryPixelFollowsTheContinuousBitStream) {
    // Eight records cut from one patterned run, each checked separately.
    const auto bytes = editor_test::PatternedBytes(kGlyphBytes * 8, 3);
    for (int glyph = 0; glyph < 8; ++glyph) {
        const std::uint8_t* record = bytes.data() + glyph * kGlyphBytes;
        common::Bitmap bitmap = GlyphBitmap();
        ASSERT_EQ(FontGlyphToBitmap(record, bitmap), 0);
        for (int k = 0; k < kGlyphWidth * kGlyphHeight; ++k) {
            ASSERT_EQ(int(bitmap.PixelValue(k % kGlyphWidth, k / kGlyphWidth)),
                      StreamPixel(record, k))
                << "glyph " << glyph << " pixel " << k;
        }
        // And back to the same record.
        std::array<std::uint8_t, kGlyphBytes> again{};
        // Decoding and then encoding must give back the record byte for byte.
        ASSERT_EQ(BitmapToFontGlyph(bitmap, again.data()), 0);
        EXPECT_TRUE(std::equal(again.begin(), again.end(), record)) << "glyph " << glyph;
    }
}

TEST(GlyphCodec, EncodingFoldsIndicesToTheirLowTwoBitsAndWritesExactly35Bytes) {
    common::Bitmap bitmap = GlyphBitmap();
    const int folded[] = {4, 5, 14, 15};
    for (int y = 0; y < kGlyphHeight; ++y) {
        for (int x = 0; x < kGlyphWidth; ++x) {
            // 4, 5, 14 and 15 have low two bits 0, 1, 2 and 3, so the stream must read (x + y) % 4
            // at each pixel.
            bitmap.SetPixelValue(x, y, std::uint32_t(folded[(x + y) % 4]));
        }
    }
    // 0xAA guard records on both sides catch any write outside the middle record; 10 × 14 pixels
    // at 2 bits is 280 bits, or 35 bytes.
    std::vector<std::uint8_t> font(3 * kGlyphBytes, 0xAA);
    ASSERT_EQ(BitmapToFontGlyph(bitmap, font.data() + kGlyphBytes), 0);
    for (int k = 0; k < kGlyphWidth * kGlyphHeight; ++k) {
        const int x = k % kGlyphWidth;
        const int y = k / kGlyphWidth;
        ASSERT_EQ(StreamPixel(font.data() + kGlyphBytes, k), (x + y) % 4) << "pixel " << k;
    }
    for (int i = 0; i < kGlyphBytes; ++i) {
        EXPECT_EQ(font[std::size_t(i)], 0xAA);
        EXPECT_EQ(font[std::size_t(2 * kGlyphBytes + i)], 0xAA);
    }
}

TEST(GlyphCodec, WrongBitmapsAreRefusedAndNothingIsTouched) {
    struct Case {
        common::PixelFormat format;
        int width;
        int height;
        int result;
    };
    const Case cases[] = {
        {common::PixelFormat::k8Bit, 10, 14, -1},
        {common::PixelFormat::k32Bit, 10, 14, -1},
        {common::PixelFormat::k4Bit, 10, 13, -2},
        {common::PixelFormat::k4Bit, 12, 14, -2},
    };
    for (const auto& c : cases) {
        common::Bitmap bitmap(c.format, c.width, c.height);
        std::fill(bitmap.Bits(), bitmap.Bits() + bitmap.Stride() * c.height, 0x55);
        std::array<std::uint8_t, kGlyphBytes> record;
        record.fill(0x11);
        // −1 rejects formats other than 4-bit, and −2 a 4-bit bitmap of the wrong size. The 0x55
        // fill and the 0x11 record must survive both calls.
        EXPECT_EQ(FontGlyphToBitmap(record.data(), bitmap), c.result);
        EXPECT_EQ(bitmap.ScanLine(0)[0], 0x55);
        EXPECT_EQ(BitmapToFontGlyph(bitmap, record.data()), c.result);
        EXPECT_EQ(record[0], 0x11);
    }
}

TEST(GlyphCodec, TheFourShades) {
    const auto palette = FontPalette();
    EXPECT_EQ(palette[0], 0x0000);
    EXPECT_EQ(palette[1], 0x7FFF);
    EXPECT_EQ(palette[2], 0x56B5);
    EXPECT_EQ(palette[3], 0x294A);
    // Only the first four entries are set; the rest of the palette is zero.
    for (std::size_t i = 4; i < palette.size(); ++i) {
        EXPECT_EQ(palette[i], 0) << i;
    }
}

}  // namespace
}  // namespace editor
