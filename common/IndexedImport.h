#pragma once

// The rules by which a picture becomes the pixels and the palette of a 16-colour entry that
// already has a palette in the game file. Every import path (a page's import, import-all, the
// viewer's sheet, and whatever brings pictures in later) goes through here, so a picture
// exported and brought back unchanged changes no byte. Pure: no files, no messages.

#include <array>
#include <cstdint>
#include <optional>

#include "common/Bitmap.h"

namespace common {

// A 16-colour console palette as the game file holds it, bit 15 included.
using ConsolePalette = std::array<std::uint16_t, 16>;

// Bit 15 of a console colour (STP) is no colour: the console draws 0x0000 transparent and
// 0x8000 opaque black, and marks semi-transparent colours with it. A palette written from a
// picture or a palette file keeps each slot's bit as it was, or clears every slot's bit for
// users who want clean palettes.
enum class StpRule { kKeep, kClear };

struct IndexedImport {
    // The entry's pixels: 4 bits per pixel, the size asked for, its colour table showing
    // `palette`.
    Bitmap pixels;
    // The words to write where the entry's palette lies.
    ConsolePalette palette{};
    // Every colour the pixels show was in the current palette already, so `palette` is the
    // current one (bit 15 as the rule says) and nothing new needs a place.
    bool paletteKept = false;
};

// The top-left width x height pixels of `picture` for an entry whose palette is `current` now.
// When every colour the pixels show is in `current` at console precision (bit 15 aside), the
// palette stays in its order and each pixel takes its own index where that slot shows its
// colour, else the lowest slot that does: paint programs reorder and shorten colour tables, and
// other palettes share the entry's pixels. Otherwise the picture's 16 colours, reduced to
// console precision, become the palette and each pixel keeps its index, so slots of one colour
// stay apart. Nothing when the picture is smaller than asked, or when its colours are new and it
// has no 16-entry colour table to take them from (it is not 4 bits per pixel).
std::optional<IndexedImport> ImportIndexedPicture(const Bitmap& picture, int width, int height,
                                                  const ConsolePalette& current, StpRule stp);

// `colors` (a palette file's, without bit 15) with bit 15 of each slot taken from `current`
// under kKeep, and cleared under kClear.
ConsolePalette ApplyStpRule(const ConsolePalette& colors, const ConsolePalette& current,
                            StpRule stp);

}  // namespace common
