/*
 * Implements the fitting rules. UsesFirst16Indices and First16Part serve the by-index path, and
 * FitByColor and FittedPart serve the by-colour path. Colours are compared as 15-bit console words
 * with bit 15 masked off. FittedPart must only get a fit whose Fits() holds, since a failed fit
 * leaves indices empty.
 */
#include "common/PictureFit.h"

#include "common/GameBmp.h"

namespace common {

namespace {

constexpr int kSlots = 16;
constexpr std::uint16_t kColorBits = 0x7FFF;
constexpr std::uint16_t kStpBit = 0x8000;
constexpr int kNoSlot = -1;

// Red comes from bits 16-23, green from 8-15 and blue from 0-7.
std::uint16_t ConsoleColorOf(std::uint32_t rgb) {
    return RgbToConsoleColor(static_cast<std::uint8_t>(rgb >> 16),
                             static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb));
}

}  // namespace

bool UsesFirst16Indices(const Picture& picture, int width, int height) {
    // A bitmap without a colour table is direct colour and never goes by index.
    if (picture.bitmap.ColorTableSize() == 0) {
        return false;
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (picture.bitmap.PixelValue(x, y) >= kSlots) {
                return false;
            }
        }
    }
    return true;
}

Bitmap First16Part(const Picture& picture, int width, int height,
                   std::span<const RgbQuad, 16> current) {
    Bitmap part(PixelFormat::k4Bit, width, height);
    std::array<RgbQuad, kSlots> table{};
    // `current` is copied first and the file's given entries overwrite it. With tableEntries 3,
    // slots 0-2 come from the file and slots 3-15 from `current`.
    std::copy(current.begin(), current.end(), table.begin());
    picture.bitmap.GetColorTable(0, std::min(picture.tableEntries, kSlots), table.data());
    part.SetColorTable(0, kSlots, table.data());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            part.SetPixelValue(x, y, picture.bitmap.PixelValue(x, y));
        }
    }
    return part;
}

ColorFit FitByColor(const Picture& picture, int width, int height,
                    std::span<const std::uint16_t, 16> palette) {
    ColorFit fit;
    // Transparent pixels take slot 0's colour, so the first slot pass always maps them to slot 0.
    const std::uint16_t transparent = palette[0] & kColorBits;
    // Each pixel's colour, and the distinct colours in order of first appearance.
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::vector<std::uint16_t> colors(pixels);
    // Both tables are indexed by the 15-bit colour (32768 entries each), so each pixel's lookup
    // takes constant time.
    std::vector<std::int8_t> slotOf(kColorBits + 1, kNoSlot);
    std::vector<bool> seen(kColorBits + 1, false);
    std::vector<std::uint16_t> order;
    std::size_t at = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x, ++at) {
            const std::uint16_t color = picture.Transparent(x, y)
                                            ? transparent
                                            : ConsoleColorOf(picture.bitmap.PixelColor(x, y));
            colors[at] = color;
            if (!seen[color]) {
                seen[color] = true;
                order.push_back(color);
            }
        }
    }
    fit.colorCount = static_cast<int>(order.size());
    // With more than 16 colours the fit returns here, leaving indices empty and palette zeroed.
    if (!fit.Fits()) {
        return fit;
    }

    // First pass: each colour already in the palette claims the lowest slot holding it and marks
    // that slot used. Distinct colours cannot claim the same slot, so no more slots are used than
    // there are colours.
    std::array<bool, kSlots> used{};
    for (const std::uint16_t color : order) {
        for (int slot = 0; slot < kSlots; ++slot) {
            if ((palette[static_cast<std::size_t>(slot)] & kColorBits) == color) {
                slotOf[color] = static_cast<std::int8_t>(slot);
                used[static_cast<std::size_t>(slot)] = true;
                break;
            }
        }
    }
    std::copy(palette.begin(), palette.end(), fit.palette.begin());
    int free = 0;
    // Second pass: `free` only moves forward, because slots only become used. It cannot pass slot
    // 15, since at most 16 colours each hold a distinct slot. Example: with slot 0 black and slot
    // 3 white, a picture of red, white and black maps white to 3, black to 0 and red to 1.
    for (const std::uint16_t color : order) {
        if (slotOf[color] != kNoSlot) {
            continue;
        }
        while (used[static_cast<std::size_t>(free)]) {
            ++free;
        }
        used[static_cast<std::size_t>(free)] = true;
        slotOf[color] = static_cast<std::int8_t>(free);
        std::uint16_t& word = fit.palette[static_cast<std::size_t>(free)];
        // The slot keeps its STP bit; only the colour bits take the new colour.
        word = static_cast<std::uint16_t>((word & kStpBit) | color);
    }

    fit.indices.resize(pixels);
    for (std::size_t i = 0; i < pixels; ++i) {
        // By now every colour has a slot, so kNoSlot never reaches this cast.
        fit.indices[i] = static_cast<std::uint8_t>(slotOf[colors[i]]);
    }
    return fit;
}

Bitmap FittedPart(const ColorFit& fit, int width, int height) {
    Bitmap part(PixelFormat::k4Bit, width, height);
    PaletteToBitmap(kDepth4Bit, fit.palette.data(), part);
    std::size_t at = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The indices are row-major from the top, the same order FitByColor filled them in.
            part.SetPixelValue(x, y, fit.indices[at++]);
        }
    }
    return part;
}

}  // namespace common
