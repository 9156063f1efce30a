#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "common/Bitmap.h"

// The pictures and palettes of the command-line tools' synthetic game files: made up from an
// entry's label and a hue, so every entry can be told apart and every palette choice shows in its
// own colours.

namespace common {

using SamplePaletteColors = std::array<std::uint16_t, 16>;

// Sixteen distinct console colours around a hue (0 to 1): 0 a dark ground, 1 white writing,
// 2 black shadow, 3-14 a ramp of the hue from dark to light, 15 a frame in the opposite hue.
// Distinct colours let an exported picture come back with the same indices.
SamplePaletteColors SamplePalette(double hue);

// Indices of the palette's roles.
constexpr std::uint32_t kSampleGround = 0;
constexpr std::uint32_t kSampleWriting = 1;
constexpr std::uint32_t kSampleShadow = 2;
constexpr std::uint32_t kSampleRampFirst = 3;
constexpr std::uint32_t kSampleRampCount = 12;
constexpr std::uint32_t kSampleFrame = 15;

// Bytes in which neighbours differ, from a seed; the same seed gives the same bytes. They fill
// what the tools do not read, so that a write to the wrong place shows.
std::vector<std::uint8_t> PatternedBytes(std::size_t size, unsigned seed);

// Sets the pixels of the rectangle to `value`; pixels outside the bitmap are left out.
void FillPixels(Bitmap& bitmap, int left, int top, int width, int height, std::uint32_t value);

// A 4-bit picture (its colour table untouched): diagonal bands of the ramp, a frame, and the
// label on a dark plate, as large as fits; a label with "-" is written in two lines ("00-01" as
// 00 over 01). Every one of the 16 indices appears.
void DrawLabelPicture(Bitmap& picture, std::string_view label);

}  // namespace common
