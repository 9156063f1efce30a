#include "editor/window/ImagePlacement.h"

namespace editor {

namespace {

ImagePlacement Centred(int width, int top, int height) {
    return {(kImageGroupSize - width) / 2, top, width, height};
}

// UNIT pictures are shown at twice their size, a little below the middle of the box.
ImagePlacement UnitPlacement(int pictureWidth, int pictureHeight, bool adjustAspect) {
    int width = pictureWidth * 2;
    if (adjustAspect) {
        width = width * 5 / 4;
    }
    const int height = pictureHeight * 2;
    return Centred(width, height / 20 + (kImageGroupSize - height) / 2, height);
}

// Faces are 96 pixels high from 24 down, 64 wide (80 with the aspect option); glyphs 112 high
// from 16 down, 80 wide (100).
ImagePlacement FixedPlacement(bool glyph, bool adjustAspect) {
    const int width = adjustAspect ? (glyph ? 100 : 80) : (glyph ? 80 : 64);
    return glyph ? Centred(width, 16, 112) : Centred(width, 24, 96);
}

}  // namespace

ImagePlacement ImagePlacementOf(PageKind kind, const common::Bitmap& shown, bool adjustAspect) {
    switch (kind) {
        case kUnitPage:
            // Before the first drawing the control keeps the size of a small entry.
            if (shown.Width() <= 0 || shown.Height() <= 0) {
                return UnitPlacement(24, 40, false);
            }
            return UnitPlacement(shown.Width(), shown.Height(), adjustAspect);
        case kFontPage:
            return FixedPlacement(true, adjustAspect);
        default:
            return FixedPlacement(false, adjustAspect);
    }
}

}  // namespace editor
