#pragma once

#include "common/Bitmap.h"

namespace editor {

// The shades of a glyph from a picture the import has accepted (16 colours, at least 10 x 14):
// a 10 x 14 4-bit bitmap for BitmapToFontGlyph. A glyph keeps no colours, so its pixels go by
// index where the picture's top-left pixels use indices 0-3 only, as an exported glyph does;
// else by the four shades where every colour is one of them (a paint program reordered the
// table); else each pixel takes the lowest index of its colour in the picture's own table,
// which BitmapToFontGlyph folds to its low two bits.
common::Bitmap GlyphPixelsOf(const common::Bitmap& picture);

}  // namespace editor
