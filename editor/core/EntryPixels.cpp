/*
 * Maps an entry's geometry to the layout the editing tools address: 2 bits per pixel means glyph
 * packing, any other depth 4-bit low-first.
 */
#include "editor/core/EntryPixels.h"

namespace editor {

common::PixelLayout PixelLayoutOf(const EntryGeometry& geometry) {
    constexpr int kGlyphBits = 2;
    return {geometry.imageOffset, geometry.stride, geometry.width, geometry.height,
            geometry.bitsPerPixel == kGlyphBits ? common::PixelPacking::k2BitHighFirst
                                                : common::PixelPacking::k4BitLowFirst};
}

}  // namespace editor
