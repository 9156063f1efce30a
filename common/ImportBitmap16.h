#pragma once

#include <string>

#include "common/Bitmap.h"
#include "common/UserInteraction.h"

namespace common {

// Reads a 16-colour BMP file for an import into an entry of width x height: the checks every
// import makes before anything changes. On 0 `picture` holds the file as decoded (its own size
// and colour table), for ImportIndexedPicture to place into the entry; a larger file passes and
// only its top-left part is used.
// 0 read; -1 cannot be opened; -2 not a 16-colour bitmap; -3 smaller than the entry.
// The refusals show their message; a damaged file throws GeneralError. `picture` changes only
// on 0.
int ImportBitmap16(UserInteraction& ui, const std::string& path, int width, int height,
                   Bitmap& picture);
// The same checks for a file already decoded; `name` is the file's name the messages show.
// Gives -2 or -3, or 0.
int ImportDecodedBitmap16(UserInteraction& ui, const std::string& name, Bitmap loaded, int width,
                          int height, Bitmap& picture);

}  // namespace common
