#pragma once

// What a file dropped onto a page asks for, decided from its name and size alone; the page then
// runs the same operation as its menu would, with the same questions and messages.

#include <cstdint>
#include <string_view>

namespace common {

enum class DropAction {
    kImportPicture,  // into the selected entry, as "画像 開く"
    kLoadPalette,    // into the entry's palette, as the palette file menu
    kOpenGameFile,   // in the page, after the save question when it has changes
    kNone,
};

// A picture (.bmp, .png) or palette file (.pal) by its extension in any case; otherwise a file of
// exactly the page's game-file size. A palette file on a page without palette files, and any
// other file, asks for nothing.
DropAction DropActionOf(std::string_view path, std::int64_t fileSize, std::int64_t gameFileSize,
                        bool pageHasPalettes);

}  // namespace common
