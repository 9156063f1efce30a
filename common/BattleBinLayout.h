#pragma once

#include <cstdint>

// BATTLE.BIN, the PS1 battle executable, matters to both programs: the editor writes the font
// into it, the viewer draws its shapes with the angle and size tables it holds.

namespace common {

constexpr std::int32_t kBattleBinSize = 1388788;
constexpr std::int32_t kBattleAnglesOffset = 185516;  // unsigned 16-bit angles, 4096 a turn
constexpr std::int32_t kBattleSizesOffset = 185964;   // pairs of 32-bit width, height in 8s
constexpr int kBattleAngleCount = 32;
constexpr int kBattleSizeCount = 16;

}  // namespace common
