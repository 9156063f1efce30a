#include "viewer/core/MyBMP.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <numbers>
#include <vector>

namespace viewer {

namespace {

constexpr std::uint32_t kColorMask = 0x00FFFFFFu;
constexpr std::ptrdiff_t kPixelBytes = 4;

// Pixel memory is a byte array; memcpy keeps the 4-byte accesses free of aliasing questions and
// compiles to single loads and stores.
std::uint32_t LoadPixel(const std::uint8_t* p) {
    std::uint32_t value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

void StorePixel(std::uint8_t* p, std::uint32_t value) {
    std::memcpy(p, &value, sizeof value);
}

// Distance in bytes from the memory of row y to that of row y + 1.
std::ptrdiff_t RowStep(const common::Bitmap& bitmap) {
    const std::ptrdiff_t stride = bitmap.Stride();
    return bitmap.Order() == common::RowOrder::kTopDown ? stride : -stride;
}

std::ptrdiff_t RowOffset(const common::Bitmap& bitmap, std::int64_t row) {
    const std::int64_t memoryRow =
        bitmap.Order() == common::RowOrder::kTopDown ? row : bitmap.Height() - 1 - row;
    return static_cast<std::ptrdiff_t>(memoryRow * bitmap.Stride());
}

bool Is32Bit(const common::Bitmap& bitmap) {
    return bitmap.Format() == common::PixelFormat::k32Bit;
}

}  // namespace

int BltBitmap32(const common::Bitmap& src, int srcX, int srcY, int width, int height, bool useKey,
                ColorValue key, bool flipH, bool flipV, common::Bitmap& dst, int dstX, int dstY) {
    if (!Is32Bit(src) || srcX < 0 || srcY < 0 || width < 1 || height < 1) {
        return -1;
    }
    if (!Is32Bit(dst)) {
        return -2;
    }
    // 64 bits throughout: every argument may be near the ends of its range.
    const std::int64_t w = width;
    const std::int64_t h = height;
    if (srcX + w > src.Width() || srcY + h > src.Height()) {
        return -3;
    }
    if (dstX + w <= 0 || dstX >= dst.Width() || dstY + h <= 0 || dstY >= dst.Height()) {
        return 0;
    }

    // The part of the rectangle (i, j) that lands inside the target.
    const std::int64_t iFirst = std::max<std::int64_t>(0, -static_cast<std::int64_t>(dstX));
    const std::int64_t iEnd =
        std::min<std::int64_t>(w, dst.Width() - static_cast<std::int64_t>(dstX));
    const std::int64_t jFirst = std::max<std::int64_t>(0, -static_cast<std::int64_t>(dstY));
    const std::int64_t jEnd =
        std::min<std::int64_t>(h, dst.Height() - static_cast<std::int64_t>(dstY));

    // Source pixel of (iFirst, jFirst) and the steps for i + 1 and j + 1, mirroring included.
    const std::int64_t srcColumn = srcX + (flipH ? w - 1 - iFirst : iFirst);
    const std::int64_t srcRow = srcY + (flipV ? h - 1 - jFirst : jFirst);
    const std::uint8_t* srcStart =
        src.Bits() + RowOffset(src, srcRow) + static_cast<std::ptrdiff_t>(srcColumn) * kPixelBytes;
    const std::ptrdiff_t srcPixelStep = flipH ? -kPixelBytes : kPixelBytes;
    const std::ptrdiff_t srcRowStep = flipV ? -RowStep(src) : RowStep(src);

    std::uint8_t* dstStart = dst.Bits() + RowOffset(dst, dstY + jFirst) +
                             static_cast<std::ptrdiff_t>(dstX + iFirst) * kPixelBytes;
    const std::ptrdiff_t dstRowStep = RowStep(dst);

    const std::int64_t columns = iEnd - iFirst;
    const std::uint32_t keyPixel = KeyToPixel(key);
    for (std::int64_t j = jFirst; j < jEnd; ++j) {
        const std::uint8_t* s = srcStart;
        std::uint8_t* d = dstStart;
        for (std::int64_t n = 0; n < columns; ++n) {
            const std::uint32_t pixel = LoadPixel(s);
            if (!useKey || (pixel & kColorMask) != keyPixel) {
                StorePixel(d, pixel);
            }
            s += srcPixelStep;
            d += kPixelBytes;
        }
        srcStart += srcRowStep;
        dstStart += dstRowStep;
    }
    return 0;
}

RotationFactors RotationFactorsFor(float angle) {
    if (angle == 0.0f) {
        return {kFixedPointScale, 0};
    }
    if (angle == 90.0f) {
        return {0, -kFixedPointScale};
    }
    if (angle == 180.0f) {
        return {-kFixedPointScale, 0};
    }
    if (angle == 270.0f) {
        return {0, kFixedPointScale};
    }
    const long double t = -static_cast<long double>(angle) * std::numbers::pi_v<long double> / 180;
    const long double scale = kFixedPointScale;
    // The cast truncates toward zero; both values lie within +-1,000,000.
    return {static_cast<std::int64_t>(std::cos(t) * scale),
            static_cast<std::int64_t>(std::sin(t) * scale)};
}

int RotateBitmap32(const common::Bitmap& src, int srcCX, int srcCY, float angle, bool transparent,
                   ColorValue key, common::Bitmap& dst, int dstCX, int dstCY) {
    if (!Is32Bit(src)) {
        return -1;
    }
    if (!Is32Bit(dst) || dst.Width() > kMaxRotateTarget || dst.Height() > kMaxRotateTarget) {
        return -2;
    }
    const auto [C, S] = RotationFactorsFor(angle);
    const std::uint32_t keyPixel = KeyToPixel(key);
    const std::int64_t srcWidth = src.Width();
    const std::int64_t srcHeight = src.Height();

    // Memory of every source row, worked out once, so the inner loop multiplies nothing.
    std::vector<const std::uint8_t*> srcRows(static_cast<std::size_t>(srcHeight));
    for (std::int64_t y = 0; y < srcHeight; ++y) {
        srcRows[static_cast<std::size_t>(y)] = src.Bits() + RowOffset(src, y);
    }

    // The products are kept in 64 bits: the same as 32-bit arithmetic wherever that does not
    // overflow (centres inside a target of at most 1,500 pixels), and defined everywhere else.
    const std::int64_t dx0 = -static_cast<std::int64_t>(dstCX);
    for (int y = 0; y < dst.Height(); ++y) {
        const std::int64_t dy = static_cast<std::int64_t>(y) - dstCY;
        std::int64_t numX = C * dx0 - S * dy;
        std::int64_t numY = S * dx0 + C * dy;
        std::uint8_t* d = dst.ScanLine(y);
        for (int x = 0; x < dst.Width(); ++x, numX += C, numY += S, d += kPixelBytes) {
            const std::int64_t sx = srcCX + numX / kFixedPointScale;
            const std::int64_t sy = srcCY + numY / kFixedPointScale;
            const bool inside = sx >= 0 && sx < srcWidth && sy >= 0 && sy < srcHeight;
            if (transparent) {
                if (inside) {
                    const std::uint32_t pixel =
                        LoadPixel(srcRows[static_cast<std::size_t>(sy)] + sx * kPixelBytes) &
                        kColorMask;
                    if (pixel != keyPixel) {
                        StorePixel(d, pixel);
                    }
                }
            } else if (inside) {
                StorePixel(d, LoadPixel(srcRows[static_cast<std::size_t>(sy)] + sx * kPixelBytes));
            } else {
                StorePixel(d, keyPixel);
            }
        }
    }
    return 0;
}

}  // namespace viewer
