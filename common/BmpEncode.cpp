// Writing is kept apart from reading: the programs' exports only ever need this side.

#include "common/BmpFile.h"

#include <cstdint>
#include <vector>

namespace common {

namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kPixelsPerMetre = 2835;  // 72 dots per inch

// Little-endian, low byte first; the bits above 16 of `value` are dropped by the casts.
void PutU16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}

}  // namespace

// Needs no row-order handling of its own: the file is always written bottom-up.
std::vector<std::uint8_t> EncodeBmp(const Bitmap& bitmap) {
    const std::uint32_t tableEntries = static_cast<std::uint32_t>(bitmap.ColorTableSize());
    const std::uint32_t stride = static_cast<std::uint32_t>(bitmap.Stride());
    // Bitmap refuses pixel memory above kMaxPixelBytes, so this product fits in 32 bits.
    const std::uint32_t imageBytes = stride * static_cast<std::uint32_t>(bitmap.Height());
    // The colour table sits between the headers and the pixels, 4 bytes per entry; for an 8-bit
    // bitmap with 256 entries the pixels start at 14 + 40 + 1024 = 1078.
    const std::uint32_t pixelOffset = kFileHeaderSize + kInfoHeaderSize + 4 * tableEntries;

    std::vector<std::uint8_t> out;
    out.reserve(pixelOffset + imageBytes);
    out.push_back('B');
    out.push_back('M');
    PutU32(out, pixelOffset + imageBytes);
    PutU32(out, 0);  // reserved
    PutU32(out, pixelOffset);

    PutU32(out, kInfoHeaderSize);
    PutU32(out, static_cast<std::uint32_t>(bitmap.Width()));
    PutU32(out, static_cast<std::uint32_t>(bitmap.Height()));  // positive: bottom-up
    PutU16(out, 1);                                            // planes
    PutU16(out, static_cast<std::uint32_t>(bitmap.BitsPerPixel()));
    PutU32(out, kBiRgb);
    PutU32(out, imageBytes);
    PutU32(out, kPixelsPerMetre);
    PutU32(out, kPixelsPerMetre);
    // Zero for 24 and 32 bits, whose table is empty, so no table bytes follow.
    PutU32(out, tableEntries);  // colours used
    PutU32(out, 0);             // colours important: all

    std::vector<RgbQuad> table(tableEntries);
    bitmap.GetColorTable(0, static_cast<int>(tableEntries), table.data());
    for (const RgbQuad& entry : table) {
        out.insert(out.end(), {entry.blue, entry.green, entry.red, 0});  // reserved: always 0
    }

    // Only the bytes that hold pixels are copied from the bitmap; for width 5 at 4 bits that is
    // (20 + 7) / 8 = 3 bytes of a 4-byte stride, and the last byte is written as zero.
    const std::size_t rowBytes = (static_cast<std::size_t>(bitmap.Width()) *
                                      static_cast<std::size_t>(bitmap.BitsPerPixel()) +
                                  7) /
                                 8;
    // ScanLine counts from the top for either row order, so walking from the last row to row 0
    // gives the bottom-up order the positive height promises.
    for (int row = bitmap.Height() - 1; row >= 0; --row) {
        const std::uint8_t* line = bitmap.ScanLine(row);
        out.insert(out.end(), line, line + rowBytes);
        out.resize(out.size() + (stride - rowBytes), 0);  // the padding is always zero
    }
    return out;
}

}  // namespace common
