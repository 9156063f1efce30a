/*
 * Holds pixels at 1, 4, 8, 24 or 32 bits per pixel in rows padded to four bytes, with a colour
 * table only for the indexed depths, and copies rectangles between bitmaps by the colour each
 * pixel shows. Reset checks the format and size and only then swaps in new storage, so a failed
 * call leaves the bitmap unchanged. Every pixel access turns a logical row into a memory row for
 * either row order and then unpacks or packs the value at that depth. The rectangle copy clips
 * against both bitmaps, then turns source colours into target values through a per-index map, a
 * whole-byte map or a cache of the last colour.
 */
#include "common/Bitmap.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "common/GeneralError.h"

namespace common {

namespace {

bool IsKnownFormat(PixelFormat format) {
    switch (format) {
        case PixelFormat::k1Bit:
        case PixelFormat::k4Bit:
        case PixelFormat::k8Bit:
        case PixelFormat::k24Bit:
        case PixelFormat::k32Bit:
            return true;
    }
    return false;
}

bool IsIndexed(PixelFormat format) {
    // Format values are bit counts, so 1, 4 and 8 are the indexed formats and 24 and 32 are not.
    return static_cast<int>(format) <= 8;
}

std::uint32_t ReadValue(const std::uint8_t* row, int x, int bits) {
    switch (bits) {
        case 1:
            // Bits pack most significant first: x = 10 is in byte 1, shifted right by 7 - 2 = 5.
            return (row[x >> 3] >> (7 - (x & 7))) & 1u;
        case 4:
            // An even x is the high nibble and an odd x the low one: x = 3 reads the low nibble of
            // byte 1.
            return (x & 1) ? (row[x >> 1] & 0x0Fu) : (row[x >> 1] >> 4);
        case 8:
            return row[x];
        case 24: {
            const std::uint8_t* p = row + static_cast<std::ptrdiff_t>(x) * 3;
            // The first byte is the lowest: bytes 0x10, 0x20, 0x30 give 0x302010.
            return p[0] | (p[1] << 8) | (static_cast<std::uint32_t>(p[2]) << 16);
        }
        // The default case is 32 bits, and its fourth byte lands in the top 8 bits of the value.
        default: {
            const std::uint8_t* p = row + static_cast<std::ptrdiff_t>(x) * 4;
            return p[0] | (p[1] << 8) | (static_cast<std::uint32_t>(p[2]) << 16) |
                   (static_cast<std::uint32_t>(p[3]) << 24);
        }
    }
}

void WriteValue(std::uint8_t* row, int x, int bits, std::uint32_t value) {
    switch (bits) {
        case 1: {
            // The mask picks the pixel's bit, most significant first; only bit 0 of the value is
            // stored and the other seven pixels keep their bits.
            const auto mask = static_cast<std::uint8_t>(0x80u >> (x & 7));
            row[x >> 3] = static_cast<std::uint8_t>((value & 1u) ? (row[x >> 3] | mask)
                                                                 : (row[x >> 3] & ~mask));
            break;
        }
        case 4: {
            std::uint8_t& byte = row[x >> 1];
            // The other nibble of the byte is kept, and only the low 4 bits of the value are
            // stored.
            byte = (x & 1) ? static_cast<std::uint8_t>((byte & 0xF0u) | (value & 0x0Fu))
                           : static_cast<std::uint8_t>((byte & 0x0Fu) | ((value & 0x0Fu) << 4));
            break;
        }
        case 8:
            row[x] = static_cast<std::uint8_t>(value);
            break;
        case 24: {
            std::uint8_t* p = row + static_cast<std::ptrdiff_t>(x) * 3;
            p[0] = static_cast<std::uint8_t>(value);
            p[1] = static_cast<std::uint8_t>(value >> 8);
            p[2] = static_cast<std::uint8_t>(value >> 16);
            break;
        }
        default: {
            std::uint8_t* p = row + static_cast<std::ptrdiff_t>(x) * 4;
            p[0] = static_cast<std::uint8_t>(value);
            p[1] = static_cast<std::uint8_t>(value >> 8);
            p[2] = static_cast<std::uint8_t>(value >> 16);
            p[3] = static_cast<std::uint8_t>(value >> 24);
            break;
        }
    }
}

std::uint32_t ToRgb(const RgbQuad& entry) {
    // Packs as 0xRRGGBB, the layout that true-colour pixel values have once their top byte is
    // masked off.
    return (static_cast<std::uint32_t>(entry.red) << 16) | (entry.green << 8) | entry.blue;
}

// The entry showing exactly `rgb`, else the nearest by squared RGB distance; the lowest index
// wins ties, which an exact match is a case of.
std::uint32_t NearestIndex(const std::vector<RgbQuad>& table, std::uint32_t rgb) {
    const int red = static_cast<int>((rgb >> 16) & 0xFF);
    const int green = static_cast<int>((rgb >> 8) & 0xFF);
    const int blue = static_cast<int>(rgb & 0xFF);
    std::uint32_t best = 0;
    // The start is above any real distance (at most 3 x 255 x 255 = 195,075), so a non-empty table
    // always sets best; an empty table returns index 0.
    int bestDistance = 0x7FFFFFFF;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const int dr = table[i].red - red;
        const int dg = table[i].green - green;
        const int db = table[i].blue - blue;
        const int distance = dr * dr + dg * dg + db * db;
        // Strict less-than keeps the earlier entry on a tie, and a zero distance stops the search
        // because nothing can beat it.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<std::uint32_t>(i);
            if (distance == 0) {
                break;
            }
        }
    }
    return best;
}

// The value the target stores for a pixel showing `rgb`.
std::uint32_t TargetValue(const Bitmap& dst, const std::vector<RgbQuad>& dstTable,
                          std::uint32_t rgb) {
    // A true-colour target stores the RGB value itself, with no table lookup.
    return IsIndexed(dst.Format()) ? NearestIndex(dstTable, rgb) : rgb;
}

std::vector<RgbQuad> TableOf(const Bitmap& bitmap) {
    std::vector<RgbQuad> table(static_cast<std::size_t>(bitmap.ColorTableSize()));
    bitmap.GetColorTable(0, bitmap.ColorTableSize(), table.data());
    return table;
}

// Both bitmaps 4 bits per pixel: every source index maps to one target index, and when both
// rectangles start on a byte boundary whole bytes map through a 256-entry table.
void Copy4To4(const Bitmap& src, int srcX, int srcY, int width, int height, Bitmap& dst, int dstX,
              int dstY, const std::array<std::uint8_t, 16>& map) {
    if ((srcX & 1) == 0 && (dstX & 1) == 0) {
        // Each byte's two nibbles are mapped independently: with map[1] = 5 and map[2] = 7, byte
        // 0x12 becomes 0x57.
        std::array<std::uint8_t, 256> byteMap{};
        for (int b = 0; b < 256; ++b) {
            byteMap[static_cast<std::size_t>(b)] =
                static_cast<std::uint8_t>((map[static_cast<std::size_t>(b >> 4)] << 4) |
                                          map[static_cast<std::size_t>(b & 15)]);
        }
        // An odd width leaves one pixel in the high nibble of one more byte; the target's low
        // nibble there belongs to a pixel outside the rectangle and is kept.
        const int wholeBytes = width / 2;
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* in = src.ScanLine(srcY + y) + srcX / 2;
            std::uint8_t* out = dst.ScanLine(dstY + y) + dstX / 2;
            for (int i = 0; i < wholeBytes; ++i) {
                out[i] = byteMap[in[i]];
            }
            if (width & 1) {
                const std::uint8_t left = map[static_cast<std::size_t>(in[wholeBytes] >> 4)];
                out[wholeBytes] = static_cast<std::uint8_t>((out[wholeBytes] & 0x0F) | (left << 4));
            }
        }
        return;
    }
    // When either start is odd, pixels move between nibble positions, so they are copied one at a
    // time.
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* in = src.ScanLine(srcY + y);
        std::uint8_t* out = dst.ScanLine(dstY + y);
        for (int x = 0; x < width; ++x) {
            WriteValue(out, dstX + x, 4, map[ReadValue(in, srcX + x, 4)]);
        }
    }
}

}  // namespace

Bitmap::Bitmap(PixelFormat format, int width, int height, RowOrder order) {
    Reset(format, width, height, order);
}

void Bitmap::Reset(PixelFormat format, int width, int height, RowOrder order) {
    if (!IsKnownFormat(format)) {
        throw GeneralError("unsupported pixel format of " +
                           std::to_string(static_cast<int>(format)) + " bits per pixel");
    }
    // Negative sizes and sizes past kMaxDimension are refused before any arithmetic uses them.
    if (width < 0 || height < 0 || width > kMaxDimension || height > kMaxDimension) {
        throw GeneralError("bitmap size " + std::to_string(width) + " x " + std::to_string(height) +
                           " is out of range");
    }
    const int bits = static_cast<int>(format);
    // Each row is rounded up to whole 32-bit words: width 10 at 4 bits is 40 bits, which becomes
    // 64 bits, or 8 bytes.
    const std::int64_t stride = (static_cast<std::int64_t>(width) * bits + 31) / 32 * 4;
    // The product stays 64-bit so it can be checked against kMaxPixelBytes before the stride is
    // narrowed to int.
    const std::int64_t bytes = stride * height;
    if (bytes > kMaxPixelBytes) {
        throw GeneralError("bitmap size " + std::to_string(width) + " x " + std::to_string(height) +
                           " needs too much memory");
    }
    // Allocate before touching the members so that a failure leaves the bitmap as it was.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(bytes));
    // An indexed format gets 2 to the power of its bits entries, 16 at 4 bits, all zero; a
    // true-colour format gets no table.
    std::vector<RgbQuad> colors(IsIndexed(format) ? (std::size_t{1} << bits) : 0);
    format_ = format;
    width_ = width;
    height_ = height;
    order_ = order;
    stride_ = static_cast<int>(stride);
    pixels_ = std::move(pixels);
    colors_ = std::move(colors);
}

std::uint8_t* Bitmap::ScanLine(int row) {
    // With bottom-up order, logical row 0 is the last in memory: for height 200, row 0 is memory
    // row 199.
    const int memoryRow = order_ == RowOrder::kBottomUp ? height_ - 1 - row : row;
    return pixels_.data() + static_cast<std::ptrdiff_t>(memoryRow) * stride_;
}

const std::uint8_t* Bitmap::ScanLine(int row) const {
    const int memoryRow = order_ == RowOrder::kBottomUp ? height_ - 1 - row : row;
    return pixels_.data() + static_cast<std::ptrdiff_t>(memoryRow) * stride_;
}

int Bitmap::GetColorTable(int first, int count, RgbQuad* entries) const {
    // A bad start or a count of zero or less copies nothing and returns 0; a count past the end is
    // cut, so first 14 and count 5 in a 16-entry table copy 2.
    if (first < 0 || count <= 0 || first >= ColorTableSize()) {
        return 0;
    }
    const int handled = std::min(count, ColorTableSize() - first);
    std::copy_n(colors_.begin() + first, handled, entries);
    return handled;
}

int Bitmap::SetColorTable(int first, int count, const RgbQuad* entries) {
    if (first < 0 || count <= 0 || first >= ColorTableSize()) {
        return 0;
    }
    const int handled = std::min(count, ColorTableSize() - first);
    std::copy_n(entries, handled, colors_.begin() + first);
    return handled;
}

std::uint32_t Bitmap::PixelColor(int x, int y) const {
    const std::uint32_t value = PixelValue(x, y);
    if (IsIndexed(format_)) {
        // An index with no table entry reads as 0.
        return value < colors_.size() ? ToRgb(colors_[value]) : 0;
    }
    // The fourth byte of a 32-bit pixel is dropped from the colour.
    return value & 0x00FFFFFFu;
}

std::uint32_t Bitmap::PixelValue(int x, int y) const {
    // Reads off the bitmap give 0, and writes off it are ignored below, so callers need not clip
    // single pixels.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return 0;
    }
    return ReadValue(ScanLine(y), x, BitsPerPixel());
}

void Bitmap::SetPixelValue(int x, int y, std::uint32_t value) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    WriteValue(ScanLine(y), x, BitsPerPixel(), value);
}

void Bitmap::FillBlack() {
    std::uint8_t pattern = 0;
    if (IsIndexed(format_)) {
        // Black is the entry nearest 0x000000, and its index is repeated across every pixel of a
        // byte: index 3 at 4 bits gives 0x33, index 1 at 1 bit gives 0xFF. True-colour bitmaps
        // keep the pattern 0, which is black.
        const std::uint32_t index = NearestIndex(colors_, 0);
        switch (format_) {
            case PixelFormat::k1Bit:
                pattern = index ? 0xFF : 0x00;
                break;
            case PixelFormat::k4Bit:
                pattern = static_cast<std::uint8_t>(index * 0x11);
                break;
            default:
                pattern = static_cast<std::uint8_t>(index);
                break;
        }
    }
    std::fill(pixels_.begin(), pixels_.end(), pattern);
}

void Bitmap::DrawFrame(int left, int top, int width, int height, std::uint32_t value) {
    if (width <= 0 || height <= 0) {
        return;
    }
    // 64 bits: a frame near INT_MAX must not wrap round into the bitmap.
    const std::int64_t right = static_cast<std::int64_t>(left) + width - 1;
    const std::int64_t bottom = static_cast<std::int64_t>(top) + height - 1;
    // A side outside the bitmap is skipped and the others are clipped, so a frame lying partly off
    // the bitmap draws only its visible parts.
    const auto horizontal = [&](std::int64_t y) {
        if (y < 0 || y >= height_) {
            return;
        }
        const std::int64_t from = std::max<std::int64_t>(left, 0);
        const std::int64_t to = std::min<std::int64_t>(right, width_ - 1);
        std::uint8_t* row = ScanLine(static_cast<int>(y));
        for (std::int64_t x = from; x <= to; ++x) {
            WriteValue(row, static_cast<int>(x), BitsPerPixel(), value);
        }
    };
    const auto vertical = [&](std::int64_t x) {
        if (x < 0 || x >= width_) {
            return;
        }
        const std::int64_t from = std::max<std::int64_t>(top, 0);
        const std::int64_t to = std::min<std::int64_t>(bottom, height_ - 1);
        for (std::int64_t y = from; y <= to; ++y) {
            WriteValue(ScanLine(static_cast<int>(y)), static_cast<int>(x), BitsPerPixel(), value);
        }
    };
    // The corners are written by both a horizontal and a vertical side, with the same value each
    // time.
    horizontal(top);
    horizontal(bottom);
    vertical(left);
    vertical(right);
}

void CopyRectByColor(const Bitmap& src, int srcX, int srcY, int width, int height, Bitmap& dst,
                     int dstX, int dstY) {
    if (&src == &dst) {
        // Reading and writing one pixel memory would let early rows overwrite later sources.
        const Bitmap copy = src;
        CopyRectByColor(copy, srcX, srcY, width, height, dst, dstX, dstY);
        return;
    }
    // Clip in 64 bits against both bitmaps; moving one corner moves the other with it.
    std::int64_t sx = srcX, sy = srcY, dx = dstX, dy = dstY, w = width, h = height;
    const auto clipStart = [](std::int64_t& a, std::int64_t& b, std::int64_t& size) {
        // Both corners move by as much as the more negative start: srcX = -3 and dstX = 5 shift
        // both by 3, giving 0 and 8, and the width shrinks by 3.
        const std::int64_t shift = std::max<std::int64_t>({0, -a, -b});
        a += shift;
        b += shift;
        size -= shift;
    };
    clipStart(sx, dx, w);
    clipStart(sy, dy, h);
    // The width is then cut to what fits in both bitmaps; a start past either edge leaves zero or
    // less, and the copy ends below.
    w = std::min({w, src.Width() - sx, dst.Width() - dx});
    h = std::min({h, src.Height() - sy, dst.Height() - dy});
    if (w <= 0 || h <= 0) {
        return;
    }
    const int x0 = static_cast<int>(sx), y0 = static_cast<int>(sy);
    const int x1 = static_cast<int>(dx), y1 = static_cast<int>(dy);
    const int cw = static_cast<int>(w), ch = static_cast<int>(h);

    // The target table is read once; for a true-colour target it is empty and goes unused.
    const std::vector<RgbQuad> dstTable = TableOf(dst);
    const int srcBits = src.BitsPerPixel();
    const int dstBits = dst.BitsPerPixel();

    if (IsIndexed(src.Format())) {
        // Each source index is looked up once; the pixels then only go through the map.
        const std::vector<RgbQuad> srcTable = TableOf(src);
        // One lookup per source index (16 at 4 bits, 256 at 8), however many pixels use it.
        std::vector<std::uint32_t> map(srcTable.size());
        for (std::size_t i = 0; i < srcTable.size(); ++i) {
            map[i] = TargetValue(dst, dstTable, ToRgb(srcTable[i]));
        }
        if (srcBits == 4 && dstBits == 4) {
            std::array<std::uint8_t, 16> map4{};
            // A 4-bit source has exactly 16 entries, and a 4-bit target's nearest index is below
            // 16, so each mapped value fits in a nibble.
            for (std::size_t i = 0; i < 16; ++i) {
                map4[i] = static_cast<std::uint8_t>(map[i]);
            }
            Copy4To4(src, x0, y0, cw, ch, dst, x1, y1, map4);
            return;
        }
        for (int y = 0; y < ch; ++y) {
            const std::uint8_t* in = src.ScanLine(y0 + y);
            std::uint8_t* out = dst.ScanLine(y1 + y);
            for (int x = 0; x < cw; ++x) {
                WriteValue(out, x1 + x, dstBits, map[ReadValue(in, x0 + x, srcBits)]);
            }
        }
        return;
    }

    // True-colour source: remember the last colour, as neighbouring pixels mostly repeat it.
    std::uint32_t lastRgb = 0;
    // The cache starts as the pair (0, black's target value), so it is consistent before the first
    // pixel is read.
    std::uint32_t lastValue = TargetValue(dst, dstTable, 0);
    for (int y = 0; y < ch; ++y) {
        const std::uint8_t* in = src.ScanLine(y0 + y);
        std::uint8_t* out = dst.ScanLine(y1 + y);
        for (int x = 0; x < cw; ++x) {
            // The top byte is masked, so differences in a 32-bit pixel's fourth byte neither break
            // the cache nor change the colour match.
            const std::uint32_t rgb = ReadValue(in, x0 + x, srcBits) & 0x00FFFFFFu;
            if (rgb != lastRgb) {
                lastRgb = rgb;
                lastValue = TargetValue(dst, dstTable, rgb);
            }
            WriteValue(out, x1 + x, dstBits, lastValue);
        }
    }
}

}  // namespace common
