/*
 * Turns a clipboard bitmap into an entry-sized 4-bit picture, or into a refusal with a message for
 * the user. PictureForPaste checks the size first. It then takes an indexed picture by index when
 * its top-left part uses only indices 0-15. Every other picture is wrapped in a Picture and sent
 * through FitByColor and FittedPart, so a paste and a file import use the same slot rules.
 */
#include "common/PastePicture.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "common/GameBmp.h"
#include "common/Picture.h"
#include "common/PictureFit.h"

namespace common {

namespace {

constexpr int kSlots = 16;

std::string TooSmallMessage(int width, int height) {
    return "貼り付ける画像が小さすぎます。" + std::to_string(width) + "x" + std::to_string(height) +
           " 以上の画像を貼り付けてください。";
}
const char* const kTooManyColorsMessage =
    "貼り付ける画像は16色を超えています。16色以下の画像を貼り付けてください。";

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

// The table starts zeroed, so slots beyond the picture's own table stay all-zero quads. For
// example, a 1-bit picture with 2 entries leaves slots 2-15 zeroed.
Bitmap ByIndex(const Bitmap& picture, int width, int height) {
    Bitmap result(PixelFormat::k4Bit, width, height);
    std::array<RgbQuad, kSlots> table{};
    // The cap keeps GetColorTable within both the 16 slots and the picture's own table.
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

// The keep-slots rule of a picture file's import by colour: colours the palette holds keep their
// slots, new ones take slots no pixel uses.
std::variant<Bitmap, PasteRefusal> ByColor(const Bitmap& picture, int width, int height,
                                           const ConsolePalette& shown) {
    // The alpha is empty, so Transparent is false for every pixel and no pasted pixel is forced to
    // slot 0's colour. FitByColor reads neither the format nor tableEntries.
    const Picture colours{ImageFormat::kPng, picture, 0, {}};
    const ColorFit fit = FitByColor(colours, width, height, shown);
    if (!fit.Fits()) {
        return PasteRefusal{kTooManyColorsMessage};
    }
    return FittedPart(fit, width, height);
}

}  // namespace

std::variant<Bitmap, PasteRefusal> PictureForPaste(const Bitmap& picture, int width, int height,
                                                   const ConsolePalette& shown) {
    // This check comes first so the pixel loops below never read outside the picture. A larger
    // picture is cropped to its top-left part.
    if (picture.Width() < width || picture.Height() < height) {
        return PasteRefusal{TooSmallMessage(width, height)};
    }
    // Only the width x height part is scanned. An 8-bit picture whose index 200 lies outside that
    // part still goes by index.
    if (IsIndexed(picture.Format()) && UsesSlotIndicesOnly(picture, width, height)) {
        return ByIndex(picture, width, height);
    }
    return ByColor(picture, width, height, shown);
}

}  // namespace common
