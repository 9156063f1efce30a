#pragma once

#include <string>

#include "common/Bitmap.h"
#include "common/UserInteraction.h"

namespace common {

// Brings a picture file into a page's 4-bit working bitmap, whatever its name says: a 16-colour
// BMP, or a PNG (indexed pictures using indices 0-15 by index, every other one by colour into
// the target's palette, keeping its slots). Only the top-left part of the target's size counts.
// 0 imported; -1 cannot be opened; -2 not a picture it can take (another format, a BMP that is
// not 16-colour, a PNG of more than 16 colours); -3 smaller than the target.
// The refusals show their message; a damaged file throws GeneralError with a Japanese text
// naming the file. The target changes only on 0.
int ImportBitmap16(UserInteraction& ui, const std::string& path, Bitmap& target);

}  // namespace common
