/*
 * Converts between the game's data and bitmaps or palette file records, refusing bad arguments
 * with a negative code. A console colour holds 5 bits each of red, green and blue from the low
 * bits up. A 4-bit image is copied row by row with its nibbles swapped. Palettes pass through a
 * local 256-entry colour table, and palette records are written and read at fixed offsets with
 * little-endian helpers.
 */
#include "common/GameBmp.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <utility>

namespace common {

namespace {

// Expands a 5-bit console component to 8 bits by repeating its top bits below it, so that 31
// becomes 255 and the expansion survives the way back.
std::uint8_t Expand5(unsigned value) {
    value &= 0x1F;
    // Worked: 31 gives 248 | 7 = 255, and 16 gives 128 | 4 = 132, which RgbToConsoleColor shifts
    // back to 16 because the filled-in low three bits are dropped again.
    return static_cast<std::uint8_t>((value << 3) | (value >> 2));
}

// The number of colour-table entries for a colour depth; 0 for any other depth.
int EntriesOfDepth(int depth) {
    switch (depth) {
        case kDepth4Bit:
            return 16;
        case kDepth8Bit:
            return 256;
        default:
            return 0;
    }
}

bool FormatMatchesDepth(const Bitmap& bitmap, int depth) {
    return bitmap.BitsPerPixel() == depth;
}

// The game keeps the left pixel of a pair in the low nibble, the bitmap in the high one.
std::uint8_t SwapNibbles(std::uint8_t byte) {
    // The swap is its own inverse, so both directions use it: 0x12 (left pixel 2 in the game's low
    // nibble) becomes 0x21 with the left pixel in the high nibble.
    return static_cast<std::uint8_t>((byte << 4) | (byte >> 4));
}

bool IsImage4Bitmap(const Bitmap& bitmap) {
    // Rows are copied as Width / 2 bytes, so an odd width is refused rather than losing its last
    // pixel.
    return bitmap.Format() == PixelFormat::k4Bit && bitmap.Width() % 2 == 0;
}

// Distance from the start of one image row to the next; 0 asks for packed rows.
std::ptrdiff_t RowAdvance(int rowBytes, int stride) {
    return stride == 0 ? rowBytes : stride;
}

bool IsPaletteCount(int count) {
    return count == 16 || count == 256;
}

std::uint16_t ReadLe16(const std::uint8_t* bytes) {
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

void WriteLe32(std::uint8_t* bytes, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

void WriteLe16(std::uint8_t* bytes, std::uint16_t value) {
    bytes[0] = static_cast<std::uint8_t>(value);
    bytes[1] = static_cast<std::uint8_t>(value >> 8);
}

constexpr char kRiffId[4] = {'R', 'I', 'F', 'F'};
// The form type "PAL " and the id of the one chunk it holds, "data", side by side.
constexpr char kRiffPalData[8] = {'P', 'A', 'L', ' ', 'd', 'a', 't', 'a'};
constexpr std::uint16_t kRiffPalVersion = 0x0300;
constexpr int kRiffHeaderSize = 24;

constexpr char kEdgeId[8] = {'E', 'D', 'G', 'E', ' ', 'P', 'A', 'L'};
constexpr int kEdgeHeaderSize = 10;
constexpr int kEdgeEntries = 256;

}  // namespace

void ConsoleColorToRgb(std::uint16_t color, std::uint8_t& red, std::uint8_t& green,
                       std::uint8_t& blue) {
    // Bits 0-4 give red, 5-9 green and 10-14 blue; bit 15 is masked off by Expand5 and so has no
    // effect.
    red = Expand5(color);
    green = Expand5(color >> 5);
    blue = Expand5(color >> 10);
}

std::uint16_t RgbToConsoleColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    // Keeps the top 5 bits of each component, and bit 15 of the result is always 0; for example
    // (255, 0, 8) gives 31 | 0 | 1 << 10 = 1055.
    return static_cast<std::uint16_t>((red >> 3) | (green >> 3) << 5 | (blue >> 3) << 10);
}

void ReadConsolePalette(const std::uint8_t* bytes, int count, std::uint16_t* palette) {
    for (int i = 0; i < count; ++i) {
        // Word i starts at byte 2 * i, so `bytes` must hold 2 * count bytes.
        palette[i] = ReadLe16(bytes + 2 * i);
    }
}

void WriteConsolePalette(const std::uint16_t* palette, int count, std::uint8_t* bytes) {
    for (int i = 0; i < count; ++i) {
        WriteLe16(bytes + 2 * i, palette[i]);
    }
}

int Image4ToBitmap(const std::uint8_t* source, Bitmap& bitmap, int sourceStride) {
    if (!IsImage4Bitmap(bitmap)) {
        return -1;
    }
    if (sourceStride < 0) {
        return -2;
    }
    const int rowBytes = bitmap.Width() / 2;
    // With width 8 a row is 4 bytes: stride 0 steps 4 bytes per row, while a larger stride skips
    // padding at the end of each source row.
    const std::ptrdiff_t advance = RowAdvance(rowBytes, sourceStride);
    for (int row = 0; row < bitmap.Height(); ++row) {
        const std::uint8_t* in = source + row * advance;
        std::uint8_t* out = bitmap.ScanLine(row);
        for (int i = 0; i < rowBytes; ++i) {
            out[i] = SwapNibbles(in[i]);
        }
    }
    return 0;
}

int BitmapToImage4(const Bitmap& bitmap, std::uint8_t* destination, int destinationStride) {
    if (!IsImage4Bitmap(bitmap)) {
        return -1;
    }
    if (destinationStride < 0) {
        return -2;
    }
    const int rowBytes = bitmap.Width() / 2;
    const std::ptrdiff_t advance = RowAdvance(rowBytes, destinationStride);
    for (int row = 0; row < bitmap.Height(); ++row) {
        const std::uint8_t* in = bitmap.ScanLine(row);
        std::uint8_t* out = destination + row * advance;
        for (int i = 0; i < rowBytes; ++i) {
            out[i] = SwapNibbles(in[i]);
        }
    }
    return 0;
}

int PaletteToBitmap(int depth, const std::uint16_t* palette, Bitmap& bitmap) {
    const int count = EntriesOfDepth(depth);
    if (count == 0) {
        return -1;
    }
    if (!FormatMatchesDepth(bitmap, depth)) {
        return -2;
    }
    std::array<RgbQuad, 256> entries{};
    for (int i = 0; i < count; ++i) {
        ConsoleColorToRgb(palette[i], entries[i].red, entries[i].green, entries[i].blue);
    }
    // Only the first count entries of the 256-slot table are handed over; a bitmap that takes
    // fewer than count gives -3.
    return bitmap.SetColorTable(0, count, entries.data()) < count ? -3 : 0;
}

int BitmapToPalette(int depth, const Bitmap& bitmap, std::uint16_t* palette) {
    const int count = EntriesOfDepth(depth);
    if (count == 0) {
        return -1;
    }
    if (!FormatMatchesDepth(bitmap, depth)) {
        return -2;
    }
    std::array<RgbQuad, 256> entries{};
    if (bitmap.GetColorTable(0, count, entries.data()) < count) {
        return -3;
    }
    for (int i = 0; i < count; ++i) {
        // The way back drops the low 3 bits of each component, so a colour edited in the bitmap is
        // rounded down to the console's 5 bits.
        palette[i] = RgbToConsoleColor(entries[i].red, entries[i].green, entries[i].blue);
    }
    return 0;
}

int ShowBitmapCopy(int depth, const Bitmap& bitmap, Bitmap& shown) {
    const int count = EntriesOfDepth(depth);
    if (count == 0) {
        return -1;
    }
    if (!FormatMatchesDepth(bitmap, depth) || (depth == kDepth4Bit && bitmap.Width() % 2 != 0)) {
        return -2;
    }
    // At 8 bits a pixel is one byte and at 4 bits two pixels share one, so a width of 10 copies 5
    // bytes per row.
    const int rowBytes = depth == kDepth4Bit ? bitmap.Width() / 2 : bitmap.Width();

    // Built aside so that the control keeps its old picture when any step fails.
    Bitmap copy(bitmap.Format(), bitmap.Width(), bitmap.Height(), bitmap.Order());
    for (int row = 0; row < bitmap.Height(); ++row) {
        std::memcpy(copy.ScanLine(row), bitmap.ScanLine(row), static_cast<std::size_t>(rowBytes));
    }
    std::array<RgbQuad, 256> entries{};
    if (bitmap.GetColorTable(0, count, entries.data()) < count) {
        return -3;
    }
    if (copy.SetColorTable(0, count, entries.data()) < count) {
        return -4;
    }
    shown = std::move(copy);
    return 0;
}

int PaletteToRiffPal(int count, const std::uint16_t* palette, std::span<std::uint8_t> record) {
    // RiffPalSize(16) is 88 bytes: a 24-byte header, then 4 bytes per entry.
    if (!IsPaletteCount(count) || record.size() < static_cast<std::size_t>(RiffPalSize(count))) {
        return -1;
    }
    std::uint8_t* out = record.data();
    std::memcpy(out, kRiffId, sizeof kRiffId);
    // The RIFF size counts everything after its own 8 bytes: for 16 entries 4 * 16 + 16 = 80,
    // which with those 8 makes the 88-byte record.
    WriteLe32(out + 4, static_cast<std::uint32_t>(4 * count + 16));
    std::memcpy(out + 8, kRiffPalData, sizeof kRiffPalData);
    // The data chunk size covers the version and count words plus the entries: 4 * 16 + 4 = 68 for
    // 16 entries.
    WriteLe32(out + 16, static_cast<std::uint32_t>(4 * count + 4));
    WriteLe16(out + 20, kRiffPalVersion);
    WriteLe16(out + 22, static_cast<std::uint16_t>(count));
    for (int i = 0; i < count; ++i) {
        std::uint8_t* entry = out + kRiffHeaderSize + 4 * i;
        ConsoleColorToRgb(palette[i], entry[0], entry[1], entry[2]);
        entry[3] = 0;
    }
    return 0;
}

int RiffPalToPalette(int count, std::span<const std::uint8_t> record, std::uint16_t* palette) {
    if (!IsPaletteCount(count)) {
        return -1;
    }
    const std::uint8_t* in = record.data();
    // Only the ids, the version and, below, the entry count decide whether the record is accepted;
    // neither size field is read.
    if (record.size() < static_cast<std::size_t>(kRiffHeaderSize) ||
        std::memcmp(in, kRiffId, sizeof kRiffId) != 0 ||
        std::memcmp(in + 8, kRiffPalData, sizeof kRiffPalData) != 0 ||
        ReadLe16(in + 20) != kRiffPalVersion) {
        return -2;
    }
    // A record holding 256 entries can fill a 16-colour palette, since only the first count
    // entries are read, but one holding 16 cannot fill 256.
    if (ReadLe16(in + 22) < count) {
        return -3;
    }
    // The header promises the entries; a record cut short of them is no palette.
    if (record.size() < static_cast<std::size_t>(RiffPalSize(count))) {
        return -2;
    }
    for (int i = 0; i < count; ++i) {
        const std::uint8_t* entry = in + kRiffHeaderSize + 4 * i;
        palette[i] = RgbToConsoleColor(entry[0], entry[1], entry[2]);
    }
    return 0;
}

int PaletteToEdgePal(int count, const std::uint16_t* palette, std::span<std::uint8_t> record) {
    if (!IsPaletteCount(count) || record.size() < static_cast<std::size_t>(kEdgePalSize)) {
        return -1;
    }
    std::uint8_t* out = record.data();
    std::memcpy(out, kEdgeId, sizeof kEdgeId);
    WriteLe16(out + 8, 0);
    // All 256 slots are written whatever the count: with count 16, slots 16 to 255 are zeroed, so
    // the record is always 10 + 3 * 256 = 778 bytes.
    for (int i = 0; i < kEdgeEntries; ++i) {
        std::uint8_t* entry = out + kEdgeHeaderSize + 3 * i;
        if (i < count) {
            ConsoleColorToRgb(palette[i], entry[0], entry[1], entry[2]);
        } else {
            std::fill_n(entry, 3, std::uint8_t{0});
        }
    }
    return 0;
}

int EdgePalToPalette(int count, std::span<const std::uint8_t> record, std::uint16_t* palette) {
    if (!IsPaletteCount(count)) {
        return -1;
    }
    // The format has one size whatever the count.
    if (record.size() < static_cast<std::size_t>(kEdgePalSize) ||
        std::memcmp(record.data(), kEdgeId, sizeof kEdgeId) != 0) {
        return -2;
    }
    // Entries are 3 bytes each from offset 10; the word at offset 8 is neither checked nor used.
    for (int i = 0; i < count; ++i) {
        const std::uint8_t* entry = record.data() + kEdgeHeaderSize + 3 * i;
        palette[i] = RgbToConsoleColor(entry[0], entry[1], entry[2]);
    }
    return 0;
}

}  // namespace common
