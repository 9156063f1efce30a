#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "common/Bitmap.h"

namespace common {

enum class BmpStatus { kOk, kCannotOpen, kMalformed };

struct BmpResult {
    BmpStatus status = BmpStatus::kOk;
    std::string cause;  // why the file was refused, in plain words; empty when kOk
    bool ok() const { return status == BmpStatus::kOk; }
};

// Reads a BMP file as paint programs write it: core, info, V4 and V5 headers; 1, 4, 8, 16, 24
// and 32 bits per pixel; RLE4, RLE8 and bit fields; rows bottom-up or top-down. 1, 4 and 8-bit
// files load as indexed bitmaps with their colour table (missing entries black), 16-bit files
// as 24-bit, 32-bit files as 32-bit. Every field is checked before it sizes, offsets or indexes
// anything. On failure `out` is left as it was.
BmpResult DecodeBmp(std::span<const std::uint8_t> file, Bitmap& out);
BmpResult LoadBmpFile(const std::string& path, Bitmap& out);

// A standard BMP file with a BITMAPINFOHEADER, bottom-up rows, BI_RGB, and a full colour table
// for the indexed formats (16 entries for 4 bits).
std::vector<std::uint8_t> EncodeBmp(const Bitmap& bitmap);

}  // namespace common
