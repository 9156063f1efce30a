/*
 * Checks PictureForPaste, which turns the top-left part of a picture into a 4-bit bitmap of the
 * entry's size, or returns a PasteRefusal with a message for the user. An indexed part whose
 * pixels all use indices 0-15 keeps those indices and brings its own colour table. In the other
 * cases each pixel is matched by colour to the shown palette, taking the lowest matching slot. A
 * colour the palette lacks takes the lowest slot no pixel uses. One test runs a colour paste
 * through ImportIndexedPicture to show that the palette comes through unchanged.
 */
#include "common/PastePicture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/GameBmp.h"

namespace {

using common::Bitmap;
using common::ConsolePalette;
using common::PixelFormat;
using common::RgbQuad;

// Slot 0 transparent and slot 5 opaque black (one colour to a paint program), slots 9 and 12
// one red, bit 15 on slot 3.
ConsolePalette Shown() {
    ConsolePalette palette{};
    for (std::size_t i = 0; i < palette.size(); ++i) {
        palette[i] = static_cast<std::uint16_t>(0x0400 * i + 0x0021);
    }
    palette[0] = 0x0000;
    palette[5] = 0x8000;
    palette[3] |= 0x8000;
    palette[9] = 0x001F;
    palette[12] = 0x001F;
    return palette;
}

// Packs the 8-bit RGB of a console colour as 0xRRGGBB, the form used for the 32-bit pixels below.
std::uint32_t RgbOf(std::uint16_t color) {
    RgbQuad quad{};
    common::ConsoleColorToRgb(color, quad.red, quad.green, quad.blue);
    return std::uint32_t{quad.red} << 16 | std::uint32_t{quad.green} << 8 | quad.blue;
}

// A 6 x 3 picture, larger than the 4 x 2 entry; `values` fills it row by row.
Bitmap Picture(PixelFormat format, const std::vector<std::uint32_t>& values,
               const std::vector<std::uint16_t>& table = {}) {
    // The colour table gets one entry per word in table, so direct-colour pictures get none;
    // values must hold all 18 pixels.
    Bitmap picture(format, 6, 3);
    std::vector<RgbQuad> quads;
    for (const auto color : table) {
        RgbQuad quad{};
        common::ConsoleColorToRgb(color, quad.red, quad.green, quad.blue);
        quads.push_back(quad);
    }
    picture.SetColorTable(0, static_cast<int>(quads.size()), quads.data());
    for (int i = 0; i < 18; ++i) {
        picture.SetPixelValue(i % 6, i / 6, values[static_cast<std::size_t>(i)]);
    }
    return picture;
}

// Indices of the 4 x 2 entry area, top row first.
std::vector<std::uint32_t> EntryPixels(const Bitmap& bitmap) {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            pixels.push_back(bitmap.PixelValue(x, y));
        }
    }
    return pixels;
}

// Reads the 16 table entries back as console words. Bit 15 is lost in the RGB round trip, so the
// expected tables go through WithoutStp.
std::vector<std::uint16_t> TableColors(const Bitmap& bitmap) {
    std::array<RgbQuad, 16> quads{};
    EXPECT_EQ(bitmap.GetColorTable(0, 16, quads.data()), 16);
    std::vector<std::uint16_t> colors;
    for (const auto& quad : quads) {
        colors.push_back(common::RgbToConsoleColor(quad.red, quad.green, quad.blue));
    }
    return colors;
}

std::vector<std::uint16_t> WithoutStp(const ConsolePalette& palette) {
    std::vector<std::uint16_t> colors;
    for (const auto color : palette) {
        colors.push_back(color & 0x7FFF);
    }
    return colors;
}

struct Accepted {
    std::string name;
    Bitmap picture;
    std::vector<std::uint32_t> pixels;  // the entry's 4 x 2 indices
    std::vector<std::uint16_t> table;   // the colours of the result's 16 slots
};

TEST(PictureForPaste, TakesIndicesOrColoursFromTheTopLeftPart) {
    const auto shown = Shown();
    const std::vector<std::uint16_t> ownTable{0x0001, 0x0002, 0x0003, 0x0004, 0x0005, 0x0006,
                                              0x0007, 0x0008, 0x0009, 0x000A, 0x000B, 0x000C,
                                              0x000D, 0x000E, 0x000F, 0x0010};
    auto longTable = ownTable;
    longTable.resize(256, 0x7FFF);
    longTable[200] = 0x001F;
    std::vector<std::uint16_t> highTable(256, 0x0000);
    highTable[200] = 0x001F;
    // highTable is black everywhere except red at 200 and slot 7's colour at index 3.
    highTable[3] = shown[7];
    const std::uint32_t red = RgbOf(0x001F);
    const std::uint32_t black = RgbOf(0x0000);
    const std::uint32_t slot7 = RgbOf(shown[7]);
    const std::uint32_t other = RgbOf(0x1234);
    auto withOther = WithoutStp(shown);
    withOther[1] = 0x1234;
    // Each part consists of values 0-3 and 6-9. In EightBitWithLowIndicesByIndex these are 4 and
    // 0-3, all below 16, so the index 200 outside the part does not force colour matching, and the
    // table is the first 16 entries of longTable. In NewColourTakesAFreeSlot, black fills slot 0,
    // so 0x1234 takes slot 1.
    const Accepted cases[] = {
        // Indices 0-15 keep their slots, two slots of one colour included, and the picture's
        // own colours come along for the import to judge.
        {"FourBitByIndex",
         Picture(PixelFormat::k4Bit, {0, 5, 9, 12, 9, 9, 3, 15, 1, 2, 9, 9, 1, 1, 1, 1, 1, 1},
                 ownTable),
         {0, 5, 9, 12, 3, 15, 1, 2},
         ownTable},
        {"EightBitWithLowIndicesByIndex",
         Picture(PixelFormat::k8Bit, {4, 4, 4, 4, 200, 200, 0, 1, 2, 3, 200, 200, 9, 9, 9, 9, 9, 9},
                 longTable),
         {4, 4, 4, 4, 0, 1, 2, 3},
         ownTable},
        // Index 200 is red: by colour, into the lowest red slot; index 3 is slot 7's colour.
        {"EightBitWithHighIndicesByColour",
         Picture(PixelFormat::k8Bit, {200, 0, 0, 200, 3, 3, 3, 0, 0, 3, 3, 3, 3, 3, 3, 3, 3, 3},
                 highTable),
         {9, 0, 0, 9, 7, 0, 0, 7},
         WithoutStp(shown)},
        // Black is slot 0 and slot 5 alike; the lowest wins. The other colour lies outside the
        // top-left part.
        {"DirectColourByColour",
         Picture(PixelFormat::k32Bit,
                 {red, black, slot7, red, other, other, black, black, slot7, slot7, other, other,
                  other, other, other, other, other, other}),
         {9, 0, 7, 9, 0, 0, 7, 7},
         WithoutStp(shown)},
        // A colour the palette lacks takes the lowest slot no pixel uses, as in a picture
        // file's import; black keeps slot 0.
        {"NewColourTakesAFreeSlot",
         Picture(PixelFormat::k32Bit,
                 {black, black, other, black, other, other, black, black, black, black, other,
                  other, other, other, other, other, other, other}),
         {0, 0, 1, 0, 0, 0, 0, 0},
         withOther},
    };
    for (const Accepted& c : cases) {
        SCOPED_TRACE(c.name);
        // Whatever the source format, each accepted result must be a 4-bit bitmap of exactly 4 x
        // 2.
        const auto result = common::PictureForPaste(c.picture, 4, 2, shown);
        ASSERT_TRUE(std::holds_alternative<Bitmap>(result));
        const auto& pasted = std::get<Bitmap>(result);
        EXPECT_EQ(pasted.Format(), PixelFormat::k4Bit);
        EXPECT_EQ(pasted.Width(), 4);
        EXPECT_EQ(pasted.Height(), 2);
        EXPECT_EQ(EntryPixels(pasted), c.pixels);
        EXPECT_EQ(TableColors(pasted), c.table);
    }
}

TEST(PictureForPaste, AColourPasteKeepsThePaletteThroughTheImport) {
    const auto shown = Shown();
    const std::uint32_t red = RgbOf(0x001F);
    const std::uint32_t black = RgbOf(0x0000);
    std::vector<std::uint32_t> values(18, red);
    values[1] = black;
    // Red sits in both slots 9 and 12 and black in both 0 and 5, yet the pixels land on slots 9
    // and 0. The import with StpRule::kKeep keeps Shown() whole, including bit 15 on slots 3 and
    // 5.
    const auto result = common::PictureForPaste(Picture(PixelFormat::k32Bit, values), 4, 2, shown);
    ASSERT_TRUE(std::holds_alternative<Bitmap>(result));
    const auto imported =
        common::ImportIndexedPicture(std::get<Bitmap>(result), 4, 2, shown, common::StpRule::kKeep);
    ASSERT_TRUE(imported.has_value());
    EXPECT_TRUE(imported->paletteKept);
    EXPECT_EQ(imported->palette, shown);
    EXPECT_EQ(EntryPixels(imported->pixels), (std::vector<std::uint32_t>{9, 0, 9, 9, 9, 9, 9, 9}));
}

TEST(PictureForPaste, RefusesWithASentenceForTheUser) {
    const auto shown = Shown();
    // The first 17 values are the distinct console words 0, 3, ... 48, and the 18th repeats black,
    // so the full 6 x 3 part holds 17 colours.
    std::vector<std::uint32_t> manyTopLeft(18, RgbOf(0x0000));
    for (int i = 0; i < 17; ++i) {
        manyTopLeft[static_cast<std::size_t>(i)] = RgbOf(static_cast<std::uint16_t>(i * 3));
    }
    const struct {
        std::string name;
        Bitmap picture;
        int width;
        int height;
        std::string message;
    } cases[] = {
        {"Smaller", Picture(PixelFormat::k4Bit, std::vector<std::uint32_t>(18, 0)), 7, 3,
         "貼り付ける画像が小さすぎます。7x3 以上の画像を貼り付けてください。"},
        {"MoreThanSixteenColours", Picture(PixelFormat::k32Bit, manyTopLeft), 6, 3,
         "貼り付ける画像は16色を超えています。16色以下の画像を貼り付けてください。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // In the Smaller case the asked 7 x 3 exceeds the 6 x 3 picture, and the message names the
        // asked size.
        const auto result = common::PictureForPaste(c.picture, c.width, c.height, shown);
        ASSERT_TRUE(std::holds_alternative<common::PasteRefusal>(result));
        EXPECT_EQ(std::get<common::PasteRefusal>(result).message, c.message);
    }
}

}  // namespace
