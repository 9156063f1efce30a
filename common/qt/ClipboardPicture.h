#pragma once

#include <QMimeData>
#include <memory>
#include <optional>

#include "common/Bitmap.h"

namespace common {

// The shown entry for the clipboard: a 16-colour BMP file as "image/bmp", and the same picture as
// image data for programs that take only that. Both keep the indices and the 16-colour table.
std::unique_ptr<QMimeData> PictureMimeData(const Bitmap& shown);

// The picture on the clipboard as our bitmap: a BMP file first (read by our reader, so an
// indexed one keeps its indices), else the image data, indexed when it is an indexed image with
// its colour table, else as 32-bit colours. Nothing when neither is there or can be read.
std::optional<Bitmap> PictureFromMimeData(const QMimeData& data);

}  // namespace common
