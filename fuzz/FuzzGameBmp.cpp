// 4-bit images in and out of bitmaps at arbitrary sizes and strides. The rows lie in a buffer just
// as long as they reach, with the gaps between them poisoned for AddressSanitizer, so that a byte
// read or written outside the rows stops the run; whatever goes in must come back out unchanged.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "common/Bitmap.h"
#include "common/GameBmp.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/asan_interface.h>
#define VQ_POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define VQ_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#endif
#endif
#ifndef VQ_POISON
#define VQ_POISON(address, size) ((void)(address), (void)(size))
#define VQ_UNPOISON(address, size) ((void)(address), (void)(size))
#endif

namespace {

// Images larger than this are left out: they find nothing new and slow the search down.
constexpr std::int64_t kMaxBufferBytes = 256 << 10;

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

struct Layout {
    int width = 0;
    int height = 0;
    int stride = 0;  // as passed: 0 packs the rows
    std::int64_t advance = 0;
    std::int64_t rowBytes = 0;
    std::int64_t extent = 0;  // bytes from the first row's start to the last row's end

    std::int64_t RowStart(int row) const { return row * advance; }
};

Layout LayoutOf(int width, int height, int stride) {
    Layout layout{width, height, stride};
    layout.rowBytes = width / 2;
    layout.advance = stride == 0 ? layout.rowBytes : stride;
    layout.extent = height == 0 ? 0 : (height - 1) * layout.advance + layout.rowBytes;
    return layout;
}

// Which bytes of the buffer belong to some row; the rows may overlap when the stride is short.
std::vector<bool> RowBytes(const Layout& layout) {
    std::vector<bool> inRow(static_cast<std::size_t>(layout.extent), false);
    for (int row = 0; row < layout.height; ++row) {
        const auto start = static_cast<std::size_t>(layout.RowStart(row));
        std::fill_n(inRow.begin() + static_cast<std::ptrdiff_t>(start), layout.rowBytes, true);
    }
    return inRow;
}

// ASan marks memory in granules of 8 bytes, so a gap shorter than that may stay open; the
// comparisons afterwards catch writes into those.
void PoisonGaps(std::vector<std::uint8_t>& buffer, const Layout& layout) {
    const std::int64_t gap = layout.advance - layout.rowBytes;
    if (gap <= 0) {
        return;
    }
    for (int row = 0; row + 1 < layout.height; ++row) {
        VQ_POISON(buffer.data() + layout.RowStart(row) + layout.rowBytes,
                  static_cast<std::size_t>(gap));
    }
}

std::vector<std::uint8_t> Filled(std::size_t size, const std::vector<std::uint8_t>& content,
                                 std::uint8_t salt) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] =
            content.empty() ? salt : static_cast<std::uint8_t>(content[i % content.size()] ^ salt);
    }
    return bytes;
}

// The game's left pixel sits in the low nibble.
std::uint32_t ImagePixel(const std::vector<std::uint8_t>& image, const Layout& layout, int x,
                         int y) {
    const std::uint8_t byte = image[static_cast<std::size_t>(layout.RowStart(y) + x / 2)];
    return (x % 2 == 0) ? byte & 0x0Fu : byte >> 4;
}

// Image to bitmap and back: every pixel as in the image, every row byte back in its place, and
// the bytes between the rows never touched.
void RoundTripImage(const Layout& layout, common::Bitmap& bitmap,
                    const std::vector<std::uint8_t>& content) {
    const std::vector<bool> inRow = RowBytes(layout);
    std::vector<std::uint8_t> image = Filled(static_cast<std::size_t>(layout.extent), content, 0);
    PoisonGaps(image, layout);
    Check(common::Image4ToBitmap(image.data(), bitmap, layout.stride) == 0);
    for (int y = 0; y < layout.height; ++y) {
        // A bitmap keeps its left pixel in the high nibble.
        const std::uint8_t* row = bitmap.ScanLine(y);
        for (int x = 0; x < layout.width; ++x) {
            const std::uint32_t pixel = (x % 2 == 0) ? row[x / 2] >> 4 : row[x / 2] & 0x0Fu;
            Check(pixel == ImagePixel(image, layout, x, y));
        }
    }

    std::vector<std::uint8_t> back = Filled(image.size(), content, 0x5A);
    std::vector<std::uint8_t> gaps = back;
    PoisonGaps(back, layout);
    Check(common::BitmapToImage4(bitmap, back.data(), layout.stride) == 0);
    VQ_UNPOISON(back.data(), back.size());
    VQ_UNPOISON(image.data(), image.size());
    for (std::size_t i = 0; i < back.size(); ++i) {
        Check(back[i] == (inRow[i] ? image[i] : gaps[i]));
    }
}

// Bitmap to image and back gives the same pixels when no row overwrites another.
void RoundTripBitmap(const Layout& layout, const common::Bitmap& bitmap, common::Bitmap& again) {
    if (layout.stride != 0 && layout.stride < layout.rowBytes) {
        return;
    }
    std::vector<std::uint8_t> image(static_cast<std::size_t>(layout.extent));
    Check(common::BitmapToImage4(bitmap, image.data(), layout.stride) == 0);
    Check(common::Image4ToBitmap(image.data(), again, layout.stride) == 0);
    for (int y = 0; y < layout.height; ++y) {
        Check(std::equal(bitmap.ScanLine(y), bitmap.ScanLine(y) + layout.rowBytes,
                         again.ScanLine(y)));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const int width = in.ConsumeIntegralInRange(0, 512);
    const int height = in.ConsumeIntegralInRange(0, 256);
    const int stride = in.ConsumeIntegral<int>();
    const int formatChoice = in.ConsumeIntegralInRange(0, 7);
    const auto order = in.ConsumeBool() ? common::RowOrder::kTopDown : common::RowOrder::kBottomUp;
    const std::vector<std::uint8_t> content = in.ConsumeRemainingBytes<std::uint8_t>();

    const common::PixelFormat format = formatChoice == 0   ? common::PixelFormat::k8Bit
                                       : formatChoice == 1 ? common::PixelFormat::k1Bit
                                                           : common::PixelFormat::k4Bit;
    common::Bitmap bitmap(format, width, height, order);
    const std::vector<std::uint8_t> before(bitmap.Bits(),
                                           bitmap.Bits() + std::int64_t{bitmap.Stride()} * height);

    // A refusal touches neither side: a one-byte buffer is all there is to touch.
    const int expected =
        (format != common::PixelFormat::k4Bit || width % 2 != 0) ? -1 : (stride < 0 ? -2 : 0);
    if (expected != 0) {
        std::uint8_t lone = 0x77;
        Check(common::Image4ToBitmap(&lone, bitmap, stride) == expected);
        Check(common::BitmapToImage4(bitmap, &lone, stride) == expected);
        Check(lone == 0x77 && std::equal(before.begin(), before.end(), bitmap.Bits()));
        return 0;
    }

    const Layout layout = LayoutOf(width, height, stride);
    if (layout.extent > kMaxBufferBytes) {
        return 0;
    }
    RoundTripImage(layout, bitmap, content);
    common::Bitmap again(format, width, height, order);
    RoundTripBitmap(layout, bitmap, again);
    return 0;
}
