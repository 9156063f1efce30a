#include "common/DropAction.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace common {

namespace {

// The extensions whose files the page's import reads.
constexpr std::array<std::string_view, 2> kPictureExtensions{".bmp", ".png"};
constexpr std::string_view kPaletteExtension = ".pal";

bool HasExtension(std::string_view path, std::string_view extension) {
    if (path.size() < extension.size()) {
        return false;
    }
    const auto tail = path.substr(path.size() - extension.size());
    return std::equal(tail.begin(), tail.end(), extension.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == b;
    });
}

}  // namespace

DropAction DropActionOf(std::string_view path, std::int64_t fileSize, std::int64_t gameFileSize,
                        bool pageHasPalettes) {
    for (const auto extension : kPictureExtensions) {
        if (HasExtension(path, extension)) {
            return DropAction::kImportPicture;
        }
    }
    if (HasExtension(path, kPaletteExtension)) {
        return pageHasPalettes ? DropAction::kLoadPalette : DropAction::kNone;
    }
    return fileSize == gameFileSize ? DropAction::kOpenGameFile : DropAction::kNone;
}

}  // namespace common
