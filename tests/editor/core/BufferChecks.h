#pragma once

// Checks over game-file buffers and shown bitmaps shared by the page tests.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/Bitmap.h"
#include "common/GameBmp.h"

namespace editor_test {

inline std::uint16_t WordAt(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    return static_cast<std::uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

inline void PutWord(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint16_t word) {
    bytes[offset] = static_cast<std::uint8_t>(word & 0xFF);
    bytes[offset + 1] = static_cast<std::uint8_t>(word >> 8);
}

// A colour as an import writes it over the word at `offset`: that slot's bit 15 (STP) stays.
inline std::uint16_t WithStpAt(std::uint16_t color, const std::vector<std::uint8_t>& bytes,
                               std::size_t offset) {
    return static_cast<std::uint16_t>(color | (WordAt(bytes, offset) & 0x8000));
}

inline common::RgbQuad RgbOf(std::uint16_t consoleColor) {
    common::RgbQuad quad{};
    common::ConsoleColorToRgb(consoleColor, quad.red, quad.green, quad.blue);
    return quad;
}

inline common::RgbQuad TableEntry(const common::Bitmap& bitmap, int index) {
    common::RgbQuad quad{};
    bitmap.GetColorTable(index, 1, &quad);
    return quad;
}

// Whether the bitmap's colour table is the 16-colour console palette at `offset`.
inline bool ShowsPalette(const common::Bitmap& bitmap, const std::vector<std::uint8_t>& bytes,
                         std::size_t offset) {
    for (int i = 0; i < 16; ++i) {
        if (!(TableEntry(bitmap, i) == RgbOf(WordAt(bytes, offset + 2 * std::size_t(i))))) {
            return false;
        }
    }
    return true;
}

// The offsets at which two buffers of the same size differ.
inline std::vector<std::size_t> ChangedOffsets(const std::vector<std::uint8_t>& before,
                                               const std::vector<std::uint8_t>& after) {
    std::vector<std::size_t> changed;
    for (std::size_t i = 0; i < before.size() && i < after.size(); ++i) {
        if (before[i] != after[i]) {
            changed.push_back(i);
        }
    }
    return changed;
}

// `count` runs of `length` bytes, `stride` bytes apart, from `start`: an image's rectangle.
struct Runs {
    std::size_t start;
    std::size_t length;
    std::size_t count = 1;
    std::size_t stride = 0;

    bool Contains(std::size_t offset) const {
        if (offset < start) {
            return false;
        }
        const std::size_t distance = offset - start;
        if (stride == 0) {
            return count > 0 && distance < length;
        }
        return distance / stride < count && distance % stride < length;
    }
};

// The game's nibble of pixel x, y of a 4-bit image at `offset` whose rows lie `stride` apart.
inline int GamePixel(const std::vector<std::uint8_t>& bytes, std::size_t offset, std::size_t stride,
                     int x, int y) {
    const std::uint8_t byte = bytes[offset + std::size_t(y) * stride + std::size_t(x / 2)];
    return x % 2 == 0 ? byte & 0x0F : byte >> 4;
}

}  // namespace editor_test
