/*
 * Decides whether a pixel is fully transparent: indexed bitmaps look up the alpha by colour-table
 * index, other bitmaps by row-major pixel position.
 */
#include "common/Picture.h"

namespace common {

bool Picture::Transparent(int x, int y) const {
    if (alpha.empty()) {
        return false;
    }
    if (bitmap.ColorTableSize() > 0) {
        const std::uint32_t entry = bitmap.PixelValue(x, y);
        // An index past the given alphas counts as opaque.
        return entry < alpha.size() && alpha[entry] == 0;
    }
    const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(bitmap.Width()) +
                           static_cast<std::size_t>(x);
    return at < alpha.size() && alpha[at] == 0;
}

}  // namespace common
