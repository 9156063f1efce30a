/*
 * Reads a block's shape offset table, made of little-endian signed 32-bit entries, to count and
 * label its shapes and to find a shape's record in the loaded file. A record is looked up only
 * after both the block and the record's full length are checked against the file size.
 */
#include "viewer/core/EvtChrFile.h"

#include <cstdio>

#include "viewer/core/GameShp.h"

namespace viewer {

std::int32_t ShapeOffsetEntry(std::span<const std::uint8_t, kBlockSize> block, int shape) {
    // Entry s lies at 1280 + 4s. For s up to 39 that stays below 1440, inside the fixed-size span;
    // callers keep s in range.
    const std::uint8_t* p = block.data() + kShapeTableOffset + 4 * shape;
    const std::uint32_t value =
        static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
        (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    return static_cast<std::int32_t>(value);
}

int CountShapes(std::span<const std::uint8_t, kBlockSize> block) {
    int n = 0;
    // n stops at 39, so at most entry 39 is read and the count never passes 40.
    while (n != kMaxShapes - 1) {
        const std::int32_t next = ShapeOffsetEntry(block, n + 1);
        if (next == 0) {
            break;
        }
        // 64 bits: the difference of two 32-bit entries may not fit 32 bits.
        const std::int64_t step = static_cast<std::int64_t>(next) - ShapeOffsetEntry(block, n);
        // Entries 0 and 10 give a step of 10, and 10 % 4 is 2, so the shape counts; a step of 8
        // ends the count.
        if (step % 4 != 2) {
            break;
        }
        ++n;
    }
    // Entry 0 always counts, so an empty table still gives 1.
    return n + 1;
}

std::string ShapeLabel(int shape) {
    char text[16];
    // Shape 0 is 210, written in hexadecimal as "D2".
    std::snprintf(text, sizeof text, "%X", kFirstShapeNumber + shape);
    return text;
}

std::optional<std::size_t> ShapeRecordOffset(std::span<const std::uint8_t> file, int block,
                                             int shape) {
    if (block < 0 || shape < 0 || shape >= kMaxShapes) {
        return std::nullopt;
    }
    const std::int64_t base = BlockBase(block);
    const auto size = static_cast<std::int64_t>(file.size());
    // The whole block must lie inside the file before its table is read.
    if (base + kBlockSize > size) {
        return std::nullopt;
    }
    const auto blockBytes = file.subspan(static_cast<std::size_t>(base)).first<kBlockSize>();
    // The entry counts from this block's shape area and may be negative, which is why start is
    // checked against 0.
    const std::int64_t start = base + kShapeAreaOffset + ShapeOffsetEntry(blockBytes, shape);
    if (start < 0 || start >= size) {
        return std::nullopt;
    }
    // The header byte fixes the length: low bits 7 give 2 + 32 = 34 bytes.
    if (start + ShapeRecordSize(file[static_cast<std::size_t>(start)]) > size) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(start);
}

}  // namespace viewer
