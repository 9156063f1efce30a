/*
 * Keeps a converted copy of a bitmap and draws it stretched over the whole widget.
 */
#include "editor/window/ImageControl.h"

#include <QPainter>

#include "common/qt/BitmapToQImage.h"

namespace editor {

ImageControl::ImageControl(QWidget* parent) : QWidget(parent) {}

void ImageControl::SetPicture(const common::Bitmap& bitmap) {
    picture_ = common::BitmapToQImage(bitmap);
    update();
}

void ImageControl::paintEvent(QPaintEvent*) {
    // Before the first SetPicture the image is null and the widget stays blank.
    if (picture_.isNull()) {
        return;
    }
    QPainter painter(this);
    painter.drawImage(rect(), picture_);
}

}  // namespace editor
