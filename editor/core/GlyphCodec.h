#pragma once

#include <array>
#include <cstdint>

#include "common/Bitmap.h"

// FONT.BIN's glyphs: 10 x 14 pixels of 2 bits, 140 pixels in reading order packed as one bit
// stream without row alignment (so odd rows begin in the middle of a byte), the first pixel of
// each byte in its two highest bits. A glyph record is 35 bytes.

namespace editor {

constexpr int kGlyphWidth = 10;
constexpr int kGlyphHeight = 14;
constexpr int kGlyphBytes = 35;
constexpr int kFontGlyphs = 2200;

// Byte offset of glyph N's record in the font (35 * N).
constexpr std::int32_t FontGlyphOffset(int glyph) {
    return glyph * kGlyphBytes;
}

// The glyph's pixels become indices 0-3 of a 4-bit 10 x 14 bitmap (the colour table is left as
// it is). 0; -1 the bitmap is not 4 bits per pixel; -2 it is not 10 x 14; nothing is touched
// on a refusal.
int FontGlyphToBitmap(const std::uint8_t* record, common::Bitmap& bitmap);
// The bitmap's pixels, each folded to its low two bits (4 -> 0, 5 -> 1, 14 -> 2, 15 -> 3),
// become the 35-byte record; no byte beyond it is touched. Same results as above.
int BitmapToFontGlyph(const common::Bitmap& bitmap, std::uint8_t* record);

// The four shades the glyphs are shown with, as console colours: black, white, light grey,
// dark grey; entries 4-15 black.
std::array<std::uint16_t, 16> FontPalette();

}  // namespace editor
