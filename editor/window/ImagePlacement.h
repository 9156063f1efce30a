#pragma once

#include "common/Bitmap.h"
#include "editor/core/PageKind.h"

namespace editor {

// Every page's picture sits in a square group box of this many pixels.
constexpr int kImageGroupSize = 137;

// Where the image control lies in its group box, in pixels.
struct ImagePlacement {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const ImagePlacement&, const ImagePlacement&) = default;
};

// The image control of a page for the picture it shows and the aspect option, which widens it by
// a quarter. Each control is centred across its box.
ImagePlacement ImagePlacementOf(PageKind kind, const common::Bitmap& shown, bool adjustAspect);

}  // namespace editor
