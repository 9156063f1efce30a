#include "common/IndexedImport.h"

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
using common::StpRule;

// A palette as the game files have them: slot 0 transparent (0x0000), slot 5 opaque black
// (0x8000), slots 9 and 12 one red, bit 15 on a semi-transparent slot 3.
ConsolePalette GamePalette() {
    ConsolePalette palette{};
    for (std::size_t i = 0; i < palette.size(); ++i) {
        palette[i] = static_cast<std::uint16_t>(i * 2 | (31 - i) << 5 | (i * 3 % 32) << 10);
    }
    palette[0] = 0x0000;
    palette[5] = 0x8000;
    palette[3] |= 0x8000;
    palette[9] = 0x001F;
    palette[12] = 0x001F;
    return palette;
}

RgbQuad QuadOf(std::uint16_t color) {
    RgbQuad quad{};
    common::ConsoleColorToRgb(color, quad.red, quad.green, quad.blue);
    return quad;
}

// A 4 x 2 picture: the colour table (an exported palette unless given otherwise) and the index of
// each pixel, rows top to bottom.
struct Picture {
    std::vector<RgbQuad> table;
    std::array<std::uint32_t, 8> pixels;
};

Bitmap MakePicture(const Picture& picture) {
    Bitmap bitmap(PixelFormat::k4Bit, 4, 2);
    bitmap.SetColorTable(0, static_cast<int>(picture.table.size()), picture.table.data());
    for (int i = 0; i < 8; ++i) {
        bitmap.SetPixelValue(i % 4, i / 4, picture.pixels[static_cast<std::size_t>(i)]);
    }
    return bitmap;
}

std::vector<RgbQuad> TableOf(const ConsolePalette& palette) {
    std::vector<RgbQuad> table;
    for (const auto color : palette) {
        table.push_back(QuadOf(color));
    }
    return table;
}

std::array<std::uint32_t, 8> PixelsOf(const Bitmap& bitmap) {
    std::array<std::uint32_t, 8> pixels{};
    for (int i = 0; i < 8; ++i) {
        pixels[static_cast<std::size_t>(i)] = bitmap.PixelValue(i % 4, i / 4);
    }
    return pixels;
}

ConsolePalette WithoutStp(ConsolePalette palette) {
    for (auto& color : palette) {
        color &= 0x7FFF;
    }
    return palette;
}

// The game palette's colours in another order, as a paint program may save them: entry i of the
// picture holds slot kReorder[i] of the game palette.
constexpr std::array<int, 16> kReorder = {5, 9, 3, 0, 15, 14, 13, 12, 11, 10, 1, 8, 7, 6, 2, 4};

std::vector<RgbQuad> ReorderedTable() {
    const auto game = GamePalette();
    std::vector<RgbQuad> table;
    for (const int slot : kReorder) {
        table.push_back(QuadOf(game[static_cast<std::size_t>(slot)]));
    }
    return table;
}

// The picture's own colours: new to the game palette, two entries black (0 and 5) and one
// entry (7, 7, 7) that reduces to black as well.
std::vector<RgbQuad> NewColors() {
    std::vector<RgbQuad> table;
    for (int i = 0; i < 16; ++i) {
        table.push_back(QuadOf(static_cast<std::uint16_t>((i + 1) << 10 | 3)));
    }
    table[0] = {0, 0, 0, 0};
    table[5] = {0, 0, 0, 0};
    table[6] = {7, 7, 7, 0};
    return table;
}

ConsolePalette NewColorsAsPalette(const ConsolePalette& stpFrom) {
    ConsolePalette palette{};
    for (int i = 0; i < 16; ++i) {
        palette[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>((i + 1) << 10 | 3);
    }
    palette[0] = 0x0000;
    palette[5] = 0x0000;
    palette[6] = 0x0000;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        palette[i] |= stpFrom[i] & 0x8000;
    }
    return palette;
}

struct Case {
    const char* name;
    Picture picture;
    StpRule stp;
    ConsolePalette palette;  // expected
    std::array<std::uint32_t, 8> pixels;
    bool kept;
};

TEST(IndexedImport, PlacesPixelsAndPaletteByTheImportRules) {
    const ConsolePalette game = GamePalette();
    const std::vector<Case> cases = {
        // Opaque black in slot 5 stays slot 5, though slot 0 shows black too; the red of slots
        // 9 and 12 stays in both; bit 15 stays on slots 3 and 5.
        {"exported unchanged",
         {TableOf(game), {5, 0, 9, 12, 3, 5, 12, 15}},
         StpRule::kKeep,
         game,
         {5, 0, 9, 12, 3, 5, 12, 15},
         true},
        {"exported unchanged, STP cleared",
         {TableOf(game), {5, 0, 9, 12, 3, 5, 12, 15}},
         StpRule::kClear,
         WithoutStp(game),
         {5, 0, 9, 12, 3, 5, 12, 15},
         true},
        // Each colour goes back to the game palette's slot of that colour; a pixel whose own
        // index shows its colour there keeps it (entry 9 shows slot 10's colour, entry 7 slot
        // 12's red, so the lowest red slot 9 takes it); black goes to slot 0, the lowest.
        {"colour table reordered",
         {ReorderedTable(), {0, 1, 2, 3, 7, 11, 9, 15}},
         StpRule::kKeep,
         game,
         {0, 9, 3, 0, 9, 8, 10, 4},
         true},
        // A shortened table: four colours, the rest black; the pixels use only the four.
        {"colour table shortened",
         {{QuadOf(game[14]), QuadOf(game[9]), QuadOf(game[7]), QuadOf(game[1])},
          {0, 1, 2, 3, 3, 2, 1, 0}},
         StpRule::kKeep,
         game,
         {14, 9, 7, 1, 1, 7, 9, 14},
         true},
        // New colours: the picture's table becomes the palette at console precision, bit 15 of
        // each slot as it was, and every pixel keeps its index, black ones in three slots.
        {"new colours",
         {NewColors(), {0, 5, 6, 1, 15, 5, 0, 6}},
         StpRule::kKeep,
         NewColorsAsPalette(game),
         {0, 5, 6, 1, 15, 5, 0, 6},
         false},
        {"new colours, STP cleared",
         {NewColors(), {0, 5, 6, 1, 15, 5, 0, 6}},
         StpRule::kClear,
         NewColorsAsPalette(ConsolePalette{}),
         {0, 5, 6, 1, 15, 5, 0, 6},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto imported =
            common::ImportIndexedPicture(MakePicture(c.picture), 4, 2, game, c.stp);
        ASSERT_TRUE(imported.has_value());
        EXPECT_EQ(imported->palette, c.palette);
        EXPECT_EQ(PixelsOf(imported->pixels), c.pixels);
        EXPECT_EQ(imported->paletteKept, c.kept);
        EXPECT_EQ(imported->pixels.Format(), PixelFormat::k4Bit);
        // The pixels' colour table shows the palette the entry will be drawn with.
        std::array<std::uint16_t, 16> shown{};
        common::BitmapToPalette(common::kDepth4Bit, imported->pixels, shown.data());
        EXPECT_EQ(shown, WithoutStp(c.palette));
    }
}

TEST(IndexedImport, OnlyTheTopLeftRectangleCounts) {
    const ConsolePalette game = GamePalette();
    Bitmap picture(PixelFormat::k4Bit, 6, 3);
    auto table = TableOf(game);
    table[2] = {200, 0, 100, 0};  // a colour the game palette lacks, outside the rectangle only
    picture.SetColorTable(0, 16, table.data());
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 6; ++x) {
            picture.SetPixelValue(x, y, x < 4 && y < 2 ? 7u : 2u);
        }
    }
    const auto imported = common::ImportIndexedPicture(picture, 4, 2, game, StpRule::kKeep);
    ASSERT_TRUE(imported.has_value());
    EXPECT_TRUE(imported->paletteKept);
    EXPECT_EQ(imported->palette, game);
    EXPECT_EQ(imported->pixels.Width(), 4);
    EXPECT_EQ(imported->pixels.Height(), 2);
    EXPECT_EQ(PixelsOf(imported->pixels), (std::array<std::uint32_t, 8>{7, 7, 7, 7, 7, 7, 7, 7}));

    // An odd width ends in the middle of a byte: the foreign colour in column 3 stays out, and
    // the last pixel of each row is placed like the others (slot 5 black goes to slot 5).
    for (int y = 0; y < 2; ++y) {
        picture.SetPixelValue(2, y, 5);
        picture.SetPixelValue(3, y, 2);
    }
    const auto odd = common::ImportIndexedPicture(picture, 3, 2, game, StpRule::kKeep);
    ASSERT_TRUE(odd.has_value());
    EXPECT_TRUE(odd->paletteKept);
    for (int y = 0; y < 2; ++y) {
        EXPECT_EQ(odd->pixels.PixelValue(0, y), 7u);
        EXPECT_EQ(odd->pixels.PixelValue(2, y), 5u);
    }
}

TEST(IndexedImport, DirectColourPicturesNeedTheirColoursInThePalette) {
    const ConsolePalette game = GamePalette();
    Bitmap picture(PixelFormat::k24Bit, 4, 2);
    const std::array<std::uint16_t, 8> colors = {game[5], game[9], game[12], game[14],
                                                 game[1], game[1], game[0],  game[3]};
    for (int i = 0; i < 8; ++i) {
        const RgbQuad quad = QuadOf(colors[static_cast<std::size_t>(i)]);
        picture.SetPixelValue(
            i % 4, i / 4,
            std::uint32_t(quad.red) << 16 | std::uint32_t(quad.green) << 8 | quad.blue);
    }
    // Without indices of their own the pixels take the lowest slot of their colour.
    const auto imported = common::ImportIndexedPicture(picture, 4, 2, game, StpRule::kKeep);
    ASSERT_TRUE(imported.has_value());
    EXPECT_EQ(imported->palette, game);
    EXPECT_EQ(PixelsOf(imported->pixels), (std::array<std::uint32_t, 8>{0, 9, 9, 14, 1, 1, 0, 3}));

    // A colour the palette lacks has nowhere to go.
    picture.SetPixelValue(3, 1, 0x00640064);
    EXPECT_FALSE(common::ImportIndexedPicture(picture, 4, 2, game, StpRule::kKeep).has_value());
}

TEST(IndexedImport, APictureSmallerThanTheEntryIsRefused) {
    const Bitmap picture = MakePicture({TableOf(GamePalette()), {}});
    for (const auto size : {std::array{5, 2}, std::array{4, 3}, std::array{-1, 2}}) {
        EXPECT_FALSE(
            common::ImportIndexedPicture(picture, size[0], size[1], GamePalette(), StpRule::kKeep)
                .has_value())
            << size[0] << "x" << size[1];
    }
}

TEST(IndexedImport, PaletteFilesKeepOrClearEachSlotsBit15) {
    ConsolePalette file{};
    file.fill(0x7FFF);
    file[2] = 0x0000;
    const ConsolePalette game = GamePalette();
    const ConsolePalette kept = common::ApplyStpRule(file, game, StpRule::kKeep);
    const ConsolePalette cleared = common::ApplyStpRule(file, game, StpRule::kClear);
    for (std::size_t i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(kept[i], file[i] | (game[i] & 0x8000));
        EXPECT_EQ(cleared[i], file[i]);
    }
    EXPECT_EQ(kept[5], 0xFFFF);
    EXPECT_EQ(kept[3] & 0x8000, 0x8000);
}

}  // namespace
