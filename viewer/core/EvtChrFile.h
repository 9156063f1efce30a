#pragma once

// EVTCHR.BIN: a row of 30,720-byte blocks with no header. Each block holds a shape offset
// table, the shape records, 16 palettes of 16 console colours and a 256 x 200 sheet of 4-bit
// pixels; the bytes around them are carried along unread.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace viewer {

constexpr std::int32_t kBlockSize = 30720;
constexpr std::int32_t kMaxBlocks = 150;
constexpr std::int32_t kBufferSize = kBlockSize * kMaxBlocks;  // 4,608,000

// Offsets inside a block.
constexpr std::int32_t kShapeTableOffset = 1280;  // 40 signed 32-bit entries
constexpr std::int32_t kShapeAreaOffset = 1440;   // the entries count from here
constexpr std::int32_t kPaletteOffset = 1920;     // 16 palettes of 32 bytes
constexpr std::int32_t kSheetOffset = 2432;       // 200 rows of 128 bytes

constexpr int kMaxShapes = 40;
constexpr int kPaletteCount = 16;
constexpr int kPaletteColors = 16;
constexpr std::int32_t kPaletteBytes = 2 * kPaletteColors;
constexpr int kSheetWidth = 256;
constexpr int kSheetHeight = 200;
constexpr int kSheetStride = kSheetWidth / 2;  // two pixels to a byte
// Shapes are numbered from this value, in hexadecimal: D2, D3, ... F9.
constexpr int kFirstShapeNumber = 210;

constexpr std::int64_t BlockBase(int block) {
    return static_cast<std::int64_t>(block) * kBlockSize;
}

// Whether a file of this size can be held: a whole number of blocks, at least one, at most 150.
constexpr bool IsLoadableSize(std::int64_t size) {
    return size > 0 && size % kBlockSize == 0 && size <= kBufferSize;
}

// Entry s of the block's shape offset table; `block` holds the whole block.
std::int32_t ShapeOffsetEntry(std::span<const std::uint8_t, kBlockSize> block, int shape);

// How many shapes the block has (1 to 40): the table is read while the next entry is not 0 and
// lies 4k + 2 bytes above the previous one. A step of -2 stops the count as well: the remainder
// takes the sign of the difference.
int CountShapes(std::span<const std::uint8_t, kBlockSize> block);

// "D2" for shape 0 up to "F9" for shape 39.
std::string ShapeLabel(int shape);

// Where the record of the block's shape starts in `file` (the loaded file, all blocks), when the
// offset entry points into the file and the whole record, as long as its header says, lies
// inside it. Entries may point into another block: the file holds whatever they point at.
std::optional<std::size_t> ShapeRecordOffset(std::span<const std::uint8_t> file, int block,
                                             int shape);

}  // namespace viewer
