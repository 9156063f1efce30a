#include "editor/core/EntryGeometry.h"

namespace editor {

namespace {

constexpr std::int64_t kPaletteBytes = 32;

std::int64_t BitsToBytes(std::int64_t bits) {
    return (bits + 7) / 8;
}

}  // namespace

std::vector<ByteRange> EntryByteRanges(const EntryGeometry& geometry) {
    std::vector<ByteRange> ranges;
    if (geometry.width > 0 && geometry.height > 0) {
        const std::int64_t rowBits = std::int64_t{geometry.width} * geometry.bitsPerPixel;
        if (geometry.stride == 0) {
            ranges.push_back({geometry.imageOffset, BitsToBytes(rowBits * geometry.height)});
        } else {
            for (int row = 0; row < geometry.height; ++row) {
                ranges.push_back({geometry.imageOffset + std::int64_t{row} * geometry.stride,
                                  BitsToBytes(rowBits)});
            }
        }
    }
    if (geometry.paletteOffset >= 0) {
        ranges.push_back({geometry.paletteOffset, kPaletteBytes});
    }
    return ranges;
}

}  // namespace editor
