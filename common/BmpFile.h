#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "common/Bitmap.h"
#include "common/ImageResult.h"

namespace common {

// Reads a BMP file as paint programs write it: core, info, V4 and V5 headers; 1, 4, 8, 16, 24
// and 32 bits per pixel; RLE4, RLE8 and bit fields; rows bottom-up or top-down. 1, 4 and 8-bit
// files load as indexed bitmaps with their colour table (missing entries black), 16-bit files
// as 24-bit, 32-bit files as 32-bit. Every field is checked before it sizes, offsets or indexes
// anything. A refusal is kMalformed with its cause; `out` is then left as it was.
ImageResult DecodeBmp(std::span<const std::uint8_t> file, Bitmap& out);

// A standard BMP file with a BITMAPINFOHEADER, bottom-up rows, BI_RGB, and a full colour table
// for the indexed formats (16 entries for 4 bits).
std::vector<std::uint8_t> EncodeBmp(const Bitmap& bitmap);

}  // namespace common
