// The rules that fit a picture's colours into a 16-colour palette, on small pictures whose
// every pixel is written out.

#include "common/PictureFit.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "common/GameBmp.h"

namespace {

using common::Bitmap;
using common::Picture;
using common::PixelFormat;
using Palette = std::array<std::uint16_t, 16>;

constexpr std::uint32_t kClear = 0xFF000000;  // a fully transparent pixel in the rows below

// Packs a console colour's 8-bit RGB as 0xRRGGBB for the true-colour rows.
std::uint32_t Rgb(std::uint16_t console) {
    std::uint8_t r = 0, g = 0, b = 0;
    common::ConsoleColorToRgb(console, r, g, b);
    return std::uint32_t{r} << 16 | std::uint32_t{g} << 8 | b;
}

// A true-colour picture, rows from the top; kClear marks transparent pixels.
Picture TrueColour(const std::vector<std::vector<std::uint32_t>>& rows) {
    // Alpha starts at 255 for every pixel. A kClear pixel gets alpha 0 with an unrelated colour
    // under it, so a result of slot 0 shows the fit goes by alpha, not by the stored value.
    Picture picture;
    picture.format = common::ImageFormat::kPng;
    const int width = static_cast<int>(rows[0].size());
    const int height = static_cast<int>(rows.size());
    picture.bitmap.Reset(PixelFormat::k32Bit, width, height, common::RowOrder::kTopDown);
    picture.alpha.assign(static_cast<std::size_t>(width * height), 255);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t pixel =
                rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            if (pixel == kClear) {
                picture.alpha[static_cast<std::size_t>(y * width + x)] = 0;
                picture.bitmap.SetPixelValue(x, y, 0x123456);  // whatever lies under
            } else {
                picture.bitmap.SetPixelValue(x, y, pixel);
            }
        }
    }
    return picture;
}

// Slot i has blue i and red 31 - i, so all 16 colours differ and none equals 0x03E0 or 0x7C00.
Palette Ramp() {
    Palette palette{};
    for (int i = 0; i < 16; ++i) {
        palette[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(i << 10 | (31 - i));
    }
    return palette;
}

struct FitCase {
    const char* what;
    Palette palette;
    std::vector<std::vector<std::uint32_t>> rows;
    std::vector<std::uint8_t> indices;  // rows from the top
    Palette expected;
};

TEST(PictureFitTest, NewColoursTakeTheFreeSlotsInOrderAndKnownOnesKeepTheirs) {
    const Palette ramp = Ramp();
    Palette withStp = ramp;
    withStp[0] |= 0x8000;
    withStp[2] |= 0x8000;
    Palette duplicates = ramp;
    duplicates[9] = ramp[4];
    // 0xF8 reduces to 31, so newA is console 0x03E0 and newB is 0x7C00.
    const std::uint32_t newA = 0x00F800;  // green and blue, in no slot of the ramp
    const std::uint32_t newB = 0x0000F8;
    const auto with = [](Palette p, std::size_t slot, std::uint16_t word) {
        p[slot] = word;
        return p;
    };
    // In the second case the pixels use slots 0, 2 and 1, so newA, seen first, takes slot 3 and
    // newB slot 4. In the third, nothing maps to slot 0, so newA takes it and keeps withStp's bit
    // 15, giving 0x83E0. OR-ing 0x070707 sets only the three bits per channel that reduction
    // drops.
    const FitCase cases[] = {
        {"every colour known: the palette stays, pixels take the slots",
         withStp,
         {{Rgb(ramp[3]), Rgb(ramp[0])}, {Rgb(ramp[15]), Rgb(ramp[3])}},
         {3, 0, 15, 3},
         withStp},
        {"new colours take the lowest slots no pixel maps to, in order of appearance",
         ramp,
         {{Rgb(ramp[0]), newA, Rgb(ramp[2])}, {newB, newA, Rgb(ramp[1])}},
         {0, 3, 2, 4, 3, 1},
         with(with(ramp, 3, 0x03E0), 4, 0x7C00)},
        {"a new colour in a slot with bit 15 keeps the bit",
         withStp,
         {{newA, Rgb(ramp[1])}},
         {0, 1},
         with(withStp, 0, 0x83E0)},
        {"a colour that two slots share maps to the lower",
         duplicates,
         {{Rgb(ramp[4]), Rgb(duplicates[9])}},
         {4, 4},
         duplicates},
        {"transparent pixels are slot 0 whatever lies under them",
         ramp,
         {{kClear, newA}, {Rgb(ramp[5]), kClear}},
         {0, 1, 5, 0},
         with(ramp, 1, 0x03E0)},
        {"colours are compared at console precision",
         ramp,
         {{Rgb(ramp[6]) | 0x070707, Rgb(ramp[6])}},
         {6, 6},
         ramp},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Picture picture = TrueColour(c.rows);
        const int width = picture.bitmap.Width();
        const int height = picture.bitmap.Height();
        // The fit covers the whole picture. A transparent pixel claims slot 0 and ramp[5] claims
        // slot 5, which leaves slot 1 as the lowest free slot for newA in the transparent case.
        const common::ColorFit fit = common::FitByColor(picture, width, height, c.palette);
        ASSERT_TRUE(fit.Fits());
        EXPECT_EQ(fit.indices, c.indices);
        EXPECT_EQ(fit.palette, c.expected);
    }
}

TEST(PictureFitTest, SeventeenColoursDoNotFitUnlessTheSeventeenthLiesOutsideThePart) {
    std::vector<std::uint32_t> row;
    // i << 19 puts 8 * i in the red byte, so console red runs 0 to 16. That gives 17 colours over
    // 17 columns, and 16 when the part stops before column 16.
    for (std::uint32_t i = 0; i < 17; ++i) {
        row.push_back(i << 19);
    }
    const Picture picture = TrueColour({row, row});
    const Palette ramp = Ramp();
    EXPECT_EQ(common::FitByColor(picture, 17, 2, ramp).colorCount, 17);
    EXPECT_FALSE(common::FitByColor(picture, 17, 2, ramp).Fits());
    EXPECT_TRUE(common::FitByColor(picture, 16, 2, ramp).Fits());
    // Transparent pixels count as slot 0's colour, not as one of their own.
    std::vector<std::uint32_t> clear = row;
    clear[16] = kClear;
    const Picture withClear = TrueColour({clear});
    Palette blackFirst = ramp;
    // Columns 0-15 give 16 colours, column 0 being black. The transparent column 16 counts as slot
    // 0's black, already present, so the count stays 16.
    blackFirst[0] = 0;
    EXPECT_EQ(common::FitByColor(withClear, 17, 1, blackFirst).colorCount, 16);
}

TEST(PictureFitTest, IndexedPicturesAreTakenByIndexOnlyWhenThePartUsesIndices0To15) {
    Picture picture;
    picture.bitmap.Reset(PixelFormat::k8Bit, 3, 2);
    picture.bitmap.SetPixelValue(0, 0, 15);
    // Pixel (2, 1) holds 16 and falls inside the part only when the width is 3.
    picture.bitmap.SetPixelValue(2, 1, 16);
    EXPECT_TRUE(common::UsesFirst16Indices(picture, 2, 2));
    EXPECT_FALSE(common::UsesFirst16Indices(picture, 3, 2));

    Picture colours;
    colours.bitmap.Reset(PixelFormat::k32Bit, 1, 1);
    // A direct-colour picture has no indices, so it is never taken by index.
    EXPECT_FALSE(common::UsesFirst16Indices(colours, 1, 1));
}

TEST(PictureFitTest, TheFirst16PartTakesThePlteAndKeepsTheCurrentColoursPastIt) {
    Picture picture;
    picture.bitmap.Reset(PixelFormat::k8Bit, 4, 3);
    const common::RgbQuad given[3] = {{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}};
    picture.bitmap.SetColorTable(0, 3, given);
    // With only 3 table entries, slots 3-15 of the part come from current, whose red values of 103
    // and 115 identify them.
    picture.tableEntries = 3;
    picture.bitmap.SetPixelValue(3, 2, 11);
    std::array<common::RgbQuad, 16> current{};
    for (std::size_t i = 0; i < 16; ++i) {
        current[i] = {static_cast<std::uint8_t>(100 + i), 0, 0, 0};
    }
    const Bitmap part = common::First16Part(picture, 4, 2, current);
    ASSERT_EQ(part.Format(), PixelFormat::k4Bit);
    ASSERT_EQ(part.Width(), 4);
    ASSERT_EQ(part.Height(), 2);
    std::array<common::RgbQuad, 16> table{};
    part.GetColorTable(0, 16, table.data());
    EXPECT_EQ(table[2], given[2]);
    EXPECT_EQ(table[3], current[3]);
    EXPECT_EQ(table[15], current[15]);
    // Pixel (3, 2) lies below the 4 x 2 part. With height 3 it is inside, and its index 11 passes
    // through unchanged.
    EXPECT_EQ(common::First16Part(picture, 4, 3, current).PixelValue(3, 2), 11u);
}

}  // namespace
