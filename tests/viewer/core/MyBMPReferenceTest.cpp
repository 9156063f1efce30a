// The rotation and the blit against plain pixel-by-pixel versions written from the mapping
// alone, over many random pictures, angles, centres, rectangles and both row orders. The pixel
// routines are tuned for speed; these cases make sure the tuning changed no pixel.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "viewer/core/MyBMP.h"

using common::Bitmap;
using common::PixelFormat;
using common::RowOrder;
using viewer::ColorValue;

namespace {

constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr int kIntMax = std::numeric_limits<int>::max();

// A colour value whose pixel form is `pixel` (red and blue exchanged back).
ColorValue PixelToKey(std::uint32_t pixel) {
    return viewer::KeyToPixel(pixel & 0x00FFFFFFu);
}

class Random {
public:
    explicit Random(std::uint32_t seed) : engine_(seed) {}
    int Between(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(engine_);
    }
    std::uint32_t Bits() { return static_cast<std::uint32_t>(engine_()); }
    bool OneIn(int n) { return Between(0, n - 1) == 0; }
    RowOrder Order() { return OneIn(2) ? RowOrder::kTopDown : RowOrder::kBottomUp; }

private:
    std::mt19937 engine_;
};

// Random pixels with random top bits; about one in five has the key's colour (with other top
// bits), so that keyed and drawn pixels change places often.
Bitmap RandomPicture(Random& random, int width, int height, RowOrder order,
                     std::uint32_t keyPixel) {
    Bitmap bitmap(PixelFormat::k32Bit, width, height, order);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t value =
                random.OneIn(5) ? (keyPixel | (random.Bits() & 0xFF000000u)) : random.Bits();
            bitmap.SetPixelValue(x, y, value);
        }
    }
    return bitmap;
}

Bitmap RandomTarget(Random& random, int width, int height, RowOrder order) {
    Bitmap bitmap(PixelFormat::k32Bit, width, height, order);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bitmap.SetPixelValue(x, y, random.Bits());
        }
    }
    return bitmap;
}

// The factors as long double arithmetic gives them, truncated toward zero.
viewer::RotationFactors ReferenceFactors(float angle) {
    if (angle == 0.0f || angle == 90.0f || angle == 180.0f || angle == 270.0f) {
        return viewer::RotationFactorsFor(angle);  // exact by definition, checked elsewhere
    }
    const long double t = -static_cast<long double>(angle) * std::numbers::pi_v<long double> / 180;
    return {static_cast<std::int64_t>(std::cos(t) * 1000000.0L),
            static_cast<std::int64_t>(std::sin(t) * 1000000.0L)};
}

// The turn exactly as the mapping reads, one pixel at a time through the bitmap's own accessors.
void ReferenceRotate(const Bitmap& src, int srcCX, int srcCY, float angle, bool transparent,
                     ColorValue key, Bitmap& dst, int dstCX, int dstCY) {
    const auto [C, S] = viewer::RotationFactorsFor(angle);
    const std::uint32_t keyPixel = viewer::KeyToPixel(key);
    for (int y = 0; y < dst.Height(); ++y) {
        for (int x = 0; x < dst.Width(); ++x) {
            const std::int64_t dx = static_cast<std::int64_t>(x) - dstCX;
            const std::int64_t dy = static_cast<std::int64_t>(y) - dstCY;
            const std::int64_t sx = srcCX + (C * dx - S * dy) / 1000000;
            const std::int64_t sy = srcCY + (S * dx + C * dy) / 1000000;
            const bool inside = sx >= 0 && sx < src.Width() && sy >= 0 && sy < src.Height();
            if (!inside) {
                if (!transparent) {
                    dst.SetPixelValue(x, y, keyPixel);
                }
                continue;
            }
            const std::uint32_t pixel = src.PixelValue(static_cast<int>(sx), static_cast<int>(sy));
            if (!transparent) {
                dst.SetPixelValue(x, y, pixel);
            } else if ((pixel & 0x00FFFFFFu) != keyPixel) {
                dst.SetPixelValue(x, y, pixel & 0x00FFFFFFu);
            }
        }
    }
}

void ReferenceBlit(const Bitmap& src, int srcX, int srcY, int width, int height, bool useKey,
                   ColorValue key, bool flipH, bool flipV, Bitmap& dst, int dstX, int dstY) {
    const std::uint32_t keyPixel = viewer::KeyToPixel(key);
    for (int j = 0; j < height; ++j) {
        for (int i = 0; i < width; ++i) {
            const std::int64_t x = static_cast<std::int64_t>(dstX) + i;
            const std::int64_t y = static_cast<std::int64_t>(dstY) + j;
            if (x < 0 || x >= dst.Width() || y < 0 || y >= dst.Height()) {
                continue;
            }
            const std::uint32_t pixel = src.PixelValue(srcX + (flipH ? width - 1 - i : i),
                                                       srcY + (flipV ? height - 1 - j : j));
            if (!useKey || (pixel & 0x00FFFFFFu) != keyPixel) {
                dst.SetPixelValue(static_cast<int>(x), static_cast<int>(y), pixel);
            }
        }
    }
}

// Where two bitmaps first differ, or an empty text when they hold the same pixels.
std::string FirstDifference(const Bitmap& expected, const Bitmap& actual) {
    for (int y = 0; y < expected.Height(); ++y) {
        for (int x = 0; x < expected.Width(); ++x) {
            if (expected.PixelValue(x, y) != actual.PixelValue(x, y)) {
                std::ostringstream text;
                text << "pixel " << x << "," << y << " is 0x" << std::hex << actual.PixelValue(x, y)
                     << ", expected 0x" << expected.PixelValue(x, y);
                return text.str();
            }
        }
    }
    return {};
}

const char* OrderName(RowOrder order) {
    return order == RowOrder::kTopDown ? "top-down" : "bottom-up";
}

// A centre: mostly near or inside the picture, sometimes far off or at the ends of the int range.
int RandomCentre(Random& random, int size) {
    switch (random.Between(0, 9)) {
        case 0:
            return random.Between(-100000, 100000);
        case 1:
            return random.OneIn(2) ? kIntMin : kIntMax;
        case 2:
            return random.OneIn(2) ? 0 : size - 1;
        default:
            return random.Between(-size / 2 - 3, size + size / 2 + 3);
    }
}

float RandomAngle(Random& random) {
    switch (random.Between(0, 7)) {
        case 0:
            return 90.0f * static_cast<float>(random.Between(0, 3));  // the exact angles
        case 1:
            // Close to an exact angle, where a factor is 999,999 or 1 or the like.
            return 90.0f * static_cast<float>(random.Between(-1, 4)) +
                   static_cast<float>(random.Between(-100, 100)) * 1e-4f;
        case 2:
            return 45.0f +
                   90.0f * static_cast<float>(random.Between(-1, 4));  // C and S of equal size
        case 3:
            // A whole unit of the viewer's 4096 steps to the turn.
            return static_cast<float>(random.Between(0, 4095)) * (360.0f / 4096.0f);
        default:
            return static_cast<float>(random.Between(-720000, 720000)) * 1e-3f;
    }
}

TEST(MyBMPReference, RotationMatchesThePlainMapping) {
    Random random(20240611u);
    for (int round = 0; round < 3000; ++round) {
        int srcWidth = random.OneIn(10) ? random.Between(1, 3) : random.Between(1, 48);
        int srcHeight = random.OneIn(10) ? random.Between(1, 3) : random.Between(1, 48);
        if (random.OneIn(25)) {
            // Sources from about 4,300 pixels on are walked from each run's smallest coordinate.
            (random.OneIn(2) ? srcWidth : srcHeight) = random.Between(4200, 9000);
        }
        int dstWidth = random.Between(1, 56);
        int dstHeight = random.Between(1, 56);
        if (random.OneIn(50)) {
            // A row or a column of the largest size the rotation takes.
            (random.OneIn(2) ? dstWidth : dstHeight) = viewer::kMaxRotateTarget;
        }
        const RowOrder srcOrder = random.Order();
        const RowOrder dstOrder = random.Order();
        // Black, the key sprites use, takes a path of its own.
        const std::uint32_t keyPixel = random.OneIn(3) ? 0u : random.Bits() & 0x00FFFFFFu;
        const ColorValue key = random.OneIn(8) ? random.Bits() : PixelToKey(keyPixel);
        const Bitmap src = RandomPicture(random, srcWidth, srcHeight, srcOrder, keyPixel);
        const int srcCX = RandomCentre(random, srcWidth);
        const int srcCY = RandomCentre(random, srcHeight);
        const int dstCX = RandomCentre(random, dstWidth);
        const int dstCY = RandomCentre(random, dstHeight);
        const float angle = RandomAngle(random);
        const bool transparent = random.OneIn(2);

        Bitmap expected = RandomTarget(random, dstWidth, dstHeight, dstOrder);
        Bitmap actual = expected;
        ReferenceRotate(src, srcCX, srcCY, angle, transparent, key, expected, dstCX, dstCY);
        ASSERT_EQ(viewer::RotateBitmap32(src, srcCX, srcCY, angle, transparent, key, actual, dstCX,
                                         dstCY),
                  0);
        const std::string difference = FirstDifference(expected, actual);
        ASSERT_TRUE(difference.empty())
            << difference << "\nround " << round << ": " << srcWidth << "x" << srcHeight << " "
            << OrderName(srcOrder) << " about " << srcCX << "," << srcCY << " into " << dstWidth
            << "x" << dstHeight << " " << OrderName(dstOrder) << " about " << dstCX << "," << dstCY
            << ", angle " << angle << (transparent ? " transparent" : " opaque") << ", key 0x"
            << std::hex << key;
    }
}

TEST(MyBMPReference, FactorsMatchLongDoubleArithmetic) {
    std::vector<float> angles;
    // Every unit of the viewer's 4096 steps to the turn, over several turns both ways.
    for (int step = -4 * 4096; step <= 4 * 4096; ++step) {
        angles.push_back(static_cast<float>(step) * (360.0f / 4096.0f));
    }
    // Whole and half degrees up to beyond ten turns: 30, 60, 120 ... give factors of exactly
    // half a million, whose truncation long double arithmetic decides.
    for (int half = -2 * 3700; half <= 2 * 3700; ++half) {
        angles.push_back(static_cast<float>(half) * 0.5f);
    }
    Random random(4096u);
    for (int i = 0; i < 200000; ++i) {
        angles.push_back(static_cast<float>(random.Between(-4000000, 4000000)) * 1e-3f);
    }
    for (const float far : {3599.9998f, 3600.0f, 3600.0002f, -3600.0f, 1e5f, -123456.7f, 1e9f}) {
        angles.push_back(far);
    }
    for (const float angle : angles) {
        const auto expected = ReferenceFactors(angle);
        const auto actual = viewer::RotationFactorsFor(angle);
        ASSERT_EQ(actual.C, expected.C) << "angle " << angle;
        ASSERT_EQ(actual.S, expected.S) << "angle " << angle;
    }
}

TEST(MyBMPReference, BlitMatchesThePlainMapping) {
    Random random(7122024u);
    for (int round = 0; round < 3000; ++round) {
        const int srcWidth = random.Between(1, 64);
        const int srcHeight = random.Between(1, 64);
        const int dstWidth = random.Between(1, 64);
        const int dstHeight = random.Between(1, 64);
        const RowOrder srcOrder = random.Order();
        const RowOrder dstOrder = random.Order();
        // Black, the key sprites use, takes a path of its own.
        const std::uint32_t keyPixel = random.OneIn(3) ? 0u : random.Bits() & 0x00FFFFFFu;
        const ColorValue key = random.OneIn(8) ? random.Bits() : PixelToKey(keyPixel);
        const Bitmap src = RandomPicture(random, srcWidth, srcHeight, srcOrder, keyPixel);
        const int srcX = random.Between(0, srcWidth - 1);
        const int srcY = random.Between(0, srcHeight - 1);
        const int width = random.Between(1, srcWidth - srcX);
        const int height = random.Between(1, srcHeight - srcY);
        const int dstX = random.Between(-width - 2, dstWidth + 2);
        const int dstY = random.Between(-height - 2, dstHeight + 2);
        const bool useKey = random.OneIn(2);
        const bool flipH = random.OneIn(2);
        const bool flipV = random.OneIn(2);

        // Now and then the source is also the target, overlapping itself: pixels are then
        // copied one after the other, later ones reading what earlier ones wrote.
        const bool ontoItself = random.OneIn(8);
        Bitmap expected = ontoItself ? src : RandomTarget(random, dstWidth, dstHeight, dstOrder);
        Bitmap actual = expected;
        ReferenceBlit(ontoItself ? expected : src, srcX, srcY, width, height, useKey, key, flipH,
                      flipV, expected, dstX, dstY);
        ASSERT_EQ(viewer::BltBitmap32(ontoItself ? actual : src, srcX, srcY, width, height, useKey,
                                      key, flipH, flipV, actual, dstX, dstY),
                  0);
        const std::string difference = FirstDifference(expected, actual);
        ASSERT_TRUE(difference.empty())
            << difference << "\nround " << round << ": " << width << "x" << height << " at " << srcX
            << "," << srcY << " of " << srcWidth << "x" << srcHeight << " " << OrderName(srcOrder)
            << " to " << dstX << "," << dstY << " of " << dstWidth << "x" << dstHeight << " "
            << OrderName(dstOrder) << (useKey ? " keyed" : "") << (flipH ? " flipH" : "")
            << (flipV ? " flipV" : "") << (ontoItself ? " onto itself" : "") << ", key 0x"
            << std::hex << key;
    }
}

}  // namespace
