/*
 * Checks BltBitmap32 and RotateBitmap32 against pixel mappings written out by hand in each test.
 * Both suites run for all four pairs of source and target row order, so a routine that follows
 * storage rows instead of logical y fails at least one pair. PatternBitmap gives sources whose
 * pixels carry their own coordinates, and Filled gives targets of a known background, so a pixel
 * drawn from the wrong place or drawn where nothing belongs shows up. The blit tests cover return
 * codes, clipping on every side, mirroring and the colour key. The rotation tests cover the
 * fixed-point factors, truncation toward zero, opaque against transparent drawing, the target size
 * limit and far centres.
 */
#include "viewer/core/MyBMP.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <tuple>

namespace common {
// Readable parameters in failure messages.
void PrintTo(RowOrder order, std::ostream* out) {
    *out << (order == RowOrder::kTopDown ? "top-down" : "bottom-up");
}
}  // namespace common

using common::Bitmap;
using common::PixelFormat;
using common::RowOrder;
using viewer::BltBitmap32;
using viewer::RotateBitmap32;

namespace {

// Every pixel distinct, with some bits 24-31 set, so a wrong mapping cannot go unnoticed.
Bitmap PatternBitmap(int width, int height, RowOrder order) {
    Bitmap bitmap(PixelFormat::k32Bit, width, height, order);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Bits 8-15 carry x + 1, bits 16-23 carry y + 1, the low byte is 0x7F, and the top
            // byte cycles through 0, 0x11 and 0x22 with x + y. For example, x 1, y 0 gives
            // 0x11000000 + 0x010000 + 0x000200 + 0x7F = 0x1101027F.
            bitmap.SetPixelValue(
                x, y,
                0x11000000u * ((x + y) % 3) + 0x010000u * (y + 1) + 0x000100u * (x + 1) + 0x7Fu);
        }
    }
    return bitmap;
}

Bitmap Filled(int width, int height, RowOrder order, std::uint32_t value) {
    // Every pixel is set, so after a call any pixel still holding value was not drawn.
    Bitmap bitmap(PixelFormat::k32Bit, width, height, order);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bitmap.SetPixelValue(x, y, value);
        }
    }
    return bitmap;
}

// Pixels are compared by logical coordinates, so bitmaps of different row order can still match;
// the pixel format is not compared.
bool SamePixels(const Bitmap& a, const Bitmap& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) {
        return false;
    }
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            if (a.PixelValue(x, y) != b.PixelValue(x, y)) {
                return false;
            }
        }
    }
    return true;
}

// Target fill: tests expect exactly this value wherever nothing may be drawn.
constexpr std::uint32_t kBackground = 0xCAFE0042u;

const char* OrderName(RowOrder order) {
    return order == RowOrder::kTopDown ? "TopDown" : "BottomUp";
}

using RowOrders = std::tuple<RowOrder, RowOrder>;

// Builds the test name suffix from the two orders, for example "TopDownToBottomUp".
std::string RowOrdersName(const ::testing::TestParamInfo<RowOrders>& param) {
    return std::string(OrderName(std::get<0>(param.param))) + "To" +
           OrderName(std::get<1>(param.param));
}

// Source and target row orders.
class BlitTest : public ::testing::TestWithParam<std::tuple<RowOrder, RowOrder>> {
protected:
    RowOrder SrcOrder() const { return std::get<0>(GetParam()); }
    RowOrder DstOrder() const { return std::get<1>(GetParam()); }
};

TEST_P(BlitTest, RefusalsDrawNothing) {
    const Bitmap src = PatternBitmap(256, 200, SrcOrder());
    Bitmap dst = Filled(20, 10, DstOrder(), kBackground);
    // Copy taken before any call, so the final check proves that none of the calls below touched
    // dst.
    const Bitmap before = dst;
    Bitmap src24(PixelFormat::k24Bit, 256, 200, SrcOrder());
    Bitmap dst24(PixelFormat::k24Bit, 20, 10, DstOrder());

    // A zero width or height is refused with -1, as are the negative source origins and the 24-bit
    // source below.
    EXPECT_EQ(BltBitmap32(src, 0, 0, 0, 8, false, 0, false, false, dst, 0, 0), -1);
    EXPECT_EQ(BltBitmap32(src, 0, 0, 8, 0, false, 0, false, false, dst, 0, 0), -1);
    EXPECT_EQ(BltBitmap32(src, -1, 0, 8, 8, false, 0, false, false, dst, 0, 0), -1);
    EXPECT_EQ(BltBitmap32(src, 0, -1, 8, 8, false, 0, false, false, dst, 0, 0), -1);
    EXPECT_EQ(BltBitmap32(src24, 0, 0, 8, 8, false, 0, false, false, dst, 0, 0), -1);
    // A good source with a 24-bit target gives -2, so the target format is checked on its own
    // code.
    EXPECT_EQ(BltBitmap32(src, 0, 0, 8, 8, false, 0, false, false, dst24, 0, 0), -2);
    // The source is 256x200: 250 + 8 = 258 passes the right edge and 193 + 8 = 201 the bottom,
    // both giving -3.
    EXPECT_EQ(BltBitmap32(src, 250, 0, 8, 8, false, 0, false, false, dst, 0, 0), -3);
    EXPECT_EQ(BltBitmap32(src, 0, 193, 8, 8, false, 0, false, false, dst, 0, 0), -3);
    // Sizes near the int range must not wrap round into the source.
    EXPECT_EQ(BltBitmap32(src, 8, 0, 0x7FFFFFFF, 8, false, 0, false, false, dst, 0, 0), -3);
    EXPECT_EQ(BltBitmap32(src, 0, 8, 8, 0x7FFFFFFF, false, 0, false, false, dst, 0, 0), -3);
    // Wholly outside the target: done, nothing drawn.
    EXPECT_EQ(BltBitmap32(src, 0, 0, 8, 8, false, 0, false, false, dst, -8, 0), 0);
    EXPECT_EQ(BltBitmap32(src, 0, 0, 8, 8, false, 0, false, false, dst, 20, 0), 0);
    EXPECT_EQ(BltBitmap32(src, 0, 0, 8, 8, false, 0, false, false, dst, 0, -8), 0);
    EXPECT_EQ(BltBitmap32(src, 0, 0, 8, 8, false, 0, false, false, dst, 0, 10), 0);
    // Extreme target origins must count as wholly outside without the origin plus size
    // overflowing.
    EXPECT_EQ(BltBitmap32(src, 0, 0, 8, 8, false, 0, false, false, dst, 0x7FFFFFFF, 0x7FFFFFFF), 0);
    EXPECT_EQ(BltBitmap32(src, 0, 0, 8, 8, false, 0, false, false, dst, -0x7FFFFFFF - 1, 0), 0);
    EXPECT_TRUE(SamePixels(dst, before));
}

TEST_P(BlitTest, NegativeDstXTakesTheRightPartMirroredOrNot) {
    const Bitmap src = PatternBitmap(64, 16, SrcOrder());
    const int srcX = 10;
    for (const bool flipH : {false, true}) {
        Bitmap dst = Filled(5, 1, DstOrder(), kBackground);
        // Arguments after the 8x1 size: key off, key 0, flipH, no vertical flip, target origin
        // (-3, 0).
        ASSERT_EQ(BltBitmap32(src, srcX, 2, 8, 1, false, 0, flipH, false, dst, -3, 0), 0);
        for (int x = 0; x < 5; ++x) {
            // Target columns 0-4 take source columns 13-17, or 14 down to 10 when mirrored.
            const int expected = flipH ? srcX + 4 - x : srcX + 3 + x;
            EXPECT_EQ(dst.PixelValue(x, 0), src.PixelValue(expected, 2))
                << "column " << x << (flipH ? " mirrored" : "");
        }
    }
}

// The blit against the mapping written out pixel by pixel, for rectangles cut on every side.
TEST_P(BlitTest, CutRectanglesFollowTheMapping) {
    // The 12x10 target is smaller than the 40x30 source, so the large case is cut on all four
    // sides at once.
    const Bitmap src = PatternBitmap(40, 30, SrcOrder());
    struct Case {
        int srcX, srcY, width, height, dstX, dstY;
    };
    const Case cases[] = {
        {0, 0, 8, 8, 2, 3},       // inside
        {4, 2, 12, 9, -5, -4},    // cut left and top
        {1, 1, 10, 7, 8, 6},      // cut right and bottom
        {0, 0, 40, 30, -10, -9},  // wider and higher than the target, cut on all sides
        {3, 5, 1, 1, 0, 0},       // one pixel
        {39, 29, 1, 1, 11, 9},    // last source pixel to the last target pixel
    };
    for (const Case& c : cases) {
        // Bit 0 of flips is horizontal and bit 1 is vertical, so all four mirror combinations run
        // for every case.
        for (int flips = 0; flips < 4; ++flips) {
            const bool flipH = (flips & 1) != 0;
            const bool flipV = (flips & 2) != 0;
            Bitmap dst = Filled(12, 10, DstOrder(), kBackground);
            ASSERT_EQ(BltBitmap32(src, c.srcX, c.srcY, c.width, c.height, false, 0, flipH, flipV,
                                  dst, c.dstX, c.dstY),
                      0);
            for (int y = 0; y < dst.Height(); ++y) {
                for (int x = 0; x < dst.Width(); ++x) {
                    // i and j place the target pixel inside the drawn rectangle. In case {4, 2,
                    // 12, 9, -5, -4}, target (0,0) is i 5, j 4 and reads source (9,6), or (4 + 12
                    // - 1 - 5, 6) = (10,6) when mirrored horizontally.
                    const int i = x - c.dstX;
                    const int j = y - c.dstY;
                    std::uint32_t expected = kBackground;
                    // Outside the rectangle only the background may remain.
                    if (i >= 0 && i < c.width && j >= 0 && j < c.height) {
                        expected = src.PixelValue(c.srcX + (flipH ? c.width - 1 - i : i),
                                                  c.srcY + (flipV ? c.height - 1 - j : j));
                    }
                    // ASSERT stops at the first wrong pixel, so a broken mapping does not flood
                    // the output.
                    ASSERT_EQ(dst.PixelValue(x, y), expected)
                        << "at " << x << "," << y << " case " << c.srcX << "," << c.srcY << " "
                        << c.width << "x" << c.height << " to " << c.dstX << "," << c.dstY
                        << " flips " << flips;
                }
            }
        }
    }
}

TEST_P(BlitTest, KeyLooksAtTheLow24BitsOnly) {
    Bitmap src(PixelFormat::k32Bit, 4, 1, SrcOrder());
    src.SetPixelValue(0, 0, 0xFF000000u);  // black with its top bits set
    src.SetPixelValue(1, 0, 0x00000001u);  // almost black
    src.SetPixelValue(2, 0, 0xAB123456u);  // copied with all 32 bits
    src.SetPixelValue(3, 0, 0x00000000u);
    Bitmap dst = Filled(4, 1, DstOrder(), kBackground);
    // Key on with key 0: 0xFF000000 has low 24 bits of 0 and is skipped, 0x00000001 is not the key
    // and is copied, and 0xAB123456 keeps its top byte.
    ASSERT_EQ(BltBitmap32(src, 0, 0, 4, 1, true, 0, false, false, dst, 0, 0), 0);
    EXPECT_EQ(dst.PixelValue(0, 0), kBackground);
    EXPECT_EQ(dst.PixelValue(1, 0), 0x00000001u);
    EXPECT_EQ(dst.PixelValue(2, 0), 0xAB123456u);
    EXPECT_EQ(dst.PixelValue(3, 0), kBackground);

    // The key is a colour value (red in the low byte): red and blue are exchanged first.
    src.SetPixelValue(0, 0, 0x00FF0000u);  // a red pixel
    src.SetPixelValue(1, 0, 0x000000FFu);  // a blue pixel
    dst = Filled(4, 1, DstOrder(), kBackground);
    // The key 0x0000FF, once exchanged, is 0xFF0000, so the red pixel is skipped and the blue one
    // drawn.
    ASSERT_EQ(BltBitmap32(src, 0, 0, 2, 1, true, 0x0000FF, false, false, dst, 0, 0), 0);
    EXPECT_EQ(dst.PixelValue(0, 0), kBackground);
    EXPECT_EQ(dst.PixelValue(1, 0), 0x000000FFu);

    // Without the key, black is copied like any colour.
    dst = Filled(4, 1, DstOrder(), kBackground);
    // Source column 3 is 0 and, with the key off, lands as 0.
    ASSERT_EQ(BltBitmap32(src, 3, 0, 1, 1, false, 0, false, false, dst, 0, 0), 0);
    EXPECT_EQ(dst.PixelValue(0, 0), 0u);
}

// Combine runs each BlitTest for every source order crossed with every target order.
INSTANTIATE_TEST_SUITE_P(
    RowOrders, BlitTest,
    ::testing::Combine(::testing::Values(RowOrder::kTopDown, RowOrder::kBottomUp),
                       ::testing::Values(RowOrder::kTopDown, RowOrder::kBottomUp)),
    RowOrdersName);

TEST(RotationFactors, ExactAnglesAndTruncation) {
    struct Case {
        float angle;
        std::int64_t c, s;
    };
    const Case cases[] = {
        {0.0f, 1000000, 0},
        {90.0f, 0, -1000000},
        {180.0f, -1000000, 0},
        {270.0f, 0, 1000000},
        {45.0f, 707106, -707106},
        {-45.0f, 707106, 707106},
        {135.0f, -707106, -707106},
        // 4095 units of 1/4096 turn: cos 0.99999882..., sin +0.00153398...
        {359.912109375f, 999998, 1533},
        // 10 degrees: cos 0.98480775..., sin -0.17364817...
        {10.0f, 984807, -173648},
    };
    // The factors are cos and sin times 1,000,000, truncated toward zero: 0.70710678 gives 707106,
    // not 707107; sin at 10 degrees gives -173648; and 0.00153398 gives 1533. S is negative for
    // angles between 0 and 180, so 90 degrees gives S = -1000000.
    for (const Case& c : cases) {
        const auto f = viewer::RotationFactorsFor(c.angle);
        EXPECT_EQ(f.C, c.c) << c.angle;
        EXPECT_EQ(f.S, c.s) << c.angle;
    }
}

class RotateTest : public ::testing::TestWithParam<std::tuple<RowOrder, RowOrder>> {
protected:
    RowOrder SrcOrder() const { return std::get<0>(GetParam()); }
    RowOrder DstOrder() const { return std::get<1>(GetParam()); }
};

TEST_P(RotateTest, RightAnglesAreExact) {
    const Bitmap src = PatternBitmap(9, 7, SrcOrder());
    // The target is larger than the source around its centre, so every angle also leaves target
    // pixels that fall outside the source.
    const int scx = 4, scy = 3, dcx = 6, dcy = 5;
    // Where target (dcx + dx, dcy + dy) looks in the source at each exact angle.
    struct Case {
        float angle;
        int (*sx)(int dx, int dy);
        int (*sy)(int dx, int dy);
    };
    const Case cases[] = {
        {0.0f, [](int dx, int) { return dx; }, [](int, int dy) { return dy; }},
        {90.0f, [](int, int dy) { return dy; }, [](int dx, int) { return -dx; }},
        {180.0f, [](int dx, int) { return -dx; }, [](int, int dy) { return -dy; }},
        {270.0f, [](int, int dy) { return -dy; }, [](int dx, int) { return dx; }},
    };
    for (const Case& c : cases) {
        Bitmap dst = Filled(13, 11, DstOrder(), kBackground);
        // Drawn opaque with key 0x123456, so pixels outside the source take the key with red and
        // blue exchanged, 0x563412, and no top byte.
        ASSERT_EQ(RotateBitmap32(src, scx, scy, c.angle, false, 0x123456, dst, dcx, dcy), 0);
        for (int y = 0; y < dst.Height(); ++y) {
            for (int x = 0; x < dst.Width(); ++x) {
                // At 90 degrees, target (7,5) has dx 1, dy 0 and reads source (4 + 0, 3 - 1) =
                // (4,2), the pixel above the centre.
                const int sx = scx + c.sx(x - dcx, y - dcy);
                const int sy = scy + c.sy(x - dcx, y - dcy);
                const bool inside = sx >= 0 && sx < src.Width() && sy >= 0 && sy < src.Height();
                const std::uint32_t expected = inside ? src.PixelValue(sx, sy) : 0x563412u;
                ASSERT_EQ(dst.PixelValue(x, y), expected)
                    << "angle " << c.angle << " at " << x << "," << y;
            }
        }
    }
    // Clockwise on the screen: at 90 degrees the pixel right of the centre comes from above it.
    Bitmap dst = Filled(13, 11, DstOrder(), kBackground);
    // Key 0 makes outside pixels black; the check reads only a pixel that falls inside the source.
    RotateBitmap32(src, scx, scy, 90.0f, false, 0, dst, dcx, dcy);
    EXPECT_EQ(dst.PixelValue(dcx + 1, dcy), src.PixelValue(scx, scy - 1));
}

TEST_P(RotateTest, FortyFiveDegreesTruncates) {
    const Bitmap src = PatternBitmap(30, 30, SrcOrder());
    Bitmap dst = Filled(40, 40, DstOrder(), kBackground);
    // Drawn transparent with key 0 about source (15,15) at target (20,20). Transparent drawing
    // clears the top byte, which is why each expectation below is masked. The offsets follow (dx*C
    // - dy*S, dx*S + dy*C) / 1,000,000 with C 707106 and S -707106, truncated toward zero, so
    // -0.707 becomes 0 and not -1.
    ASSERT_EQ(RotateBitmap32(src, 15, 15, 45.0f, true, 0, dst, 20, 20), 0);
    // dx 10, dy 0: (7,071,060 / 1e6, -7,071,060 / 1e6) = (7, -7).
    EXPECT_EQ(dst.PixelValue(30, 20), src.PixelValue(22, 8) & 0xFFFFFF);
    // dx 1, dy 1: (1,414,212 / 1e6, 0) = (1, 0).
    EXPECT_EQ(dst.PixelValue(21, 21), src.PixelValue(16, 15) & 0xFFFFFF);
    // dx -1, dy 0: (-707,106 / 1e6, 707,106 / 1e6) truncates to (0, 0).
    EXPECT_EQ(dst.PixelValue(19, 20), src.PixelValue(15, 15) & 0xFFFFFF);
    // dx -2, dy -1: (-2,121,318 / 1e6, 707,106 / 1e6) = (-2, 0).
    EXPECT_EQ(dst.PixelValue(18, 19), src.PixelValue(13, 15) & 0xFFFFFF);
}

TEST_P(RotateTest, OpaqueWritesEveryPixelTransparentKeepsOutsideAndKey) {
    Bitmap src(PixelFormat::k32Bit, 2, 1, SrcOrder());
    src.SetPixelValue(0, 0, 0xAB00FF00u);  // green with top bits
    src.SetPixelValue(1, 0, 0x11FF0000u);  // red with top bits: the key below
    const viewer::ColorValue redKey = 0x0000FF;

    Bitmap opaque = Filled(4, 3, DstOrder(), kBackground);
    // Angle 0 puts source (0,0) at target (1,1), so only target (1,1) and (2,1) fall inside the
    // 2x1 source.
    ASSERT_EQ(RotateBitmap32(src, 0, 0, 0.0f, false, redKey, opaque, 1, 1), 0);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Opaque drawing fills every target pixel outside the source with the key after its
            // red and blue bytes are exchanged: 0x0000FF becomes 0x00FF0000.
            std::uint32_t expected = 0x00FF0000u;  // the exchanged key outside the source
            if (y == 1 && x == 1) {
                expected = 0xAB00FF00u;
            } else if (y == 1 && x == 2) {
                expected = 0x11FF0000u;  // all 32 bits, the key is not looked at
            }
            EXPECT_EQ(opaque.PixelValue(x, y), expected) << x << "," << y;
        }
    }

    Bitmap transparent = Filled(4, 3, DstOrder(), kBackground);
    // The red pixel's low 24 bits, 0xFF0000, equal the exchanged key, so transparent drawing skips
    // it.
    ASSERT_EQ(RotateBitmap32(src, 0, 0, 0.0f, true, redKey, transparent, 1, 1), 0);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Only the green pixel is written, its top bits cleared.
            const std::uint32_t expected = (y == 1 && x == 1) ? 0x0000FF00u : kBackground;
            EXPECT_EQ(transparent.PixelValue(x, y), expected) << x << "," << y;
        }
    }
}

TEST_P(RotateTest, TargetSizeLimitAndFormats) {
    const Bitmap src = PatternBitmap(3, 3, SrcOrder());
    // Each target side may be at most 1500 pixels; 1501 on either side returns -2 and draws
    // nothing.
    for (const auto& [w, h, result] : {std::tuple{1500, 1, 0}, std::tuple{1, 1500, 0},
                                       std::tuple{1501, 1, -2}, std::tuple{1, 1501, -2}}) {
        Bitmap dst = Filled(w, h, DstOrder(), kBackground);
        EXPECT_EQ(RotateBitmap32(src, 1, 1, 30.0f, false, 0, dst, 0, 0), result) << w << "x" << h;
        if (result < 0) {
            EXPECT_EQ(dst.PixelValue(0, 0), kBackground);
        } else {
            // Target (0,0) is the centre, which reads source (1,1) at any angle.
            EXPECT_EQ(dst.PixelValue(0, 0), src.PixelValue(1, 1));
        }
    }
    Bitmap dst = Filled(3, 3, DstOrder(), kBackground);
    Bitmap src8(PixelFormat::k8Bit, 3, 3, SrcOrder());
    Bitmap dst8(PixelFormat::k8Bit, 3, 3, DstOrder());
    // An 8-bit source returns -1 and an 8-bit target -2, and the 32-bit target stays untouched.
    EXPECT_EQ(RotateBitmap32(src8, 1, 1, 0.0f, false, 0, dst, 1, 1), -1);
    EXPECT_EQ(RotateBitmap32(src, 1, 1, 0.0f, false, 0, dst8, 1, 1), -2);
    EXPECT_EQ(dst.PixelValue(1, 1), kBackground);
}

TEST_P(RotateTest, FarCentresStayDefined) {
    // Products beyond 32 bits: computed in 64 bits, the source is simply not reached.
    const Bitmap src = PatternBitmap(3, 3, SrcOrder());
    Bitmap dst = Filled(4, 4, DstOrder(), kBackground);
    // The target centre sits at the far ends of int, so every offset from it is about 2^31 and its
    // products with the factors need 64 bits. Opaque drawing with key 0 paints every target pixel
    // black.
    EXPECT_EQ(RotateBitmap32(src, 1, 1, 33.0f, false, 0, dst, 0x7FFFFFFF, -0x7FFFFFFF - 1), 0);
    EXPECT_EQ(dst.PixelValue(0, 0), 0u);
    EXPECT_EQ(dst.PixelValue(3, 3), 0u);
}

// RotateTest runs for all four order pairs, like BlitTest.
INSTANTIATE_TEST_SUITE_P(
    RowOrders, RotateTest,
    ::testing::Combine(::testing::Values(RowOrder::kTopDown, RowOrder::kBottomUp),
                       ::testing::Values(RowOrder::kTopDown, RowOrder::kBottomUp)),
    RowOrdersName);

}  // namespace
