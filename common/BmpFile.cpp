/*
 * Turns the bytes of a BMP file into a Bitmap. ReadLayout checks every header field and fills a
 * Layout, answering a refusal sentence from `cause` or an empty string. DecodeBmp then refuses
 * implausible RLE sizes, builds a fresh Bitmap in the file's row order, loads the colour table,
 * and hands the pixels to one of four paths: the RLE expander, a straight row copy, a 32-bit byte
 * copy, or a per-pixel bit-field conversion. The copy routines index the file without their own
 * bounds checks, so they must run only after ReadLayout has succeeded for the same file.
 */
#include "common/BmpFile.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstring>

#include "common/BmpRle.h"

namespace common {

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiRle8 = 1;
constexpr std::uint32_t kBiRle4 = 2;
constexpr std::uint32_t kBiBitfields = 3;

// The reasons a file is refused, phrased in one place: sentences the user reads after
// "<name> を読み込めません。".
namespace cause {
constexpr const char* kTruncated = "ファイルが途中で切れています。";
constexpr const char* kNoSignature = "BMP の識別子 \"BM\" で始まっていません。";
constexpr const char* kTopDownRle = "上から下へ並ぶビットマップは RLE 圧縮できません。";
constexpr const char* kTooLarge = "画像が大きすぎます。";
constexpr const char* kRleTooLarge = "この大きさの画像にしては RLE データが短すぎます。";
constexpr const char* kPixelsPastEnd = "画素データがファイルの終わりを越えています。";
constexpr const char* kMasksPastEnd = "ビットフィールドのマスクがファイルの終わりを越えています。";

// A sentence with the offending value in parentheses before its full stop.
std::string Numbered(const char* text, std::int64_t value) {
    // For example, Numbered(text, 12) appends a parenthesised 12 and the closing full stop.
    return std::string(text) + "（" + std::to_string(value) + "）。";
}
}  // namespace cause

// Callers make sure that `at + 1` lies inside the file.
std::uint16_t U16(std::span<const std::uint8_t> file, std::size_t at) {
    return static_cast<std::uint16_t>(file[at] | (file[at + 1] << 8));
}

std::uint32_t U32(std::span<const std::uint8_t> file, std::size_t at) {
    return file[at] | (file[at + 1] << 8) | (static_cast<std::uint32_t>(file[at + 2]) << 16) |
           (static_cast<std::uint32_t>(file[at + 3]) << 24);
}

// Width and height are signed in the 40-byte and larger headers; a negative height marks top-down
// rows.
std::int32_t I32(std::span<const std::uint8_t> file, std::size_t at) {
    return static_cast<std::int32_t>(U32(file, at));
}

// One colour channel of a bit-field pixel, scaled from the mask's width to 0-255.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint64_t max = 0;

    // Scales with rounding: a 5-bit value of 16 with max 31 gives (16 * 255 + 15) / 31 = 132, and
    // 31 gives 255. A zero mask makes the channel read as 0.
    std::uint32_t Extract(std::uint32_t pixel) const {
        if (max == 0) {
            return 0;
        }
        const std::uint64_t value = (pixel & mask) >> shift;
        return static_cast<std::uint32_t>((value * 255 + max / 2) / max);
    }
};

bool MakeChannel(std::uint32_t mask, Channel& channel) {
    channel.mask = mask;
    if (mask == 0) {
        return true;
    }
    // A contiguous run shifted down is of the form 2^n - 1, so adding one clears every bit. For
    // mask 0x03E0 the shift is 5, bits is 0x1F and 0x1F & 0x20 is 0. For 0x0500 bits is 5, and 5 &
    // 6 is 4, so it is refused. The 64-bit addition keeps 0xFFFFFFFF from wrapping to 0.
    channel.shift = std::countr_zero(mask);
    const std::uint32_t bits = mask >> channel.shift;
    if ((bits & (bits + 1ull)) != 0) {
        return false;  // not one contiguous run of ones
    }
    channel.max = bits;
    return true;
}

// What the headers say, once every field has been checked.
struct Layout {
    std::int64_t width = 0;
    std::int64_t height = 0;
    bool topDown = false;
    int bits = 0;
    std::uint32_t compression = kBiRgb;
    std::array<std::uint32_t, 3> masks{};  // red, green, blue
    std::size_t tableOffset = 0;
    std::size_t tableEntries = 0;
    std::size_t entrySize = 4;
    std::size_t pixelOffset = 0;
};

// Only called with depths ReadLayout has accepted, so the default case is reached only for 16 and
// 24 bits.
PixelFormat OutputFormat(int bits) {
    switch (bits) {
        case 1:
            return PixelFormat::k1Bit;
        case 4:
            return PixelFormat::k4Bit;
        case 8:
            return PixelFormat::k8Bit;
        case 32:
            return PixelFormat::k32Bit;
        default:
            return PixelFormat::k24Bit;  // 16-bit files widen to 24 bits
    }
}

// 12 is the core header, 40 the info header, 64 the OS/2 header, 108 and 124 the V4 and V5
// headers. Any other size is refused before its fields are read.
bool KnownHeaderSize(std::uint32_t size) {
    return size == 12 || size == 40 || size == 52 || size == 56 || size == 64 || size == 108 ||
           size == 124;
}

// Reads and checks the headers; an empty answer means `layout` is complete and consistent with
// the file's size.
std::string ReadLayout(std::span<const std::uint8_t> file, Layout& layout) {
    if (file.size() < 2) {
        return cause::kTruncated;
    }
    if (file[0] != 'B' || file[1] != 'M') {
        return cause::kNoSignature;
    }
    // Four more bytes are needed to read the header size at offset 14.
    if (file.size() < kFileHeaderSize + 4) {
        return cause::kTruncated;
    }
    const std::uint32_t headerSize = U32(file, 14);
    if (!KnownHeaderSize(headerSize)) {
        return cause::Numbered("対応していないヘッダーサイズです", headerSize);
    }
    if (file.size() < kFileHeaderSize + headerSize) {
        return cause::kTruncated;
    }
    const std::size_t h = kFileHeaderSize;
    std::int64_t rawHeight = 0;
    std::uint32_t planes = 0;
    std::uint32_t colorsUsed = 0;
    // The core header stores width and height as unsigned 16-bit values, so such a file is never
    // top-down. Its colour entries are 3 bytes, and it has no compression or colours-used field,
    // so both stay at their defaults.
    if (headerSize == 12) {
        layout.width = U16(file, h + 4);
        rawHeight = U16(file, h + 6);
        planes = U16(file, h + 8);
        layout.bits = U16(file, h + 10);
        layout.entrySize = 3;
    } else {
        layout.width = I32(file, h + 4);
        rawHeight = I32(file, h + 8);
        planes = U16(file, h + 12);
        layout.bits = U16(file, h + 14);
        layout.compression = U32(file, h + 16);
        colorsUsed = U32(file, h + 32);
    }
    if (planes != 1) {
        return cause::Numbered("カラープレーン数が 1 ではありません", planes);
    }
    const int bits = layout.bits;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
        return cause::Numbered("対応していない色深度です", bits);
    }
    const std::uint32_t compression = layout.compression;
    // Compression 3 and 4 of the 64-byte OS/2 header are Huffman and RLE24, not bit fields.
    const bool compressionFits =
        compression == kBiRgb || (compression == kBiRle8 && bits == 8) ||
        (compression == kBiRle4 && bits == 4) ||
        (compression == kBiBitfields && (bits == 16 || bits == 32) && headerSize != 64);
    if (!compressionFits) {
        return "対応していない圧縮形式です（圧縮 " + std::to_string(compression) + "、" +
               std::to_string(bits) + " ビット/画素）。";
    }
    layout.topDown = rawHeight < 0;
    // rawHeight is 64-bit, so negating the most negative 32-bit height cannot overflow.
    layout.height = rawHeight < 0 ? -rawHeight : rawHeight;
    if (layout.width <= 0 || layout.width > Bitmap::kMaxDimension) {
        return cause::Numbered("対応していない画像の幅です", layout.width);
    }
    if (layout.height == 0 || layout.height > Bitmap::kMaxDimension) {
        // The message shows the height as stored, sign included.
        return cause::Numbered("対応していない画像の高さです", rawHeight);
    }
    const bool rle = compression == kBiRle8 || compression == kBiRle4;
    if (rle && layout.topDown) {
        return cause::kTopDownRle;
    }
    const int outBits = static_cast<int>(OutputFormat(bits));
    // Measured with the output depth, since 16-bit files grow to 24 bits in memory. Because width
    // and height are already capped, this 64-bit product cannot overflow.
    if ((layout.width * outBits + 31) / 32 * 4 * layout.height > Bitmap::kMaxPixelBytes) {
        return cause::kTooLarge;
    }

    std::size_t headersEnd = kFileHeaderSize + headerSize;
    if (compression == kBiBitfields) {
        // The three masks follow a 40-byte header and sit inside every larger one.
        constexpr std::size_t kMasksEnd = kFileHeaderSize + kInfoHeaderSize + 12;
        if (file.size() < kMasksEnd) {
            return cause::kMasksPastEnd;
        }
        headersEnd = std::max(headersEnd, kMasksEnd);
        for (std::size_t i = 0; i < 3; ++i) {
            layout.masks[i] = U32(file, kFileHeaderSize + kInfoHeaderSize + 4 * i);
        }
    } else if (bits == 16) {
        // Without BI_BITFIELDS the defaults apply: 5-5-5 for 16 bits, 8-8-8 for 32 bits. Other
        // depths keep all-zero masks, which the loop below accepts.
        layout.masks = {0x7C00, 0x03E0, 0x001F};
    } else if (bits == 32) {
        layout.masks = {0xFF0000, 0x00FF00, 0x0000FF};
    }
    for (const std::uint32_t mask : layout.masks) {
        Channel channel;
        // A 16-bit pixel is read as two bytes, so a mask above bit 15 could never match.
        if (!MakeChannel(mask, channel) || (bits == 16 && mask > 0xFFFF)) {
            char text[16];
            std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(mask));
            return std::string("使えないビットフィールドマスクです（") + text + "）。";
        }
    }

    const std::uint32_t fileOffset = U32(file, 10);
    // The colour table is read from headersEnd up to this offset, so the offset may not point back
    // into the headers or masks.
    if (fileOffset < headersEnd) {
        return cause::Numbered("画素データの位置がヘッダーの中にあります", fileOffset);
    }
    if (fileOffset > file.size()) {
        return cause::Numbered("画素データの位置がファイルの終わりを越えています", fileOffset);
    }
    layout.pixelOffset = fileOffset;
    layout.tableOffset = headersEnd;
    // Only the indexed depths carry a table; for 16, 24 and 32 bits tableEntries stays 0.
    if (bits <= 8) {
        const std::uint32_t maxEntries = 1u << bits;
        if (colorsUsed > maxEntries) {
            return "カラーテーブルの " + std::to_string(colorsUsed) + " 色は " +
                   std::to_string(bits) + " ビット/画素で使える色数を超えています。";
        }
        const std::size_t wanted = colorsUsed == 0 ? maxEntries : colorsUsed;
        // A table cut short by the pixel data keeps the entries that come before it; the rest
        // stay black.
        layout.tableEntries = std::min(wanted, (fileOffset - headersEnd) / layout.entrySize);
    }

    if (!rle) {
        // The last row need not carry its padding. For width 3 at 24 bits the stride is 12 and the
        // last row 9 bytes, so two rows need 12 + 9 = 21 bytes.
        const std::int64_t stride = (layout.width * bits + 31) / 32 * 4;
        const std::int64_t lastRow = (layout.width * bits + 7) / 8;
        const std::int64_t needed = stride * (layout.height - 1) + lastRow;
        // RLE data is not measured here; DecodeBmpRle stops at the end of the span it is given.
        if (needed > static_cast<std::int64_t>(file.size() - fileOffset)) {
            return cause::kPixelsPastEnd;
        }
    }
    return {};
}

// Used for 1, 4, 8 and 24 bits. The bitmap keeps the file's depth there, so its stride equals the
// file's and one offset serves both.
void CopyIndexedOrPacked(std::span<const std::uint8_t> file, const Layout& layout, Bitmap& bitmap) {
    const std::size_t stride = static_cast<std::size_t>(bitmap.Stride());
    const std::size_t rowBytes = static_cast<std::size_t>((layout.width * layout.bits + 7) / 8);
    const std::uint8_t* source = file.data() + layout.pixelOffset;
    // File and bitmap keep the same row order, so memory rows line up one to one.
    for (std::int64_t row = 0; row < layout.height; ++row) {
        // Bits() is in memory order, not ScanLine order, so top-down and bottom-up files both copy
        // row for row.
        std::memcpy(bitmap.Bits() + row * stride, source + row * stride, rowBytes);
    }
}

// Taken for 32-bit files whose masks are the standard ones. Blue, green and red keep their bytes;
// only the fourth byte is rewritten.
void Copy32Rgb(std::span<const std::uint8_t> file, const Layout& layout, Bitmap& bitmap) {
    const std::size_t stride = static_cast<std::size_t>(bitmap.Stride());
    const std::uint8_t* source = file.data() + layout.pixelOffset;
    for (std::int64_t row = 0; row < layout.height; ++row) {
        const std::uint8_t* in = source + row * stride;
        std::uint8_t* out = bitmap.Bits() + row * stride;
        for (std::int64_t x = 0; x < layout.width; ++x) {
            out[4 * x] = in[4 * x];
            out[4 * x + 1] = in[4 * x + 1];
            out[4 * x + 2] = in[4 * x + 2];
            out[4 * x + 3] = 0;  // the fourth byte carries no colour
        }
    }
}

// Takes every other 16- and 32-bit file. The file's own stride is computed here because a 16-bit
// file goes into a 24-bit bitmap whose stride differs.
void CopyBitfields(std::span<const std::uint8_t> file, const Layout& layout, Bitmap& bitmap) {
    std::array<Channel, 3> channels;
    for (std::size_t i = 0; i < 3; ++i) {
        // The answer is ignored because ReadLayout has already refused any mask MakeChannel would
        // reject.
        MakeChannel(layout.masks[i], channels[i]);
    }
    const int pixelBytes = layout.bits / 8;
    const std::int64_t inStride = (layout.width * layout.bits + 31) / 32 * 4;
    const std::uint8_t* source = file.data() + layout.pixelOffset;
    for (std::int64_t row = 0; row < layout.height; ++row) {
        const std::uint8_t* in = source + row * inStride;
        // SetPixelValue counts rows from the top, so a bottom-up file's first stored row becomes
        // the last image row.
        const int imageRow = static_cast<int>(layout.topDown ? row : layout.height - 1 - row);
        for (std::int64_t x = 0; x < layout.width; ++x) {
            const std::uint8_t* p = in + x * pixelBytes;
            std::uint32_t pixel = p[0] | (p[1] << 8);
            if (pixelBytes == 4) {
                pixel |= (static_cast<std::uint32_t>(p[2]) << 16) |
                         (static_cast<std::uint32_t>(p[3]) << 24);
            }
            const std::uint32_t rgb = (channels[0].Extract(pixel) << 16) |
                                      (channels[1].Extract(pixel) << 8) |
                                      channels[2].Extract(pixel);
            bitmap.SetPixelValue(static_cast<int>(x), imageRow, rgb);
        }
    }
}

// Copies blue, green and red in file order, with the reserved byte cleared. Works for 3- and
// 4-byte entries alike, and entries past tableEntries keep the black that Reset gave them.
void ReadColorTable(std::span<const std::uint8_t> file, const Layout& layout, Bitmap& bitmap) {
    std::vector<RgbQuad> entries(layout.tableEntries);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::uint8_t* p = file.data() + layout.tableOffset + i * layout.entrySize;
        entries[i] = RgbQuad{p[0], p[1], p[2], 0};
    }
    bitmap.SetColorTable(0, static_cast<int>(entries.size()), entries.data());
}

// A few bytes of RLE codes can claim a huge image of blank rows; such a file is refused before
// the bitmap is allocated. Real files stay far below 256 pixel bytes per byte of codes.
bool RleSizeIsPlausible(const Layout& layout, std::size_t fileSize) {
    // For example, a 10000 by 10000 RLE8 image needs 100,000,000 pixel bytes. With 100 bytes of
    // codes the limit is max(16 MiB, 25,600) = 16 MiB, so the file is refused, while 1 MiB of
    // codes would allow 256 MiB.
    constexpr std::int64_t kAlwaysAllowed = 16LL * 1024 * 1024;
    constexpr std::int64_t kPixelBytesPerCodeByte = 256;
    const std::int64_t pixelBytes = (layout.width * layout.bits + 31) / 32 * 4 * layout.height;
    const std::int64_t codeBytes =
        static_cast<std::int64_t>(fileSize) - static_cast<std::int64_t>(layout.pixelOffset);
    return pixelBytes <= std::max(kAlwaysAllowed, codeBytes * kPixelBytesPerCodeByte);
}

ImageResult Malformed(std::string text) {
    return {ImageStatus::kMalformed, std::move(text)};
}

}  // namespace

// Everything is built in a local Bitmap, so `out` changes only when the whole decode succeeds, and
// any refusal, RLE errors included, leaves it untouched.
ImageResult DecodeBmp(std::span<const std::uint8_t> file, Bitmap& out) {
    Layout layout;
    if (std::string refused = ReadLayout(file, layout); !refused.empty()) {
        return Malformed(std::move(refused));
    }
    const bool rle = layout.compression == kBiRle8 || layout.compression == kBiRle4;
    // Checked before Reset, so an implausible RLE file never causes the large allocation.
    if (rle && !RleSizeIsPlausible(layout, file.size())) {
        return Malformed(cause::kRleTooLarge);
    }
    Bitmap bitmap;
    const RowOrder order = layout.topDown ? RowOrder::kTopDown : RowOrder::kBottomUp;
    // Reset zeroes the pixels, and DecodeBmpRle relies on that for the pixels its data skips.
    bitmap.Reset(OutputFormat(layout.bits), static_cast<int>(layout.width),
                 static_cast<int>(layout.height), order);
    ReadColorTable(file, layout, bitmap);
    if (rle) {
        // ReadLayout has checked that pixelOffset is at most the file size, so the subspan is
        // valid, and empty when the two are equal.
        std::string refused = DecodeBmpRle(file.subspan(layout.pixelOffset), bitmap);
        if (!refused.empty()) {
            return Malformed(std::move(refused));
        }
    } else if (layout.bits <= 8 || layout.bits == 24) {
        CopyIndexedOrPacked(file, layout, bitmap);
    } else if (layout.bits == 32 &&
               layout.masks == std::array<std::uint32_t, 3>{0xFF0000, 0x00FF00, 0x0000FF}) {
        Copy32Rgb(file, layout, bitmap);
    } else {
        CopyBitfields(file, layout, bitmap);
    }
    out = std::move(bitmap);
    return {};
}

}  // namespace common
