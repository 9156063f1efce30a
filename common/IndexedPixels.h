#pragma once

// Reading and writing the indexed pixels of one entry where they lie in a game file, so that
// the editing tools can say which bytes they change without copying the entry out. Pure: no
// files, no messages.

#include <cstdint>
#include <span>
#include <vector>

namespace common {

// How pixels share a byte. Sprites and faces hold two 4-bit pixels a byte, the left one in the
// low nibble; glyphs hold four 2-bit pixels a byte, the left one in the highest two bits.
enum class PixelPacking { k4BitLowFirst, k2BitHighFirst };

// Where an entry's pixels lie in its file: the first row at `offset`, rows `stride` bytes apart,
// or, with stride 0, one bit stream without row alignment (a glyph's odd rows begin inside a
// byte).
struct PixelLayout {
    std::int64_t offset = 0;
    int stride = 0;
    int width = 0;
    int height = 0;
    PixelPacking packing = PixelPacking::k4BitLowFirst;
};

// One byte of the file and the value a tool gives it.
struct ByteWrite {
    std::int64_t offset = 0;
    std::uint8_t value = 0;
    friend bool operator==(const ByteWrite&, const ByteWrite&) = default;
};
// Sorted by offset, each byte once, only bytes whose value changes.
using ByteWrites = std::vector<ByteWrite>;

int BitsPerPixel(PixelPacking packing);
// The highest index a pixel can hold: 15, or 3 for a glyph.
int MaxPixelIndex(const PixelLayout& layout);

// A layout whose every pixel lies inside a file of `fileSize` bytes, with a sane size. The tools
// throw GeneralError for any other: it is the page's mistake, never the user's.
bool LayoutFits(const PixelLayout& layout, std::int64_t fileSize);

// The entry's pixel indices, row by row (width x height), read from `file`.
std::vector<std::uint8_t> ReadPixelIndices(std::span<const std::uint8_t> file,
                                           const PixelLayout& layout);

// The bytes that change when the entry's pixels become `indices` (width x height, row by row).
// Bits of a byte that belong to no pixel of the entry keep their value.
ByteWrites WritesForIndices(std::span<const std::uint8_t> file, const PixelLayout& layout,
                            std::span<const std::uint8_t> indices);

// Writes the bytes into `file`; each offset must lie inside it.
void ApplyByteWrites(std::span<std::uint8_t> file, const ByteWrites& writes);

}  // namespace common
