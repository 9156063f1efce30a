#pragma once

#include <string>

#include "common/Bitmap.h"
#include "common/UserInteraction.h"

namespace common {

// Brings a 16-colour BMP file into a page's 4-bit working bitmap: its colours reduced to console
// precision become the colour table, its top-left pixels are copied by colour.
// 0 imported; -1 cannot be opened; -2 not a 16-colour bitmap; -3 smaller than the target.
// The refusals show their message; a damaged file throws GeneralError. The target changes only
// on 0.
int ImportBitmap16(UserInteraction& ui, const std::string& path, Bitmap& target);
// The same for a file already decoded; `name` is the file's name the messages show. Gives -2
// or -3, or 0.
int ImportDecodedBitmap16(UserInteraction& ui, const std::string& name, const Bitmap& loaded,
                          Bitmap& target);

}  // namespace common
