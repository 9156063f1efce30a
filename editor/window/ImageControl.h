#pragma once

#include <QImage>
#include <QWidget>

#include "common/Bitmap.h"

namespace editor {

// An image control that keeps its own copy of a picture and stretches it to its size, pixel by
// pixel with no smoothing, as the game's small pictures want.
class ImageControl : public QWidget {
    Q_OBJECT
public:
    explicit ImageControl(QWidget* parent = nullptr);

    void SetPicture(const common::Bitmap& bitmap);
    const QImage& Picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
};

}  // namespace editor
