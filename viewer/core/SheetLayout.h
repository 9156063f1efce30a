#pragma once

// A block's sheet and palettes where the editing tools address them in EVTCHR.BIN.

#include <cstdint>

#include "common/IndexedPixels.h"

namespace viewer {

// The 256 x 200 sheet of block N: rows of 128 bytes, the left pixel of a byte in its low
// nibble, as the sheet is drawn and imported.
common::PixelLayout SheetPixelLayout(int block);
// Where palette P (0-15) of block N lies, as the palette dialog writes it.
std::int64_t SheetPaletteOffset(int block, int palette);

}  // namespace viewer
