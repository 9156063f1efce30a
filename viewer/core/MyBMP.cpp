#include "viewer/core/MyBMP.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <limits>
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

// The rotation finds the source of target pixel (x, y) from two numerators, each n0 + rowStep * y
// + step * x, divided by the fixed-point scale with truncation toward zero. As the quotient never
// falls while the numerator grows, the columns of a row whose source lies inside form one run,
// and each row works them out rather than testing every pixel against the source's edges. Along
// the run the source is walked with additions and shifts only.

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return a % b < 0 ? q - 1 : q;
}

// floor((n - t) / b) for b > 0 and a numerator n that moves by dn from row to row. The quotient
// for t = 0 is kept up to date without dividing; those for other thresholds follow from it and
// its remainder: with -t = whole * b + part, floor((n - t) / b) is floor(n / b) + whole, plus 1
// when the remainder reaches b - part.
class RowQuotient {
public:
    struct Threshold {
        std::int64_t whole = 0;
        std::int64_t carryFrom = 0;
    };

    RowQuotient(std::int64_t n, std::int64_t dn, std::int64_t b)
        : b_(b), q_(FloorDiv(n, b)), r_(n - q_ * b), dq_(FloorDiv(dn, b)), dr_(dn - dq_ * b) {}

    Threshold For(std::int64_t t) const {
        const std::int64_t whole = FloorDiv(-t, b_);
        return {whole, b_ - (-t - whole * b_)};
    }

    std::int64_t AtZero() const { return q_; }
    std::int64_t At(const Threshold& t) const { return q_ + t.whole + (r_ >= t.carryFrom); }

    // Without a branch: the carry follows no pattern a predictor could learn.
    void NextRow() {
        r_ += dr_;
        const bool carry = r_ >= b_;
        q_ += dq_ + carry;
        r_ -= carry ? b_ : 0;
    }

private:
    std::int64_t b_;
    std::int64_t q_;
    std::int64_t r_;  // 0 <= r_ < b_
    std::int64_t dq_;
    std::int64_t dr_;
};

// The smallest numerator whose truncated quotient is q or more: -999,999 already gives 0.
std::int64_t FirstNumeratorAtLeast(std::int64_t q) {
    return q > 0 ? q * kFixedPointScale : (q - 1) * kFixedPointScale + 1;
}

// Along a run a coordinate is base + R / scale, with R the numerator (rounded as truncation
// wants) less base's scales, kept below 2^32. There R / scale is (R * kMagic) >> kMagicShift, as
// a compiler divides by a constant, and the product grows by step * kMagic per column: one
// addition and one shift per coordinate.
constexpr int kMagicShift = 50;
constexpr std::uint64_t kMagic =
    ((std::uint64_t{1} << kMagicShift) + kFixedPointScale - 1) / kFixedPointScale;
// Exact for every R below 2^32: kMagic's rounding error, R times over, stays below one scale's
// worth of 2^kMagicShift; and the product fits in 64 bits.
static_assert((kMagic * kFixedPointScale - (std::uint64_t{1} << kMagicShift)) << 32 <=
              (std::uint64_t{1} << kMagicShift));
static_assert(kMagic < (std::uint64_t{1} << 32));
// Up to this source size the base can be coordinate 0 for every run. Larger sources take the
// run's smallest coordinate: over at most kMaxRotateTarget columns R then stays below
// kMaxRotateTarget + 2 scales.
constexpr std::int64_t kSmallSource = ((std::int64_t{1} << 32) - 1) / kFixedPointScale;
static_assert(kFixedPointScale * (kMaxRotateTarget + 2) < (std::int64_t{1} << 32));
// Below zero the truncated n / scale is floor((n + kRoundUp) / scale).
constexpr std::int64_t kRoundUp = kFixedPointScale - 1;

struct Walk {
    std::int64_t base = 0;  // the run's smallest coordinate, or 0

    std::uint64_t product = 0;
    std::uint64_t step = 0;  // modulo 2^64 when the coordinate falls
    // Added to the product where the numerator changes sign: a rising one stops rounding up,
    // a falling one starts.
    std::uint64_t signChange = 0;
};

constexpr std::int64_t kNoColumn = std::numeric_limits<std::int64_t>::max();

// One source coordinate over the target, row by row: which columns of the row find it inside
// [0, size), where its numerator changes sign, and the walk along them. With the step per column
// being s, the column where the numerator crosses threshold t is, with Q = floor((n - t) / |s|),
// -Q for s > 0 (the first at or above t) and Q + 1 for s < 0 (the first below t).
class SourceAxis {
public:
    SourceAxis(std::int64_t centre, std::int64_t size, std::int64_t n0, std::int64_t rowStep,
               std::int64_t step)
        : centre_(centre),
          smallSource_(size <= kSmallSource),
          n_(n0),
          rowStep_(rowStep),
          step_(step),
          lo_(FirstNumeratorAtLeast(-centre)),
          hi_(FirstNumeratorAtLeast(size - centre)),
          quotient_(n0, rowStep, std::max<std::int64_t>(std::abs(step), 1)),
          atLo_(quotient_.For(lo_)),
          atHi_(quotient_.For(hi_)) {}

    // Narrows [first, end) to the columns whose coordinate lies inside the source.
    void KeepInside(std::int64_t& first, std::int64_t& end) const {
        if (step_ > 0) {
            first = std::max(first, -quotient_.At(atLo_));
            end = std::min(end, -quotient_.At(atHi_));
        } else if (step_ < 0) {
            first = std::max(first, quotient_.At(atHi_) + 1);
            end = std::min(end, quotient_.At(atLo_) + 1);
        } else if (n_ < lo_ || n_ >= hi_) {
            end = first;
        }
    }

    std::int64_t SignChange() const {
        if (step_ > 0) {
            return -quotient_.AtZero();
        }
        return step_ < 0 ? quotient_.AtZero() + 1 : kNoColumn;
    }

    // The walk over columns [first, last], all inside the source.
    Walk WalkOver(std::int64_t first, std::int64_t last) const {
        const std::int64_t nFirst = n_ + step_ * first;
        const std::int64_t low = smallSource_ ? -centre_
                                              : std::min(nFirst / kFixedPointScale,
                                                         (n_ + step_ * last) / kFixedPointScale);
        const std::int64_t r = nFirst + (nFirst < 0 ? kRoundUp : 0) - low * kFixedPointScale;
        const std::uint64_t roundUp = kRoundUp * kMagic;
        return {centre_ + low, static_cast<std::uint64_t>(r) * kMagic,
                static_cast<std::uint64_t>(step_) * kMagic, step_ > 0 ? 0 - roundUp : roundUp};
    }

    void NextRow() {
        n_ += rowStep_;
        quotient_.NextRow();
    }

private:
    std::int64_t centre_;
    bool smallSource_;
    std::int64_t n_;  // numerator at column 0 of the current row
    std::int64_t rowStep_;
    std::int64_t step_;
    std::int64_t lo_;  // the numerators of coordinates 0 ...
    std::int64_t hi_;  // ... and size
    RowQuotient quotient_;
    RowQuotient::Threshold atLo_;
    RowQuotient::Threshold atHi_;
};

struct TurnSource {
    const std::uint8_t* bits = nullptr;
    std::ptrdiff_t row0 = 0;     // offset of row 0
    std::ptrdiff_t rowStep = 0;  // from row y to row y + 1
    std::uint32_t keyPixel = 0;
};

// Which pixels are written: all (kNone), or those that do not show the key colour (kKey). The
// key is mostly black, where the masking itself tells without a comparison (kBlack).
enum class Keying { kNone, kKey, kBlack };

template <Keying kKeying>
void TurnPixel(const std::uint8_t* start, std::ptrdiff_t rowStep, std::uint32_t keyPixel,
               std::uint64_t productX, std::uint64_t productY, std::uint8_t* d) {
    const auto row = static_cast<std::ptrdiff_t>(productY >> kMagicShift);
    const auto column = static_cast<std::ptrdiff_t>(productX >> kMagicShift);
    const std::uint8_t* rowStart = start + row * rowStep;
    const std::uint32_t pixel = LoadPixel(rowStart + column * kPixelBytes);
    if constexpr (kKeying == Keying::kNone) {
        StorePixel(d, pixel);
    } else {
        // Sprites have long runs of keyed and of drawn pixels, which branch prediction follows
        // well; a select without a branch would have to read every target pixel.
        const std::uint32_t colour = pixel & kColorMask;
        if (kKeying == Keying::kBlack ? colour != 0 : colour != keyPixel) {
            StorePixel(d, colour);
        }
    }
}

template <Keying kKeying>
void TurnPiece(const std::uint8_t* start, std::ptrdiff_t rowStep, std::uint32_t keyPixel,
               Walk& walkX, Walk& walkY, std::uint8_t* d, std::int64_t count) {
    std::uint64_t productX = walkX.product;
    std::uint64_t productY = walkY.product;
    const std::uint64_t stepX = walkX.step;
    const std::uint64_t stepY = walkY.step;
    // Four pixels at a time, which also keeps `start` in one register (the compiler would
    // otherwise add its parts again at every pixel); then the last one to three.
    std::uint8_t* const wholeEnd = d + (count & ~std::int64_t{3}) * kPixelBytes;
    for (; d != wholeEnd; d += 4 * kPixelBytes) {
#pragma GCC unroll 4
        for (int i = 0; i < 4; ++i) {
            TurnPixel<kKeying>(start, rowStep, keyPixel, productX + i * stepX, productY + i * stepY,
                               d + i * kPixelBytes);
        }
        productX += 4 * stepX;
        productY += 4 * stepY;
    }
    if ((count & 2) != 0) {
        TurnPixel<kKeying>(start, rowStep, keyPixel, productX, productY, d);
        TurnPixel<kKeying>(start, rowStep, keyPixel, productX + stepX, productY + stepY,
                           d + kPixelBytes);
        productX += 2 * stepX;
        productY += 2 * stepY;
        d += 2 * kPixelBytes;
    }
    if ((count & 1) != 0) {
        TurnPixel<kKeying>(start, rowStep, keyPixel, productX, productY, d);
        productX += stepX;
        productY += stepY;
    }
    walkX.product = productX;
    walkY.product = productY;
}

// The row's columns [first, end), all with their source inside, in pieces between the columns
// where a numerator changes sign.
template <Keying kKeying>
void TurnRun(const TurnSource& source, const SourceAxis& axisX, const SourceAxis& axisY,
             std::uint8_t* dstRow, std::int64_t first, std::int64_t end) {
    Walk walkX = axisX.WalkOver(first, end - 1);
    Walk walkY = axisY.WalkOver(first, end - 1);
    // The bases name a pixel of the source.
    const std::uint8_t* const start = source.bits + source.row0 +
                                      static_cast<std::ptrdiff_t>(walkY.base) * source.rowStep +
                                      static_cast<std::ptrdiff_t>(walkX.base) * kPixelBytes;
    const std::int64_t changeX = axisX.SignChange();
    const std::int64_t changeY = axisY.SignChange();
    const std::int64_t stops[] = {std::min(changeX, changeY), std::max(changeX, changeY), end};
    std::int64_t from = first;
    for (const std::int64_t stop : stops) {
        if (stop <= from) {
            continue;
        }
        const std::int64_t to = std::min(stop, end);
        TurnPiece<kKeying>(start, source.rowStep, source.keyPixel, walkX, walkY,
                           dstRow + from * kPixelBytes, to - from);
        if (to == end) {
            return;
        }
        if (to == changeX) {
            walkX.product += walkX.signChange;
        }
        if (to == changeY) {
            walkY.product += walkY.signChange;
        }
        from = to;
    }
}

// One row of the blit: all pixels, or those without the key (kept with all 32 bits).
template <Keying kKeying>
void CopyPixels(const std::uint8_t* s, std::ptrdiff_t sStep, std::uint8_t* d, std::int64_t count,
                std::uint32_t keyPixel) {
#pragma GCC unroll 4
    for (std::int64_t n = 0; n < count; ++n) {
        const std::uint32_t pixel = LoadPixel(s + n * sStep);
        if constexpr (kKeying == Keying::kNone) {
            StorePixel(d + n * kPixelBytes, pixel);
        } else if (kKeying == Keying::kBlack ? (pixel & kColorMask) != 0
                                             : (pixel & kColorMask) != keyPixel) {
            StorePixel(d + n * kPixelBytes, pixel);
        }
    }
}

void FillWithKey(std::uint8_t* dstRow, const std::vector<std::uint8_t>& keyRow, std::int64_t first,
                 std::int64_t end) {
    if (first < end) {
        std::memcpy(dstRow + first * kPixelBytes, keyRow.data(),
                    static_cast<std::size_t>((end - first) * kPixelBytes));
    }
}

constexpr float kDoubleFactorsUpTo = 3600.0f;

bool FarFromWhole(double value) {
    const double fraction = value - std::floor(value);
    return fraction > 1e-6 && fraction < 1 - 1e-6;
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
    const std::ptrdiff_t srcStart =
        RowOffset(src, srcRow) + static_cast<std::ptrdiff_t>(srcColumn) * kPixelBytes;
    const std::ptrdiff_t srcPixelStep = flipH ? -kPixelBytes : kPixelBytes;
    const std::ptrdiff_t srcRowStep = flipV ? -RowStep(src) : RowStep(src);

    const std::ptrdiff_t dstStart =
        RowOffset(dst, dstY + jFirst) + static_cast<std::ptrdiff_t>(dstX + iFirst) * kPixelBytes;
    const std::ptrdiff_t dstRowStep = RowStep(dst);

    const std::int64_t columns = iEnd - iFirst;
    const std::uint32_t keyPixel = KeyToPixel(key);
    // Separate bitmaps never share pixel memory, so rows copied whole and unmirrored may go as
    // blocks; a bitmap copied onto itself keeps the pixel by pixel order.
    const bool wholeRows = !useKey && !flipH && &src != &dst;
    for (std::int64_t j = 0; j < jEnd - jFirst; ++j) {
        const std::uint8_t* s = src.Bits() + srcStart + j * srcRowStep;
        std::uint8_t* d = dst.Bits() + dstStart + j * dstRowStep;
        if (wholeRows) {
            std::memcpy(d, s, static_cast<std::size_t>(columns * kPixelBytes));
        } else if (!useKey) {
            CopyPixels<Keying::kNone>(s, srcPixelStep, d, columns, keyPixel);
        } else if (keyPixel == 0) {
            CopyPixels<Keying::kBlack>(s, srcPixelStep, d, columns, keyPixel);
        } else {
            CopyPixels<Keying::kKey>(s, srcPixelStep, d, columns, keyPixel);
        }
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
    // Long double arithmetic is slow on x86 and costs as much as a small turn itself. Within ten
    // turns, double precision places both scaled values within 3e-8 of the long double ones, so
    // unless a value lies within a millionth of a whole number it truncates the same way.
    if (std::fabs(angle) <= kDoubleFactorsUpTo) {
        const double td = -static_cast<double>(angle) * std::numbers::pi / 180;
        const double c = std::cos(td) * kFixedPointScale;
        const double s = std::sin(td) * kFixedPointScale;
        if (FarFromWhole(c) && FarFromWhole(s)) {
            return {static_cast<std::int64_t>(c), static_cast<std::int64_t>(s)};
        }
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
    const TurnSource source{src.Bits(), RowOffset(src, 0), RowStep(src), KeyToPixel(key)};
    // The products are kept in 64 bits: the same as 32-bit arithmetic wherever that does not
    // overflow (centres inside a target of at most 1,500 pixels), and defined everywhere else.
    const std::int64_t dx0 = -static_cast<std::int64_t>(dstCX);
    const std::int64_t dy0 = -static_cast<std::int64_t>(dstCY);
    SourceAxis axisX(srcCX, src.Width(), C * dx0 - S * dy0, -S, C);
    SourceAxis axisY(srcCY, src.Height(), S * dx0 + C * dy0, C, S);

    const std::int64_t width = dst.Width();
    // Opaque rows are filled with the key outside the source by copying this row.
    std::vector<std::uint8_t> keyRow;
    if (!transparent) {
        keyRow.resize(static_cast<std::size_t>(width * kPixelBytes));
        for (std::int64_t x = 0; x < width; ++x) {
            StorePixel(keyRow.data() + x * kPixelBytes, source.keyPixel);
        }
    }
    for (int y = 0; y < dst.Height(); ++y, axisX.NextRow(), axisY.NextRow()) {
        std::uint8_t* dstRow = dst.Bits() + RowOffset(dst, y);
        std::int64_t first = 0;
        std::int64_t end = width;
        axisX.KeepInside(first, end);
        axisY.KeepInside(first, end);
        if (first >= end) {
            first = end = width;
        }
        if (transparent) {
            if (first < end && source.keyPixel == 0) {
                TurnRun<Keying::kBlack>(source, axisX, axisY, dstRow, first, end);
            } else if (first < end) {
                TurnRun<Keying::kKey>(source, axisX, axisY, dstRow, first, end);
            }
            continue;
        }
        FillWithKey(dstRow, keyRow, 0, first);
        if (first < end) {
            TurnRun<Keying::kNone>(source, axisX, axisY, dstRow, first, end);
        }
        FillWithKey(dstRow, keyRow, end, width);
    }
    return 0;
}

}  // namespace viewer
