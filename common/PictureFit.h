#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "common/Bitmap.h"
#include "common/Picture.h"

namespace common {

// The rules that bring the top-left width x height part of a picture into a 16-colour entry.
// Only that part counts.

// An indexed picture whose pixels there all use indices 0-15 is taken by index.
bool UsesFirst16Indices(const Picture& picture, int width, int height);

// That part as a 4-bit bitmap with the same indices. Colour-table entries 0-15 the file gave
// are its colours; entries it did not give keep the colours of `current`.
Bitmap First16Part(const Picture& picture, int width, int height,
                   std::span<const RgbQuad, 16> current);

// Every other picture is taken by colour, at console precision, keeping the slots:
// - a colour already in the palette keeps the lowest slot with that colour, and its word;
// - each new colour takes, in order of first appearance (rows from the top, left to right),
//   the lowest slot that no pixel of the picture maps to;
// - bit 15 of every slot stays as it was;
// - a fully transparent pixel counts as the colour of slot 0, the game's transparent slot.
struct ColorFit {
    int colorCount = 0;  // distinct colours; more than 16 do not fit and nothing else is set
    std::vector<std::uint8_t> indices;  // width x height slot numbers, rows from the top
    std::array<std::uint16_t, 16> palette{};
    bool Fits() const { return colorCount <= 16; }
};
ColorFit FitByColor(const Picture& picture, int width, int height,
                    std::span<const std::uint16_t, 16> palette);

// The fitted slots (of a fit that fits) as a 4-bit picture whose colour table shows the fitted
// palette.
Bitmap FittedPart(const ColorFit& fit, int width, int height);

}  // namespace common
