#include "common/IndexedImport.h"

#include "common/GameBmp.h"

namespace common {

namespace {

constexpr std::uint16_t kStpBit = 0x8000;
constexpr std::uint16_t kColorBits = 0x7FFF;
constexpr int kNoSlot = -1;

bool IsIndexed(PixelFormat format) {
    return format == PixelFormat::k1Bit || format == PixelFormat::k4Bit ||
           format == PixelFormat::k8Bit;
}

std::uint16_t ConsoleColorOfRgb(std::uint32_t rgb) {
    return RgbToConsoleColor(static_cast<std::uint8_t>(rgb >> 16),
                             static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb));
}

// What one pixel of the picture brings: the console colour it shows and, for an indexed
// picture, the index it has there.
struct SourcePixel {
    std::uint16_t color;
    int index;  // kNoSlot for direct colour
};

// Reads the picture's pixels with its colour table reduced to console colours once.
class PictureReader {
public:
    explicit PictureReader(const Bitmap& picture)
        : picture_(picture), indexed_(IsIndexed(picture.Format())) {
        if (indexed_) {
            std::array<RgbQuad, 256> table{};
            const int count = picture.GetColorTable(0, picture.ColorTableSize(), table.data());
            for (int i = 0; i < count; ++i) {
                tableColors_[static_cast<std::size_t>(i)] =
                    RgbToConsoleColor(table[static_cast<std::size_t>(i)].red,
                                      table[static_cast<std::size_t>(i)].green,
                                      table[static_cast<std::size_t>(i)].blue);
            }
        }
    }

    SourcePixel At(int x, int y) const {
        if (!indexed_) {
            return {ConsoleColorOfRgb(picture_.PixelColor(x, y)), kNoSlot};
        }
        const std::uint32_t index = picture_.PixelValue(x, y);
        return {tableColors_[index & 0xFF], static_cast<int>(index)};
    }

private:
    const Bitmap& picture_;
    bool indexed_;
    std::array<std::uint16_t, 256> tableColors_{};
};

int LowestSlotOf(const ConsolePalette& palette, std::uint16_t color) {
    for (int slot = 0; slot < static_cast<int>(palette.size()); ++slot) {
        if ((palette[static_cast<std::size_t>(slot)] & kColorBits) == color) {
            return slot;
        }
    }
    return kNoSlot;
}

bool PaletteHoldsEveryColor(const PictureReader& reader, int width, int height,
                            const ConsolePalette& palette) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (LowestSlotOf(palette, reader.At(x, y).color) == kNoSlot) {
                return false;
            }
        }
    }
    return true;
}

// The slot of `palette` a pixel goes to when the palette already shows its colour.
int SlotInKeptPalette(const ConsolePalette& palette, SourcePixel pixel) {
    if (pixel.index >= 0 && pixel.index < static_cast<int>(palette.size()) &&
        (palette[static_cast<std::size_t>(pixel.index)] & kColorBits) == pixel.color) {
        return pixel.index;
    }
    return LowestSlotOf(palette, pixel.color);
}

}  // namespace

ConsolePalette ApplyStpRule(const ConsolePalette& colors, const ConsolePalette& current,
                            StpRule stp) {
    ConsolePalette result{};
    for (std::size_t i = 0; i < result.size(); ++i) {
        const std::uint16_t kept = stp == StpRule::kKeep ? (current[i] & kStpBit) : 0;
        result[i] = static_cast<std::uint16_t>((colors[i] & kColorBits) | kept);
    }
    return result;
}

std::optional<IndexedImport> ImportIndexedPicture(const Bitmap& picture, int width, int height,
                                                  const ConsolePalette& current, StpRule stp) {
    if (width < 0 || height < 0 || picture.Width() < width || picture.Height() < height) {
        return std::nullopt;
    }
    const PictureReader reader(picture);
    IndexedImport result;
    if (PaletteHoldsEveryColor(reader, width, height, current)) {
        result.paletteKept = true;
        result.palette = ApplyStpRule(current, current, stp);
    } else if (picture.Format() == PixelFormat::k4Bit) {
        ConsolePalette colors{};
        BitmapToPalette(kDepth4Bit, picture, colors.data());
        result.palette = ApplyStpRule(colors, current, stp);
    } else {
        return std::nullopt;
    }

    result.pixels.Reset(PixelFormat::k4Bit, width, height);
    PaletteToBitmap(kDepth4Bit, result.palette.data(), result.pixels);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const SourcePixel pixel = reader.At(x, y);
            const int slot = result.paletteKept ? SlotInKeptPalette(current, pixel) : pixel.index;
            result.pixels.SetPixelValue(x, y, static_cast<std::uint32_t>(slot));
        }
    }
    return result;
}

}  // namespace common
