/*
 * Maps a decoded picture onto a 16-slot console palette and 4-bit pixels. ImportIndexedPicture
 * checks the size and sends a direct-colour picture to ImportDirectColor. For an indexed picture
 * it reduces the colour table to console colours, flags the indices the region uses, and builds a
 * slot map. The map points into the kept current palette when every used colour is already there,
 * and index-for-index into the picture's own table for a 4-bit picture. WriteSlots pushes every
 * pixel through that map, while NewImport sets up the result's bitmap and palette, with bit 15
 * settled by ApplyStpRule.
 */
#include "common/IndexedImport.h"

#include "common/GameBmp.h"

namespace common {

namespace {

// Bit 15 is the STP bit; the low 15 bits are what colour comparisons look at.
constexpr std::uint16_t kStpBit = 0x8000;
constexpr std::uint16_t kColorBits = 0x7FFF;
constexpr int kNoSlot = -1;
// 256 entries cover every index of an 8-bit colour table, so one array type serves 1-, 4- and
// 8-bit pictures.
constexpr int kTableEntries = 256;

using IndexFlags = std::array<bool, kTableEntries>;
// The slot each colour-table index of the picture goes to.
using SlotMap = std::array<std::uint8_t, kTableEntries>;

bool IsIndexed(PixelFormat format) {
    return format == PixelFormat::k1Bit || format == PixelFormat::k4Bit ||
           format == PixelFormat::k8Bit;
}

std::uint16_t ConsoleColorOfRgb(std::uint32_t rgb) {
    return RgbToConsoleColor(static_cast<std::uint8_t>(rgb >> 16),
                             static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb));
}

// Bit 15 is masked off before comparing, so slots holding 0x0000 and 0x8000 both match colour 0.
int LowestSlotOf(const ConsolePalette& palette, std::uint16_t color) {
    for (int slot = 0; slot < static_cast<int>(palette.size()); ++slot) {
        if ((palette[static_cast<std::size_t>(slot)] & kColorBits) == color) {
            return slot;
        }
    }
    return kNoSlot;
}

// The picture's colour table reduced to console colours.
std::array<std::uint16_t, kTableEntries> ConsoleTableOf(const Bitmap& picture) {
    std::array<RgbQuad, kTableEntries> table{};
    // Entries past `count` stay 0 in `colors`, so a used index beyond a short table reads as
    // console colour 0.
    const int count = picture.GetColorTable(0, picture.ColorTableSize(), table.data());
    std::array<std::uint16_t, kTableEntries> colors{};
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
        colors[i] = RgbToConsoleColor(table[i].red, table[i].green, table[i].blue);
    }
    return colors;
}

// The indices the top-left width x height pixels use. A 4-bit row is read a byte (two pixels)
// at a time.
IndexFlags UsedIndices(const Bitmap& picture, int width, int height) {
    IndexFlags used{};
    if (picture.Format() != PixelFormat::k4Bit) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // The modulo keeps the flag index inside the 256 entries whatever PixelValue
                // returns.
                used[picture.PixelValue(x, y) % kTableEntries] = true;
            }
        }
        return used;
    }
    // For 4 bits, each byte value seen is flagged once and split into nibbles afterwards, so a row
    // costs width/2 byte reads. For example, byte 0x3A marks indices 3 and 10.
    IndexFlags usedBytes{};
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = picture.ScanLine(y);
        for (int i = 0; i < width / 2; ++i) {
            usedBytes[row[i]] = true;
        }
        // With an odd width the last pixel shares its byte with a nibble outside the region, so it
        // is read by itself.
        if (width % 2 != 0) {
            used[picture.PixelValue(width - 1, y)] = true;
        }
    }
    for (std::size_t byte = 0; byte < usedBytes.size(); ++byte) {
        if (usedBytes[byte]) {
            used[byte >> 4] = true;
            used[byte & 0x0F] = true;
        }
    }
    return used;
}

// The pixels of `picture` through `slots` into the 4-bit `pixels` of the same top-left size.
void WriteSlots(const Bitmap& picture, const SlotMap& slots, Bitmap& pixels) {
    const int width = pixels.Width();
    if (picture.Format() != PixelFormat::k4Bit) {
        for (int y = 0; y < pixels.Height(); ++y) {
            for (int x = 0; x < width; ++x) {
                pixels.SetPixelValue(x, y, slots[picture.PixelValue(x, y) % kTableEntries]);
            }
        }
        return;
    }
    // This table maps a whole input byte through `slots` for both nibbles at once. For example,
    // with slots[3]=1 and slots[10]=5, byte 0x3A becomes 0x15.
    SlotMap byteSlots{};
    for (std::size_t byte = 0; byte < byteSlots.size(); ++byte) {
        byteSlots[byte] = static_cast<std::uint8_t>(slots[byte >> 4] << 4 | slots[byte & 0x0F]);
    }
    for (int y = 0; y < pixels.Height(); ++y) {
        const std::uint8_t* in = picture.ScanLine(y);
        std::uint8_t* out = pixels.ScanLine(y);
        for (int i = 0; i < width / 2; ++i) {
            out[i] = byteSlots[in[i]];
        }
        // The last pixel of an odd row is mapped alone, because the other nibble of its byte is
        // not part of the region.
        if (width % 2 != 0) {
            pixels.SetPixelValue(width - 1, y, slots[picture.PixelValue(width - 1, y)]);
        }
    }
}

// The slot a pixel of colour-table index `index` goes to when the palette already shows its
// colour: its own index where that slot shows the colour, else the lowest slot that does.
std::uint8_t SlotInKeptPalette(const ConsolePalette& palette, std::size_t index,
                               std::uint16_t color) {
    // The index is checked against 16 first, since an 8-bit picture's indices run past the
    // palette. This is called only when every used colour is known, so LowestSlotOf finds a slot.
    if (index < palette.size() && (palette[index] & kColorBits) == color) {
        return static_cast<std::uint8_t>(index);
    }
    return static_cast<std::uint8_t>(LowestSlotOf(palette, color));
}

IndexedImport NewImport(int width, int height, const ConsolePalette& palette, bool kept) {
    IndexedImport result;
    result.pixels.Reset(PixelFormat::k4Bit, width, height);
    result.palette = palette;
    result.paletteKept = kept;
    // PaletteToBitmap gives the new pixels a colour table that shows the palette the entry will
    // hold.
    PaletteToBitmap(kDepth4Bit, result.palette.data(), result.pixels);
    return result;
}

// A picture of direct colour has no index of its own: each pixel takes the lowest slot of its
// colour, and a colour the palette lacks has nowhere to go.
std::optional<IndexedImport> ImportDirectColor(const Bitmap& picture, int width, int height,
                                               const ConsolePalette& current, StpRule stp) {
    // Lookups use `current`, since ApplyStpRule changes only bit 15 and leaves the colour bits the
    // same.
    IndexedImport result = NewImport(width, height, ApplyStpRule(current, current, stp), true);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int slot = LowestSlotOf(current, ConsoleColorOfRgb(picture.PixelColor(x, y)));
            // One missing colour ends the import, because a direct-colour picture has no table to
            // take as a new palette.
            if (slot == kNoSlot) {
                return std::nullopt;
            }
            result.pixels.SetPixelValue(x, y, static_cast<std::uint32_t>(slot));
        }
    }
    return result;
}

}  // namespace

ConsolePalette ApplyStpRule(const ConsolePalette& colors, const ConsolePalette& current,
                            StpRule stp) {
    ConsolePalette result{};
    for (std::size_t i = 0; i < result.size(); ++i) {
        // Under kKeep, bit 15 of slot i comes from current[i], so colour 0x001F over 0x8000 gives
        // 0x801F. Under kClear the result is 0x001F.
        const std::uint16_t kept = stp == StpRule::kKeep ? (current[i] & kStpBit) : 0;
        result[i] = static_cast<std::uint16_t>((colors[i] & kColorBits) | kept);
    }
    return result;
}

std::optional<IndexedImport> ImportIndexedPicture(const Bitmap& picture, int width, int height,
                                                  const ConsolePalette& current, StpRule stp) {
    // Negative sizes and smaller pictures give nothing; a larger picture passes, and only its
    // top-left part is read.
    if (width < 0 || height < 0 || picture.Width() < width || picture.Height() < height) {
        return std::nullopt;
    }
    if (!IsIndexed(picture.Format())) {
        return ImportDirectColor(picture, width, height, current, stp);
    }
    const auto tableColors = ConsoleTableOf(picture);
    const IndexFlags used = UsedIndices(picture, width, height);
    // Only the indices the region uses are checked, so unused table entries with new colours do
    // not force a new palette.
    bool everyColorKnown = true;
    for (std::size_t index = 0; index < used.size(); ++index) {
        if (used[index] && LowestSlotOf(current, tableColors[index]) == kNoSlot) {
            everyColorKnown = false;
        }
    }

    SlotMap slots{};
    IndexedImport result;
    if (everyColorKnown) {
        for (std::size_t index = 0; index < used.size(); ++index) {
            if (used[index]) {
                slots[index] = SlotInKeptPalette(current, index, tableColors[index]);
            }
        }
        result = NewImport(width, height, ApplyStpRule(current, current, stp), true);
    } else if (picture.Format() == PixelFormat::k4Bit) {
        ConsolePalette colors{};
        for (std::size_t index = 0; index < colors.size(); ++index) {
            slots[index] = static_cast<std::uint8_t>(index);
            colors[index] = tableColors[index];
        }
        result = NewImport(width, height, ApplyStpRule(colors, current, stp), false);
    } else {
        return std::nullopt;
    }
    // In the new-palette case `slots` is the identity, so the pixels are copied index for index.
    WriteSlots(picture, slots, result.pixels);
    return result;
}

}  // namespace common
