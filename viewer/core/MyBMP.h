#pragma once

// Pixel routines for 32-bit bitmaps: a rectangle copy with cutting, mirroring and a colour key,
// and a turn about a centre in integer fixed point. They work on the pixel memory directly,
// keep no state, draw nothing when they refuse, and answer small negative results for misuse.

#include <cstdint>

#include "common/Bitmap.h"

namespace viewer {

// A colour value as the platform's drawing calls take it: red in bits 0-7, green 8-15, blue
// 16-23 (the reverse of a 32-bit pixel).
using ColorValue = std::uint32_t;

// The rotation's cosine and sine scaled by this factor.
constexpr std::int64_t kFixedPointScale = 1000000;
// The largest target the rotation accepts, in either direction.
constexpr int kMaxRotateTarget = 1500;

// The colour value with its red and blue bytes exchanged: the pixel layout a key is compared in.
constexpr std::uint32_t KeyToPixel(ColorValue key) {
    return (key & 0xFF00FF00u) | ((key & 0xFFu) << 16) | ((key >> 16) & 0xFFu);
}

// 0 done (also when nothing lies inside the target); -1 source not 32-bit, srcX or srcY negative,
// width or height below 1; -2 target not 32-bit; -3 the rectangle reaches past the source's
// right or bottom edge.
int BltBitmap32(const common::Bitmap& src, int srcX, int srcY, int width, int height, bool useKey,
                ColorValue key, bool flipH, bool flipV, common::Bitmap& dst, int dstX, int dstY);

struct RotationFactors {
    std::int64_t C = 0;
    std::int64_t S = 0;
};

// Cosine and sine of -angle degrees scaled by 1,000,000 and truncated toward zero; the angles
// 0, 90, 180 and 270 are exact.
RotationFactors RotationFactorsFor(float angle);

// Fills the target with the source turned clockwise (rows growing downwards) by `angle` degrees
// about (srcCX, srcCY), which lands on (dstCX, dstCY); nearest pixel, no interpolation.
// Transparent: target pixels whose source is outside or of the key colour keep their value.
// Opaque: every target pixel is written, with the key where the source is outside.
// 0 done; -1 source not 32-bit; -2 target not 32-bit or larger than 1,500 in either direction.
int RotateBitmap32(const common::Bitmap& src, int srcCX, int srcCY, float angle, bool transparent,
                   ColorValue key, common::Bitmap& dst, int dstCX, int dstCY);

}  // namespace viewer
