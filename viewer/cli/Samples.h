#pragma once

#include <cstdint>
#include <vector>

namespace viewer {

// A synthetic EVTCHR.BIN of three blocks for trying the viewer without game files: each sheet a
// grid of 32 x 32 tiles labelled with the block and tile number, sixteen palettes of distinct
// colours in their own hues, and shapes that are plain, overlapping, mirrored each way and
// turned (eight, six and four shapes). The bytes the viewer does not read are a fixed pattern.
std::vector<std::uint8_t> SampleEvtChr();

// A BATTLE.BIN of the game's size: a fixed pattern, with an angle table of the 32 steps of
// 11.25 degrees and a size table of sixteen rectangles from 8 x 8 to 64 x 64.
std::vector<std::uint8_t> SampleBattle();

}  // namespace viewer
