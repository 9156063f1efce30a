#pragma once

// What a picture from the clipboard becomes before it goes into an entry. Other programs hand
// over all kinds of images: indexed ones with colour tables of any length, and direct colour.
// This turns one into the 16-colour picture that the import of a file would get, so a paste
// follows the import rules (ImportIndexedPicture) exactly, or refuses it with a sentence for the
// user. Pure: no clipboard, no files.

#include <string>
#include <variant>

#include "common/Bitmap.h"
#include "common/IndexedImport.h"

namespace common {

// The picture's message when it cannot be pasted.
struct PasteRefusal {
    std::string message;
};

// A 4-bit picture of exactly width x height: the top-left part of `picture`. An indexed picture
// whose pixels there use indices 0-15 keeps its indices and the first 16 colours of its table.
// Any other picture goes by colour, as a picture file's import does (FitByColor): at most 16
// colours, each one `shown` (the palette the entry is drawn with; bit 15 aside) holds keeps the
// lowest slot of its colour, each new one takes a slot no pixel uses, and the picture's table
// is that palette. Refused when the picture is smaller than the entry.
std::variant<Bitmap, PasteRefusal> PictureForPaste(const Bitmap& picture, int width, int height,
                                                   const ConsolePalette& shown);

}  // namespace common
