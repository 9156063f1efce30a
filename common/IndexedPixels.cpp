/*
 * Locates, reads and rewrites one entry's packed pixel indices directly inside a game file's
 * bytes. AddressOf turns a pixel position into a byte offset and bit shift, for either packing and
 * either row layout. LayoutFits bounds-checks the whole layout against the file size, and
 * CheckLayout turns a failed check into a GeneralError before ReadPixelIndices or WritesForIndices
 * touch any byte. WritesForIndices lists only the bytes that change, and ApplyByteWrites stores
 * them.
 */
#include "common/IndexedPixels.h"

#include <string>

#include "common/Bitmap.h"
#include "common/GeneralError.h"

namespace common {

namespace {

// Where a pixel's bits lie: the byte and the shift of its lowest bit.
struct PixelAddress {
    std::int64_t byte = 0;
    int shift = 0;
};

// Computed in 64 bits so that width times bits per pixel cannot overflow int.
std::int64_t RowBits(const PixelLayout& layout) {
    return std::int64_t{layout.width} * BitsPerPixel(layout.packing);
}

// With stride 0 the rows run on bit after bit: a 2-bit glyph 5 pixels wide starts row 1 at bit 10,
// inside byte 1. Low-first packing shifts by the bit's place in its byte. High-first packing
// counts from the top, so 2 bits at bit 2 shift by 8-2-2=4.
PixelAddress AddressOf(const PixelLayout& layout, int x, int y) {
    const int bits = BitsPerPixel(layout.packing);
    const std::int64_t rowStart =
        layout.stride == 0 ? y * RowBits(layout) : std::int64_t{y} * layout.stride * 8;
    const std::int64_t bit = rowStart + std::int64_t{x} * bits;
    const int bitInByte = static_cast<int>(bit % 8);
    const int shift =
        layout.packing == PixelPacking::k4BitLowFirst ? bitInByte : 8 - bits - bitInByte;
    return {layout.offset + bit / 8, shift};
}

void CheckLayout(std::span<const std::uint8_t> file, const PixelLayout& layout) {
    if (!LayoutFits(layout, static_cast<std::int64_t>(file.size()))) {
        throw GeneralError("internal error: an entry's pixels lie outside the game file (offset " +
                           std::to_string(layout.offset) + ")");
    }
}

}  // namespace

int BitsPerPixel(PixelPacking packing) {
    return packing == PixelPacking::k2BitHighFirst ? 2 : 4;
}

// This gives 15 for 4 bits and 3 for 2 bits, and also serves as the mask of one pixel's bits.
int MaxPixelIndex(const PixelLayout& layout) {
    return (1 << BitsPerPixel(layout.packing)) - 1;
}

bool LayoutFits(const PixelLayout& layout, std::int64_t fileSize) {
    if (layout.width <= 0 || layout.height <= 0 || layout.width > Bitmap::kMaxDimension ||
        layout.height > Bitmap::kMaxDimension || layout.offset < 0 || layout.stride < 0) {
        return false;
    }
    const std::int64_t rowBytes = (RowBits(layout) + 7) / 8;
    // A nonzero stride must hold a full row: a 4-bit row 5 pixels wide needs (20+7)/8 = 3 bytes.
    if (layout.stride != 0 && layout.stride < rowBytes) {
        return false;
    }
    // The last row needs only its own bytes, not a whole stride: 3 rows of stride 8 with 3-byte
    // rows span 2*8+3 = 19 bytes.
    const std::int64_t extent = layout.stride == 0
                                    ? (RowBits(layout) * layout.height + 7) / 8
                                    : std::int64_t{layout.height - 1} * layout.stride + rowBytes;
    // Offset is checked against fileSize first, so the subtraction cannot go negative.
    return layout.offset <= fileSize && extent <= fileSize - layout.offset;
}

std::vector<std::uint8_t> ReadPixelIndices(std::span<const std::uint8_t> file,
                                           const PixelLayout& layout) {
    CheckLayout(file, layout);
    // Masking after the shift drops the bits of neighbouring pixels in the same byte.
    const int mask = MaxPixelIndex(layout);
    std::vector<std::uint8_t> indices;
    indices.reserve(static_cast<std::size_t>(layout.width) *
                    static_cast<std::size_t>(layout.height));
    for (int y = 0; y < layout.height; ++y) {
        for (int x = 0; x < layout.width; ++x) {
            const PixelAddress at = AddressOf(layout, x, y);
            indices.push_back(static_cast<std::uint8_t>(
                (file[static_cast<std::size_t>(at.byte)] >> at.shift) & mask));
        }
    }
    return indices;
}

ByteWrites WritesForIndices(std::span<const std::uint8_t> file, const PixelLayout& layout,
                            std::span<const std::uint8_t> indices) {
    CheckLayout(file, layout);
    if (indices.size() !=
        static_cast<std::size_t>(layout.width) * static_cast<std::size_t>(layout.height)) {
        throw GeneralError("internal error: a tool's pixels do not match its entry's size");
    }
    const int mask = MaxPixelIndex(layout);
    // Pixels are visited in file order, so each byte is finished before the next one begins.
    ByteWrites writes;
    // `current` is the byte being built, -1 before the first one; `before` is its file value, so
    // finish can skip a byte that ends unchanged.
    std::int64_t current = -1;
    std::uint8_t before = 0;
    std::uint8_t value = 0;
    const auto finish = [&] {
        if (current >= 0 && value != before) {
            writes.push_back({current, value});
        }
    };
    for (int y = 0; y < layout.height; ++y) {
        for (int x = 0; x < layout.width; ++x) {
            const PixelAddress at = AddressOf(layout, x, y);
            if (at.byte != current) {
                finish();
                current = at.byte;
                before = file[static_cast<std::size_t>(at.byte)];
                value = before;
            }
            const auto index =
                indices[static_cast<std::size_t>(y) * static_cast<std::size_t>(layout.width) +
                        static_cast<std::size_t>(x)];
            // Only this pixel's bits are cleared, so other bits of the byte keep their value, such
            // as padding after an odd row. `index & mask` drops bits above the packing's range, so
            // index 5 in a 2-bit layout writes 1.
            value = static_cast<std::uint8_t>((value & ~(mask << at.shift)) |
                                              ((index & mask) << at.shift));
        }
    }
    // The last byte has no following pixel to trigger its finish.
    finish();
    return writes;
}

void ApplyByteWrites(std::span<std::uint8_t> file, const ByteWrites& writes) {
    // Applying the writes that WritesForIndices gave for this file leaves the entry holding those
    // indices.
    for (const ByteWrite& write : writes) {
        file[static_cast<std::size_t>(write.offset)] = write.value;
    }
}

}  // namespace common
