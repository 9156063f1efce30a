#include "common/SampleBattleBin.h"

#include <array>

#include "common/BattleBinLayout.h"
#include "common/SamplePictures.h"

namespace common {

namespace {

// Width and height in units of 8 pixels; the viewer's samples use 0 (a tile) and 1 (a quarter).
constexpr std::array<std::array<std::uint32_t, 2>, kBattleSizeCount> kSizes = {{
    {4, 4},
    {2, 2},
    {4, 2},
    {2, 4},
    {1, 1},
    {3, 3},
    {8, 4},
    {4, 8},
    {6, 6},
    {2, 1},
    {1, 2},
    {3, 2},
    {2, 3},
    {5, 5},
    {6, 4},
    {4, 6},
}};
// A full turn is 4096; the table holds the 32 steps of 128.
constexpr std::uint32_t kAngleStep = 128;

void PutLe(std::uint8_t* at, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

}  // namespace

std::vector<std::uint8_t> SampleBattleBin() {
    std::vector<std::uint8_t> file = PatternedBytes(static_cast<std::size_t>(kBattleBinSize), 11);
    for (int i = 0; i < kBattleAngleCount; ++i) {
        PutLe(file.data() + kBattleAnglesOffset + 2 * i, static_cast<std::uint32_t>(i) * kAngleStep,
              2);
    }
    for (std::size_t i = 0; i < kSizes.size(); ++i) {
        std::uint8_t* pair = file.data() + kBattleSizesOffset + 8 * i;
        PutLe(pair, kSizes[i][0], 4);
        PutLe(pair + 4, kSizes[i][1], 4);
    }
    return file;
}

}  // namespace common
