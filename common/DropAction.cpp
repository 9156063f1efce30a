/*
 * Chooses what a dropped file asks for. The extension is checked first, so pictures win over
 * palettes, and only a file with neither extension is judged by its size.
 */
#include "common/DropAction.h"

#include <array>

#include "common/Paths.h"

namespace common {

namespace {

// The extensions whose files the page's import reads.
constexpr std::array<std::string_view, 2> kPictureExtensions{".bmp", ".png"};
constexpr std::string_view kPaletteExtension = ".pal";

}  // namespace

DropAction DropActionOf(std::string_view path, std::int64_t fileSize, std::int64_t gameFileSize,
                        bool pageHasPalettes) {
    // A picture extension wins whatever the file's size.
    for (const auto extension : kPictureExtensions) {
        if (HasExtension(path, extension)) {
            return DropAction::kImportPicture;
        }
    }
    if (HasExtension(path, kPaletteExtension)) {
        return pageHasPalettes ? DropAction::kLoadPalette : DropAction::kNone;
    }
    // Any other file opens only at exactly the game-file size: a ".txt" of that size gives
    // kOpenGameFile.
    return fileSize == gameFileSize ? DropAction::kOpenGameFile : DropAction::kNone;
}

}  // namespace common
