#include "editor/window/ImageControl.h"

#include <QPainter>

namespace editor {

ImageControl::ImageControl(QWidget* parent) : QWidget(parent) {}

void ImageControl::SetPicture(const common::Bitmap& bitmap) {
    QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_RGB32);
    for (int y = 0; y < bitmap.Height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < bitmap.Width(); ++x) {
            line[x] = 0xFF000000u | bitmap.PixelColor(x, y);
        }
    }
    picture_ = std::move(image);
    update();
}

void ImageControl::paintEvent(QPaintEvent*) {
    if (picture_.isNull()) {
        return;
    }
    QPainter painter(this);
    painter.drawImage(rect(), picture_);
}

}  // namespace editor
