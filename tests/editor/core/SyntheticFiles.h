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

inline void WriteTestBmp(const std::string& path, int width, int height) {
    testing_support::WriteBytes(path, common::EncodeBmp(TestPicture(width, height)));
}

}  // namespace editor_test
