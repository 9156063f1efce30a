#pragma once

#include <cstdint>
#include <string_view>

#include "common/Bitmap.h"

namespace common {

// A 3 x 5 pixel font of the hexadecimal digits and "-": enough to write entry and block labels
// into synthetic pictures that must stay readable at the game's small sizes.
constexpr int kPixelFontWidth = 3;
constexpr int kPixelFontHeight = 5;

// Whether the character has a dot at (x, y); false outside the cell and for characters the font
// lacks (they are drawn as blanks).
bool PixelFontDot(char c, int x, int y);

// The width of the text at that scale, one scaled column between characters.
int PixelTextWidth(std::string_view text, int scale);

// Sets the pixels of the text's dots to `value`, the text's top-left corner at (left, top), each
// dot `scale` pixels square; dots outside the bitmap are left out.
void DrawPixelText(Bitmap& bitmap, std::string_view text, int left, int top, int scale,
                   std::uint32_t value);

}  // namespace common
