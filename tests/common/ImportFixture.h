#pragma once

// Helpers shared by the tests of the picture import: working bitmaps as a page holds them,
// pictures with a recognisable pattern, and a fixture that writes files and records messages.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/BmpFile.h"
#include "common/GameBmp.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/TempDir.h"

namespace import_test {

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
        palette[i] = static_cast<std::uint16_t>(i | (15 - i) << 5 | (i * 2) << 10);
    }
    return palette;
}

// Every index appears, in a pattern that tells rows and columns apart.
inline std::uint32_t PatternIndex(int x, int y) {
    return static_cast<std::uint32_t>((x * 3 + y * 5) % 16);
}

inline Bitmap PatternBitmap(PixelFormat format, int width, int height) {
    Bitmap bitmap(format, width, height);
    if (format == PixelFormat::k4Bit) {
        const auto palette = DistinctPalette();
        common::PaletteToBitmap(common::kDepth4Bit, palette.data(), bitmap);
    }
    const std::uint32_t mask = format == PixelFormat::k1Bit ? 1 : 15;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bitmap.SetPixelValue(x, y, PatternIndex(x, y) & mask);
        }
    }
    return bitmap;
}

inline Palette PaletteOf(const Bitmap& bitmap) {
    Palette palette{};
    common::BitmapToPalette(common::kDepth4Bit, bitmap, palette.data());
    return palette;
}

// A working bitmap as a page holds it, with a picture of its own that an import replaces.
inline Bitmap WorkingBitmap(int width, int height) {
    Bitmap target(PixelFormat::k4Bit, width, height);
    Palette palette{};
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
        bytes.insert(bytes.end(), bitmap.ScanLine(row), bitmap.ScanLine(row) + bitmap.Stride());
    }
    const auto palette = PaletteOf(bitmap);
    for (auto color : palette) {
        bytes.push_back(static_cast<std::uint8_t>(color));
        bytes.push_back(static_cast<std::uint8_t>(color >> 8));
    }
    return bytes;
}

class ImportTest : public testing::Test {
protected:
    std::string Write(const std::string& name, const Bitmap& bitmap) {
        return WriteFile(name, common::EncodeBmp(bitmap));
    }

    std::string WriteFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const auto path = dir_.File(name);
        WriteBytes(path, bytes);
        return path;
    }

    void ExpectOneError(const std::string& text) {
        ASSERT_EQ(ui_.Messages().size(), 1u);
        EXPECT_EQ(ui_.Messages()[0].text, text);
        EXPECT_EQ(ui_.Messages()[0].kind, common::kError);
    }

    TempDir dir_;
    ScriptedInteraction ui_;
};

}  // namespace import_test
