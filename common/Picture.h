#pragma once

#include <cstdint>
#include <vector>

#include "common/Bitmap.h"

namespace common {

enum class ImageFormat { kBmp, kPng };

// A picture as an image file gave it, before it is fitted into a 16-colour entry.
struct Picture {
    ImageFormat format = ImageFormat::kBmp;
    // Indexed (1, 4 or 8 bits) with its colour table, or 24 or 32-bit colours.
    Bitmap bitmap;
    // Colour-table entries the file gave; the table's other entries are black fillers.
    int tableEntries = 0;
    // The alpha of each colour-table entry the file gave one for (indexed), or of each pixel,
    // rows from the top (32 bits); empty when the file has no transparency.
    std::vector<std::uint8_t> alpha;

    // Fully transparent: the pixel shows nothing of its colour.
    bool Transparent(int x, int y) const;
};

}  // namespace common
