#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "common/Bitmap.h"
#include "common/ImageResult.h"
#include "common/Picture.h"

namespace common {

// Reads a picture whatever its name says: the BMP signature ("BM") goes to the BMP reader, the
// PNG signature to the PNG reader; anything else is kUnsupported. On failure `out` is left as
// it was.
ImageResult DecodeImage(std::span<const std::uint8_t> file, Picture& out);
// The same for a file: kCannotOpen when it is missing, not a regular file or unreadable.
ImageResult LoadImageFile(const std::string& path, Picture& out);

// Exports are chosen by name: a name ending in ".png", in any case, is written as PNG, every
// other one as BMP.
bool NamesPng(const std::string& path);
// The file for the bitmap in the format its name chooses; empty when it cannot be made.
std::vector<std::uint8_t> EncodeImageFor(const std::string& path, const Bitmap& bitmap);

}  // namespace common
