#pragma once

#include <cstdint>
#include <string>

#include "common/UserInteraction.h"

namespace common {

// Palette format index: the file type chosen in the palette dialogs.
constexpr int kRiffPaletteFormat = 1;  // any other value is the EDGE palette

// 0 loaded; -2 not read whole (message shown); -3 not a palette file; -4 too few colours;
// -10 count not 16 or 256. The palette changes only on 0.
int LoadPaletteFile(UserInteraction& ui, const std::string& path, int formatIndex, int count,
                    std::uint16_t* palette);
// 0 saved; -1 the save failed (message shown); -10 count not 16 or 256.
int SavePaletteFile(UserInteraction& ui, const std::string& path, int formatIndex, int count,
                    const std::uint16_t* palette);

}  // namespace common
