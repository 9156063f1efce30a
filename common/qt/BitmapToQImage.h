#pragma once

#include <QImage>

#include "common/Bitmap.h"

namespace common {

// A QImage copy of the bitmap for display: 32 and 24-bit bitmaps as opaque RGB32 (bits 24-31 of
// a 32-bit pixel are not part of its colour), 4 and 8-bit ones as Indexed8 with their colour
// table. Other formats give a null image.
QImage BitmapToQImage(const common::Bitmap& bitmap);

}  // namespace common
