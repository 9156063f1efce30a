#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "common/Bitmap.h"

namespace common {

// Expands BI_RLE8 (8-bit target) or BI_RLE4 (4-bit target) data into a bottom-up bitmap that is
// already sized and zero-filled; pixels the data skips keep index 0, pixels it puts in a row's
// padding are dropped. Answers an empty string on
// success, else the reason the data was refused.
std::string DecodeBmpRle(std::span<const std::uint8_t> data, Bitmap& target);

}  // namespace common
