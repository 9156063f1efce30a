/*
 * Draws hexadecimal labels from a built-in 3 x 5 glyph table. PixelFontDot looks up one dot of a
 * character. PixelTextWidth measures a string with one blank scaled column between cells.
 * DrawPixelText stamps each dot as a scale x scale block. The lookup walks the 17 glyphs in order,
 * and lower-case letters are not in the table, so they draw blank.
 */
#include "common/PixelFont.h"

#include <array>
#include <cstddef>

namespace common {

namespace {

// Five rows of three bits each, the left column in the highest bit.
struct Glyph {
    char c;
    std::array<std::uint8_t, kPixelFontHeight> rows;
};

constexpr Glyph kGlyphs[] = {
    {'0', {0b111, 0b101, 0b101, 0b101, 0b111}}, {'1', {0b010, 0b110, 0b010, 0b010, 0b111}},
    {'2', {0b111, 0b001, 0b111, 0b100, 0b111}}, {'3', {0b111, 0b001, 0b011, 0b001, 0b111}},
    {'4', {0b101, 0b101, 0b111, 0b001, 0b001}}, {'5', {0b111, 0b100, 0b111, 0b001, 0b111}},
    {'6', {0b111, 0b100, 0b111, 0b101, 0b111}}, {'7', {0b111, 0b001, 0b010, 0b010, 0b010}},
    {'8', {0b111, 0b101, 0b111, 0b101, 0b111}}, {'9', {0b111, 0b101, 0b111, 0b001, 0b111}},
    {'A', {0b010, 0b101, 0b111, 0b101, 0b101}}, {'B', {0b110, 0b101, 0b110, 0b101, 0b110}},
    {'C', {0b011, 0b100, 0b100, 0b100, 0b011}}, {'D', {0b110, 0b101, 0b101, 0b101, 0b110}},
    {'E', {0b111, 0b100, 0b110, 0b100, 0b111}}, {'F', {0b111, 0b100, 0b110, 0b100, 0b100}},
    {'-', {0b000, 0b000, 0b111, 0b000, 0b000}},
};

}  // namespace

bool PixelFontDot(char c, int x, int y) {
    if (x < 0 || x >= kPixelFontWidth || y < 0 || y >= kPixelFontHeight) {
        return false;
    }
    for (const Glyph& glyph : kGlyphs) {
        if (glyph.c == c) {
            // Column x reads bit 2 - x. For '1', row 0 is 0b010, so only x = 1 is set.
            return (glyph.rows[static_cast<std::size_t>(y)] >> (kPixelFontWidth - 1 - x)) & 1;
        }
    }
    return false;
}

int PixelTextWidth(std::string_view text, int scale) {
    if (text.empty()) {
        return 0;
    }
    const int count = static_cast<int>(text.size());
    // There is no gap after the last character. For example, "A3" at scale 2 gives (2 * 4 - 1) * 2
    // = 14.
    return (count * (kPixelFontWidth + 1) - 1) * scale;
}

void DrawPixelText(Bitmap& bitmap, std::string_view text, int left, int top, int scale,
                   std::uint32_t value) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Each cell advances four scaled columns, matching PixelTextWidth. A scale of zero or less
        // draws nothing, because the dy loop never runs.
        const int cellLeft = left + static_cast<int>(i) * (kPixelFontWidth + 1) * scale;
        for (int y = 0; y < kPixelFontHeight; ++y) {
            for (int x = 0; x < kPixelFontWidth; ++x) {
                if (!PixelFontDot(text[i], x, y)) {
                    continue;
                }
                for (int dy = 0; dy < scale; ++dy) {
                    for (int dx = 0; dx < scale; ++dx) {
                        // SetPixelValue leaves pixels outside the bitmap alone.
                        bitmap.SetPixelValue(cellLeft + x * scale + dx, top + y * scale + dy,
                                             value);
                    }
                }
            }
        }
    }
}

}  // namespace common
