#pragma once

// Conversions between the game's graphics (15-bit console colours, 4-bit images, 16-colour
// palettes) and bitmaps, and the RIFF and EDGE palette file records. Pure conversions: no
// messages, no state; refusals are negative results and change nothing.

#include <cstdint>
#include <span>

#include "common/Bitmap.h"

namespace common {

// Colour depth argument of the palette and display conversions.
enum ColorDepth : int { kDepth4Bit = 4, kDepth8Bit = 8 };

void ConsoleColorToRgb(std::uint16_t color, std::uint8_t& red, std::uint8_t& green,
                       std::uint8_t& blue);
std::uint16_t RgbToConsoleColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

// Console palettes lie in the game files as little-endian words.
void ReadConsolePalette(const std::uint8_t* bytes, int count, std::uint16_t* palette);
void WriteConsolePalette(const std::uint16_t* palette, int count, std::uint8_t* bytes);

// 0; -1 bitmap not 4-bit or width odd; -2 stride negative. Stride 0 means rows packed.
int Image4ToBitmap(const std::uint8_t* source, Bitmap& bitmap, int sourceStride);
int BitmapToImage4(const Bitmap& bitmap, std::uint8_t* destination, int destinationStride);

// 0; -1 depth neither 4 nor 8 bits; -2 bitmap format differs from the depth; -3 fewer
// colour-table entries handled than asked.
int PaletteToBitmap(int depth, const std::uint16_t* palette, Bitmap& bitmap);
int BitmapToPalette(int depth, const Bitmap& bitmap, std::uint16_t* palette);

// Gives `shown` (the image control's picture) its own copy of the bitmap.
// 0; -1 depth; -2 format differs (or odd width at 4 bits); -3 fewer entries read; -4 fewer
// entries written.
int ShowBitmapCopy(int depth, const Bitmap& bitmap, Bitmap& shown);

// Palette file records.
constexpr int RiffPalSize(int count) {
    return 4 * count + 24;
}
constexpr int kEdgePalSize = 778;

// 0; -1 count not 16 or 256 (or the record too small).
int PaletteToRiffPal(int count, const std::uint16_t* palette, std::span<std::uint8_t> record);
// 0; -1 count; -2 not a RIFF palette; -3 fewer than count entries.
int RiffPalToPalette(int count, std::span<const std::uint8_t> record, std::uint16_t* palette);
int PaletteToEdgePal(int count, const std::uint16_t* palette, std::span<std::uint8_t> record);
// 0; -1 count; -2 not an EDGE palette.
int EdgePalToPalette(int count, std::span<const std::uint8_t> record, std::uint16_t* palette);

}  // namespace common
