#pragma once

#include <string>

#include "common/Bitmap.h"
#include "common/IndexedImport.h"
#include "common/Picture.h"
#include "common/UserInteraction.h"

namespace common {

// Reads a picture file for an import into an entry of width x height whose palette shows the
// colours of `current` (bit 15 plays no part here): the checks every import makes before
// anything changes. The content decides, not the name:
// - a BMP must be a 16-colour bitmap; `picture` holds it as decoded (its own size and colour
//   table);
// - a PNG whose part taken uses indices 0-15 only becomes that part, 4 bits a pixel, with its
//   PLTE's first 16 colours and the colours of `current` in the slots past a shorter PLTE;
// - any other PNG is fitted by colour into `current`, keeping its slots (see FitByColor), and
//   becomes that part with the fitted colours.
// ImportIndexedPicture then places `picture` into the entry; a larger file passes and only its
// top-left part is used.
// 0 read; -1 cannot be opened; -2 not a picture the import takes (another format, a BMP that is
// not 16-colour, a PNG of more than 16 colours); -3 smaller than the entry.
// The refusals show their message; a damaged file throws GeneralError with a Japanese text
// naming the file. `picture` changes only on 0.
int ImportBitmap16(UserInteraction& ui, const std::string& path, int width, int height,
                   const ConsolePalette& current, Bitmap& picture);
// The same checks and rules for a picture already decoded; `name` is the file's name the
// messages show. Gives -2 or -3, or 0.
int ImportDecodedPicture(UserInteraction& ui, const std::string& name, Picture loaded, int width,
                         int height, const ConsolePalette& current, Bitmap& picture);

}  // namespace common
