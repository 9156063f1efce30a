#pragma once

#include <cstdint>
#include <vector>

namespace viewer {

// A synthetic EVTCHR.BIN of three blocks for trying the viewer without game files: each sheet a
// grid of 32 x 32 tiles labelled with the block and tile number, sixteen palettes of distinct
// colours in their own hues, and shapes that are plain, overlapping, mirrored each way and
// turned (eight, six and four shapes). The bytes the viewer does not read are a fixed pattern.
std::vector<std::uint8_t> SampleEvtChr();

}  // namespace viewer
