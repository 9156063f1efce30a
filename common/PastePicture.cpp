#include "common/PastePicture.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "common/GameBmp.h"

namespace common {

namespace {

constexpr int kSlots = 16;
constexpr std::uint16_t kColorBits = 0x7FFF;

std::string TooSmallMessage(int width, int height) {
    return "貼り付ける画像が小さすぎます。" + std::to_string(width) + "x" + std::to_string(height) +
           " 以上の画像を貼り付けてください。";
}
const char* const kTooManyColorsMessage =
    "貼り付ける画像は16色を超えています。16色以下の画像を貼り付けてください。";
const char* const kNewColorsMessage =
    "貼り付ける画像にパレットにない色があります。パレットの色だけの画像か、16色のインデックス"
    "カラー画像を貼り付けてください。";

bool IsIndexed(PixelFormat format) {
    return format == PixelFormat::k1Bit || format == PixelFormat::k4Bit ||
           format == PixelFormat::k8Bit;
}

bool UsesSlotIndicesOnly(const Bitmap& picture, int width, int height) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (picture.PixelValue(x, y) >= kSlots) {
                return false;
            }
        }
    }
    return true;
}

Bitmap ByIndex(const Bitmap& picture, int width, int height) {
    Bitmap result(PixelFormat::k4Bit, width, height);
    std::array<RgbQuad, kSlots> table{};
    const int count = std::min(picture.ColorTableSize(), kSlots);
    picture.GetColorTable(0, count, table.data());
    result.SetColorTable(0, kSlots, table.data());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            result.SetPixelValue(x, y, picture.PixelValue(x, y));
        }
    }
    return result;
}

std::uint16_t ConsoleColorAt(const Bitmap& picture, int x, int y) {
    const std::uint32_t rgb = picture.PixelColor(x, y);
    return RgbToConsoleColor(static_cast<std::uint8_t>(rgb >> 16),
                             static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb));
}

std::optional<std::uint8_t> LowestSlotOf(const ConsolePalette& palette, std::uint16_t color) {
    for (std::size_t slot = 0; slot < palette.size(); ++slot) {
        if ((palette[slot] & kColorBits) == color) {
            return static_cast<std::uint8_t>(slot);
        }
    }
    return std::nullopt;
}

std::variant<Bitmap, PasteRefusal> ByColor(const Bitmap& picture, int width, int height,
                                           const ConsolePalette& shown) {
    // The picture's colours, counted only up to one past the limit.
    std::array<std::uint16_t, kSlots + 1> colors{};
    int colorCount = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint16_t color = ConsoleColorAt(picture, x, y);
            const auto end = colors.begin() + colorCount;
            if (std::find(colors.begin(), end, color) == end) {
                if (colorCount == kSlots) {
                    return PasteRefusal{kTooManyColorsMessage};
                }
                colors[static_cast<std::size_t>(colorCount++)] = color;
            }
        }
    }
    std::array<std::uint8_t, kSlots + 1> slots{};
    for (int i = 0; i < colorCount; ++i) {
        const auto slot = LowestSlotOf(shown, colors[static_cast<std::size_t>(i)]);
        if (!slot) {
            return PasteRefusal{kNewColorsMessage};
        }
        slots[static_cast<std::size_t>(i)] = *slot;
    }
    Bitmap result(PixelFormat::k4Bit, width, height);
    PaletteToBitmap(kDepth4Bit, shown.data(), result);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto end = colors.begin() + colorCount;
            const auto found = std::find(colors.begin(), end, ConsoleColorAt(picture, x, y));
            result.SetPixelValue(x, y, slots[static_cast<std::size_t>(found - colors.begin())]);
        }
    }
    return result;
}

}  // namespace

std::variant<Bitmap, PasteRefusal> PictureForPaste(const Bitmap& picture, int width, int height,
                                                   const ConsolePalette& shown) {
    if (picture.Width() < width || picture.Height() < height) {
        return PasteRefusal{TooSmallMessage(width, height)};
    }
    if (IsIndexed(picture.Format()) && UsesSlotIndicesOnly(picture, width, height)) {
        return ByIndex(picture, width, height);
    }
    return ByColor(picture, width, height, shown);
}

}  // namespace common
