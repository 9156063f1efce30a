#pragma once

#include "common/Bitmap.h"

namespace editor {

// A 10 x 14 glyph of the font's four shades (0 black, 1 white, 2 light grey, 3 dark grey)
// showing the character code as four hexadecimal digits, two over two, white with a dark grey
// shadow above a light grey base line: every glyph of the synthetic font reads as its code.
void DrawCodeGlyph(common::Bitmap& glyph, int characterCode);

}  // namespace editor
