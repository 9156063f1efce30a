#pragma once

#include <cstdint>
#include <vector>

namespace common {

// The one synthetic BATTLE.BIN of both command-line tools, so the file the editor's font goes
// into is also one the viewer can draw with: the game's size, a fixed pattern, an angle table
// of the 32 steps of 11.25 degrees and a size table of sixteen rectangles from 8 x 8 to
// 64 x 64.
std::vector<std::uint8_t> SampleBattleBin();

}  // namespace common
