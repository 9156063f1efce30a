/*
 * Reduces an imported picture to the 10 x 14 shade-index bitmap that BitmapToFontGlyph packs,
 * trying three ways in turn. It copies indices when the top-left pixels use only 0-3, or else
 * matches every pixel's colour to one of the four shades. Failing both, it rebuilds a colour table
 * from the picture at console precision and copies pixels by colour. Each way reads only the
 * top-left 10 x 14 area.
 */
#include "editor/core/GlyphImport.h"

#include <array>
#include <cstdint>
#include <optional>
#include <utility>

#include "common/GameBmp.h"
#include "editor/core/GlyphCodec.h"

namespace editor {

namespace {

constexpr int kShades = 4;

bool UsesOnlyShadeIndices(const common::Bitmap& picture) {
    for (int y = 0; y < kGlyphHeight; ++y) {
        for (int x = 0; x < kGlyphWidth; ++x) {
            // Any index of 4 or more rules out the direct copy, even when that entry's colour is
            // one of the shades.
            if (picture.PixelValue(x, y) >= kShades) {
                return false;
            }
        }
    }
    return true;
}

std::uint16_t ConsoleColorAt(const common::Bitmap& picture, int x, int y) {
    // Red is taken from bits 16-23, green from 8-15 and blue from 0-7.
    const std::uint32_t rgb = picture.PixelColor(x, y);
    return common::RgbToConsoleColor(static_cast<std::uint8_t>(rgb >> 16),
                                     static_cast<std::uint8_t>(rgb >> 8),
                                     static_cast<std::uint8_t>(rgb));
}

std::optional<int> ShadeOf(std::uint16_t color) {
    const auto shades = FontPalette();
    // Only entries 0-3 are compared, so the black entries 4-15 never match.
    for (int shade = 0; shade < kShades; ++shade) {
        if (shades[static_cast<std::size_t>(shade)] == color) {
            return shade;
        }
    }
    return std::nullopt;
}

// The pixels as shade indices when every colour is one of the four shades.
std::optional<common::Bitmap> ByShade(const common::Bitmap& picture) {
    common::Bitmap glyph(common::PixelFormat::k4Bit, kGlyphWidth, kGlyphHeight);
    for (int y = 0; y < kGlyphHeight; ++y) {
        for (int x = 0; x < kGlyphWidth; ++x) {
            const auto shade = ShadeOf(ConsoleColorAt(picture, x, y));
            // One colour that is not a shade abandons this way for the whole picture.
            if (!shade) {
                return std::nullopt;
            }
            glyph.SetPixelValue(x, y, static_cast<std::uint32_t>(*shade));
        }
    }
    return glyph;
}

}  // namespace

common::Bitmap GlyphPixelsOf(const common::Bitmap& picture) {
    common::Bitmap glyph(common::PixelFormat::k4Bit, kGlyphWidth, kGlyphHeight);
    if (UsesOnlyShadeIndices(picture)) {
        for (int y = 0; y < kGlyphHeight; ++y) {
            for (int x = 0; x < kGlyphWidth; ++x) {
                glyph.SetPixelValue(x, y, picture.PixelValue(x, y));
            }
        }
        return glyph;
    }
    if (auto shades = ByShade(picture)) {
        return std::move(*shades);
    }
    // The picture's colours reduced to console precision, and each pixel matched against them.
    std::array<std::uint16_t, 16> colors{};
    // The glyph's table takes the picture's colours, so CopyRectByColor can give each pixel the
    // index of its colour.
    common::BitmapToPalette(common::kDepth4Bit, picture, colors.data());
    common::PaletteToBitmap(common::kDepth4Bit, colors.data(), glyph);
    common::CopyRectByColor(picture, 0, 0, kGlyphWidth, kGlyphHeight, glyph, 0, 0);
    return glyph;
}

}  // namespace editor
