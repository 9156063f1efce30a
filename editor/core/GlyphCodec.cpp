/*
 * Converts between 35-byte packed glyph records and 4-bit 10 x 14 bitmaps, and supplies the fixed
 * four-shade palette. Both directions walk the 140 pixels in reading order two at a time. Each
 * bitmap byte, with the left pixel in its high nibble, is matched to two 2-bit places in the
 * record found by GlyphShift. CheckGlyphBitmap refuses any other bitmap before memory is touched.
 */
#include "editor/core/GlyphCodec.h"

#include <cstring>

#include "common/GameBmp.h"

namespace editor {

namespace {

constexpr int kGlyphPixels = kGlyphWidth * kGlyphHeight;
// A 4-bit row of the glyph: ten pixels, two to a byte.
constexpr int kBitmapRowBytes = kGlyphWidth / 2;

int CheckGlyphBitmap(const common::Bitmap& bitmap) {
    if (bitmap.Format() != common::PixelFormat::k4Bit) {
        return -1;
    }
    if (bitmap.Width() != kGlyphWidth || bitmap.Height() != kGlyphHeight) {
        return -2;
    }
    return 0;
}

// Pixel k sits in byte k / 4, the first of the byte's four pixels in its highest two bits.
int GlyphShift(int pixel) {
    // Pixel 10, the first of row 1, lies in byte 2 at shift 2 * (3 - 2) = 2, its bits 3-2.
    return 2 * (3 - pixel % 4);
}

int GlyphPixel(const std::uint8_t* record, int pixel) {
    return (record[pixel / 4] >> GlyphShift(pixel)) & 3;
}

}  // namespace

int FontGlyphToBitmap(const std::uint8_t* record, common::Bitmap& bitmap) {
    if (const int check = CheckGlyphBitmap(bitmap); check != 0) {
        return check;
    }
    int pixel = 0;
    for (int row = 0; row < kGlyphHeight; ++row) {
        std::uint8_t* line = bitmap.ScanLine(row);
        // The width is even, so a row is exactly five bitmap bytes and pixel runs on across rows
        // without realignment.
        for (int i = 0; i < kBitmapRowBytes; ++i, pixel += 2) {
            line[i] = static_cast<std::uint8_t>(GlyphPixel(record, pixel) << 4 |
                                                GlyphPixel(record, pixel + 1));
        }
    }
    return 0;
}

int BitmapToFontGlyph(const common::Bitmap& bitmap, std::uint8_t* record) {
    if (const int check = CheckGlyphBitmap(bitmap); check != 0) {
        return check;
    }
    // Built in a zeroed local buffer, so OR-ing the shades in needs no masking and the record is
    // written only once, at the end.
    std::uint8_t packed[kGlyphBytes] = {};
    int pixel = 0;
    for (int row = 0; row < kGlyphHeight; ++row) {
        const std::uint8_t* line = bitmap.ScanLine(row);
        for (int i = 0; i < kBitmapRowBytes; ++i, pixel += 2) {
            // Indices 4-15 keep their low two bits; the glyph has only four shades.
            const int left = (line[i] >> 4) & 3;
            const int right = line[i] & 3;
            packed[pixel / 4] |= static_cast<std::uint8_t>(left << GlyphShift(pixel));
            packed[(pixel + 1) / 4] |= static_cast<std::uint8_t>(right << GlyphShift(pixel + 1));
        }
    }
    // 140 pixels fill 35 bytes exactly, leaving no spare bits in the last byte.
    static_assert(kGlyphPixels == kGlyphBytes * 4);
    std::memcpy(record, packed, kGlyphBytes);
    return 0;
}

std::array<std::uint16_t, 16> FontPalette() {
    std::array<std::uint16_t, 16> palette{};
    // GlyphImport matches colours against entries 0-3 only.
    palette[0] = common::RgbToConsoleColor(0, 0, 0);
    palette[1] = common::RgbToConsoleColor(252, 252, 252);
    palette[2] = common::RgbToConsoleColor(168, 168, 168);
    palette[3] = common::RgbToConsoleColor(84, 84, 84);
    return palette;
}

}  // namespace editor
