#pragma once

#include "common/IndexedPixels.h"
#include "editor/core/EntryGeometry.h"

namespace editor {

// The entry's pixels as the editing tools address them: 2-bit glyphs, first pixel in a byte's
// highest bits; 4-bit sprites and faces, first pixel in the low nibble.
common::PixelLayout PixelLayoutOf(const EntryGeometry& geometry);

}  // namespace editor
