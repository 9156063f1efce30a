#pragma once

// Synthetic game and picture files for the editor's tests: patterned bytes, never game data.

#include <cstdint>
#include <string>
#include <vector>

#include "common/Bitmap.h"
#include "common/BmpFile.h"
#include "common/GameBmp.h"
#include "common/SamplePictures.h"
#include "tests/support/TempDir.h"

namespace editor_test {

// Every byte differs from its neighbours, so a write to the wrong place shows.
using common::PatternedBytes;

inline std::vector<std::uint8_t> SyntheticUnitBin() {
    return PatternedBytes(65536, 1);
}

// Sixteen distinct console colours whose 8-bit forms survive the way back.
inline std::uint16_t TestColor(int index) {
    return static_cast<std::uint16_t>((index * 2) | ((31 - index) << 5) | ((index * 3 % 32) << 10));
}

// The pixel of the test picture at x, y: every index appears, neighbours differ.
inline int TestPixel(int x, int y) {
    return (x * 3 + y * 5 + 7) % 16;
}

inline common::Bitmap TestPicture(int width, int height) {
    common::Bitmap bitmap(common::PixelFormat::k4Bit, width, height);
    common::RgbQuad colors[16];
    for (int i = 0; i < 16; ++i) {
        common::ConsoleColorToRgb(TestColor(i), colors[i].red, colors[i].green, colors[i].blue);
    }
    bitmap.SetColorTable(0, 16, colors);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bitmap.SetPixelValue(x, y, static_cast<std::uint32_t>(TestPixel(x, y)));
        }
    }
    return bitmap;
}

// Gives the 16-colour palette at `offset` what the game's palettes have and an import must keep:
// transparent black in slot 0 and opaque black (bit 15) in slot 5, the colour of slot 9 again in
// slot 12 with bit 15, and bit 15 on slot 3.
inline void MakeGameLikePalette(std::vector<std::uint8_t>& bytes, std::size_t offset) {
    const auto put = [&](int slot, std::uint16_t word) {
        bytes[offset + 2 * std::size_t(slot)] = static_cast<std::uint8_t>(word);
        bytes[offset + 2 * std::size_t(slot) + 1] = static_cast<std::uint8_t>(word >> 8);
    };
    const auto word = [&](int slot) {
        return static_cast<std::uint16_t>(bytes[offset + 2 * std::size_t(slot)] |
                                          bytes[offset + 2 * std::size_t(slot) + 1] << 8);
    };
    put(0, 0x0000);
    put(5, 0x8000);
    put(12, static_cast<std::uint16_t>(word(9) | 0x8000));
    put(3, static_cast<std::uint16_t>(word(3) | 0x8000));
}

inline void WriteTestBmp(const std::string& path, int width, int height) {
    testing_support::WriteBytes(path, common::EncodeBmp(TestPicture(width, height)));
}

}  // namespace editor_test
