#pragma once

// The pixel tools of the zoom windows: pencil, flood fill, eyedropper and "replace this colour".
// Each reads the entry where it lies in the game file and answers the bytes it would change;
// the page writes them inside one transaction, so a stroke or a fill is one undo step. A tool
// never answers a byte outside the entry's pixels: bits of a shared byte that belong to another
// entry keep their value. Coordinates are the entry's pixels, (0, 0) its top-left one.

#include <cstdint>
#include <optional>
#include <span>

#include "common/IndexedPixels.h"

namespace common {

// The index under (x, y); nothing outside the entry.
std::optional<int> PickIndex(std::span<const std::uint8_t> file, const PixelLayout& layout, int x,
                             int y);

// The pencil dragged from one mouse position to the next: every pixel of the straight line
// between them, both ends included (one pixel when they are the same), so a fast stroke leaves
// no gaps. Pixels outside the entry are left out; an index the entry cannot hold changes nothing.
ByteWrites PaintLine(std::span<const std::uint8_t> file, const PixelLayout& layout, int fromX,
                     int fromY, int toX, int toY, int index);

// Every pixel 4-connected to (x, y) through pixels of its index takes `index`. The fill stays
// inside the entry even where the same index continues in the neighbouring bytes of the file.
ByteWrites FloodFill(std::span<const std::uint8_t> file, const PixelLayout& layout, int x, int y,
                     int index);

// Every pixel of index `from` inside the entry takes index `to`.
ByteWrites ReplaceIndex(std::span<const std::uint8_t> file, const PixelLayout& layout, int from,
                        int to);

}  // namespace common
