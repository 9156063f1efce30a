/*
 * Builds the inputs and expectations that picture tests compare against. A 16-entry console
 * palette and a diagonal index pattern feed PatternBitmap. WorkingBitmap gives the all-index-7
 * target an import must overwrite. Snapshot flattens a bitmap's rows and palette into one byte
 * vector, so two bitmaps compare with a single equality. PngFixtures states, pixel by pixel, what
 * each PNG fixture holds, so a decoded picture is checked against functions rather than stored
 * copies. ImportTest owns a temporary folder and a scripted interaction for one test; Write and
 * WriteFile place files there and return their paths.
 */
#pragma once

// Helpers shared by the tests of the picture files and their import: working bitmaps as a page
// holds them, pictures with a recognisable pattern, the pictures of the PNG fixtures, and a
// fixture that writes files and records messages.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/BmpFile.h"
#include "common/GameBmp.h"
#include "tests/support/MessageExpectations.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/TempDir.h"

namespace picture_test {

using common::Bitmap;
using common::PixelFormat;
using common::RgbQuad;
using testing_support::ScriptedInteraction;
using testing_support::TempDir;
using testing_support::WriteBytes;
using Palette = std::array<std::uint16_t, 16>;

// Sixteen distinct colours of console precision.
inline Palette DistinctPalette() {
    Palette palette{};
    for (int i = 0; i < 16; ++i) {
        // Packs i, 15 - i and 2i into the three 5-bit fields of a 15-bit colour. The low field
        // alone is i, so the 16 entries all differ, and 2i stays at most 30, so no field
        // overflows. For i = 3: 3 | 12 << 5 | 6 << 10 = 3 + 384 + 6144 = 6531.
        palette[i] = static_cast<std::uint16_t>(i | (15 - i) << 5 | (i * 2) << 10);
    }
    return palette;
}

// Every index appears, in a pattern that tells rows and columns apart.
inline std::uint32_t PatternIndex(int x, int y) {
    // Steps of 3 along a row and 5 down a column: (1,0) gives 3 while (0,1) gives 5, so a
    // transposed picture differs. Since 3 and 16 share no factor, any 16 consecutive pixels of one
    // row cover all 16 indices.
    return static_cast<std::uint32_t>((x * 3 + y * 5) % 16);
}

inline Bitmap PatternBitmap(PixelFormat format, int width, int height) {
    Bitmap bitmap(format, width, height);
    // Only the 4-bit format gets the distinct palette; other formats keep whatever colour table
    // the Bitmap constructor gives them.
    if (format == PixelFormat::k4Bit) {
        const auto palette = DistinctPalette();
        common::PaletteToBitmap(common::kDepth4Bit, palette.data(), bitmap);
    }
    // A 1-bit bitmap holds only 0 and 1, so the pattern is cut to its low bit; otherwise the full
    // 0-15 range is kept.
    const std::uint32_t mask = format == PixelFormat::k1Bit ? 1 : 15;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bitmap.SetPixelValue(x, y, PatternIndex(x, y) & mask);
        }
    }
    return bitmap;
}

// Reads the 16 console-precision entries back from a bitmap's colour table, the reverse of the
// PaletteToBitmap calls here.
inline Palette PaletteOf(const Bitmap& bitmap) {
    Palette palette{};
    common::BitmapToPalette(common::kDepth4Bit, bitmap, palette.data());
    return palette;
}

// A working bitmap as a page holds it, with a picture of its own that an import replaces.
inline Bitmap WorkingBitmap(int width, int height) {
    Bitmap target(PixelFormat::k4Bit, width, height);
    Palette palette{};
    // 0x7FFF sets all 15 colour bits, so every entry is one colour and every pixel is 7: an import
    // must change both the pixels and the palette for a test to see it.
    palette.fill(0x7FFF);
    common::PaletteToBitmap(common::kDepth4Bit, palette.data(), target);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            target.SetPixelValue(x, y, 7);
        }
    }
    return target;
}

inline std::vector<std::uint8_t> Snapshot(const Bitmap& bitmap) {
    std::vector<std::uint8_t> bytes;
    for (int row = 0; row < bitmap.Height(); ++row) {
        // Copies each row through its full Stride, padding included, so the padding bytes must
        // match too for two snapshots to be equal.
        bytes.insert(bytes.end(), bitmap.ScanLine(row), bitmap.ScanLine(row) + bitmap.Stride());
    }
    const auto palette = PaletteOf(bitmap);
    // Each palette entry is appended low byte first, two bytes per entry, after all the rows.
    for (auto color : palette) {
        bytes.push_back(static_cast<std::uint8_t>(color));
        bytes.push_back(static_cast<std::uint8_t>(color >> 8));
    }
    return bytes;
}

// The pictures tests/data/make_png_fixtures.py draws, all 8 x 6; y = 0 is the top row.
inline constexpr int kFixtureWidth = 8;
inline constexpr int kFixtureHeight = 6;

// Describes one fixture by functions of (x, y) instead of stored pixels. index and tableEntries
// matter only when indexed is true; colour matters only where transparent answers false.
struct PngFixture {
    const char* name;
    bool indexed;
    int tableEntries;                               // indexed only
    std::function<std::uint32_t(int, int)> index;   // indexed only
    std::function<std::uint32_t(int, int)> colour;  // 0x00RRGGBB where not transparent
    std::function<bool(int, int)> transparent;
};

// Built on the first call and shared by every later caller.
inline const std::vector<PngFixture>& PngFixtures() {
    static constexpr std::uint32_t kColours[5] = {0x000000, 0xF8F8F8, 0xC82810, 0x1078E8, 0x60C840};
    static constexpr std::uint32_t kGreys[4] = {0, 85, 170, 255};
    static constexpr std::uint32_t kPal4[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00};
    // Indices far above 15 in a 256-entry table, with index 200 marked transparent in the fixture
    // below.
    static constexpr std::uint32_t kHigh[4] = {0, 100, 200, 37};
    // (x + 2y) % 5 picks the colour: for (1,2), 5 % 5 = 0, black.
    const auto colour = [](int x, int y) { return kColours[(x + 2 * y) % 5]; };
    // Repeats one level in red, green and blue; the grey4 fixture uses ((x + y) % 4) * 85, the
    // same four levels as kGreys.
    const auto grey = [](std::uint32_t level) { return level << 16 | level << 8 | level; };
    // For i = 10: red 10, green 245, blue 70, giving 0x0AF546. Blue wraps at 256, so i = 37 gives
    // blue 259 % 256 = 3.
    const auto ramp = [](std::uint32_t i) { return i << 16 | (255 - i) << 8 | (7 * i) % 256; };
    const auto never = [](int, int) { return false; };
    static const std::vector<PngFixture> fixtures = {
        {"png_rgb8.png", false, 0, nullptr, colour, never},
        {"png_rgba8.png", false, 0, nullptr, colour, [](int x, int y) { return (x * y) % 7 == 3; }},
        {"png_grey4.png", false, 0, nullptr,
         [grey](int x, int y) { return grey(static_cast<std::uint32_t>((x + y) % 4) * 85); },
         never},
        {"png_grey8_trns.png", false, 0, nullptr,
         [grey](int x, int y) { return grey(kGreys[(x + y) % 4]); },
         [](int x, int y) { return kGreys[(x + y) % 4] == 85; }},
        {"png_rgb16_adam7.png", false, 0, nullptr, colour, never},
        {"png_pal2.png", true, 4,
         [](int x, int y) { return static_cast<std::uint32_t>((x * y + x) % 4); },
         [](int x, int y) { return kPal4[(x * y + x) % 4]; }, never},
        {"png_pal8_256.png", true, 256,
         [](int x, int y) { return static_cast<std::uint32_t>((x + 3 * y) % 16); },
         [ramp](int x, int y) { return ramp(static_cast<std::uint32_t>((x + 3 * y) % 16)); },
         never},
        {"png_pal8_high.png", true, 256, [](int x, int y) { return kHigh[(x + y) % 4]; },
         [ramp](int x, int y) { return ramp(kHigh[(x + y) % 4]); },
         [](int x, int y) { return kHigh[(x + y) % 4] == 200; }},
    };
    return fixtures;
}

// Each test gets a fresh folder and interaction. ExpectOneError checks only what reached ui_, so
// the code under test must be given ui_ for its messages to count.
class ImportTest : public testing::Test {
protected:
    std::string Write(const std::string& name, const Bitmap& bitmap) {
        // Encodes the bitmap as BMP bytes and stores them through WriteFile.
        return WriteFile(name, common::EncodeBmp(bitmap));
    }

    std::string WriteFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const auto path = dir_.File(name);
        WriteBytes(path, bytes);
        return path;
    }

    void ExpectOneError(const std::string& text) { testing_support::ExpectOneError(ui_, text); }

    TempDir dir_;
    ScriptedInteraction ui_;
};

}  // namespace picture_test
