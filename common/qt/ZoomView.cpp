/*
 * Shows a picture enlarged by a whole zoom factor in a scroll area and reports the mouse in
 * picture pixels. Origin is the one place that turns the zoom and the scroll bar values into the
 * viewport position of pixel (0, 0); painting, PixelAt, PixelTowards, PixelRect and ApplyZoom all
 * go through it, so they agree wherever the picture sits. A press on a picture pixel opens a
 * stroke tied to that button: moves then report pixelDragged until that same button is released,
 * while pixelHovered and hoverLeft follow the pointer on their own. In fit mode the zoom follows
 * the viewport size on each resize and on each change of picture size.
 */
#include "common/qt/ZoomView.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <array>

namespace common {

namespace {

constexpr int kFrameDash = 4;

}  // namespace

ZoomView::ZoomView(QWidget* parent) : QAbstractScrollArea(parent) {
    // Tracking delivers moves with no button held, so pixelHovered follows the pointer.
    viewport()->setMouseTracking(true);
    // Paint fills the whole area it is given, so Qt need not clear the background first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setFrameShape(QFrame::NoFrame);
}

void ZoomView::SetPicture(const QImage& picture) {
    const bool resized = picture.size() != picture_.size();
    picture_ = picture;
    // The RGB32 copy is what gets drawn; picture_ keeps the given image for its size and pixel
    // bounds.
    drawn_ = picture.convertToFormat(QImage::Format_RGB32);
    // Zoom and scrolling are recomputed only when the size changes, so repainting a picture of the
    // same size keeps the view where it is.
    if (resized) {
        ApplyZoom(fit_ ? FitZoom() : zoom_, fit_, viewport()->rect().center());
    }
    viewport()->update();
}

void ZoomView::SetFrames(std::vector<QRect> frames) {
    frames_ = std::move(frames);
    viewport()->update();
}

void ZoomView::SetZoom(int zoom) {
    // An explicit zoom always leaves fit mode.
    ApplyZoom(std::clamp(zoom, kMinZoom, kMaxZoom), false, viewport()->rect().center());
}

void ZoomView::SetFit() {
    ApplyZoom(FitZoom(), true, viewport()->rect().center());
}

int ZoomView::StepUp(int zoom) {
    for (const int step : kZoomSteps) {
        // Reads kZoomSteps as ascending: the first step above zoom, or kMaxZoom past the last.
        if (step > zoom) {
            return step;
        }
    }
    return kMaxZoom;
}

int ZoomView::StepDown(int zoom) {
    for (auto step = kZoomSteps.rbegin(); step != kZoomSteps.rend(); ++step) {
        if (*step < zoom) {
            return *step;
        }
    }
    return kMinZoom;
}

int ZoomView::FitZoom() const {
    if (picture_.isNull()) {
        return kMinZoom;
    }
    // maximumViewportSize is the area without scroll bars. Integer division keeps the factor
    // whole: a 320 x 240 picture in a 700 x 500 area gives min(2, 2) = 2.
    const QSize area = maximumViewportSize();
    const int zoom = std::min(area.width() / picture_.width(), area.height() / picture_.height());
    return std::clamp(zoom, kMinZoom, kMaxZoom);
}

void ZoomView::ApplyZoom(int zoom, bool fit, QPoint anchor) {
    // The picture point under the anchor stays under it.
    const QPoint origin = Origin();
    // Taken with the old zoom and scroll values, before either changes; doing it after
    // UpdateScrollBars would anchor on the wrong point.
    const double pictureX = double(anchor.x() - origin.x()) / zoom_;
    const double pictureY = double(anchor.y() - origin.y()) / zoom_;
    const bool changed = zoom != zoom_ || fit != fit_;
    zoom_ = zoom;
    fit_ = fit;
    UpdateScrollBars();
    // Anchor (100, 100) over picture point (75, 50) at zoom 4 scrolls to (200, 100), and 100 + 200
    // over 4 gives 75 again. When the content fits the area, the range is 0 and Origin centres it
    // instead.
    horizontalScrollBar()->setValue(int(pictureX * zoom_) - anchor.x());
    verticalScrollBar()->setValue(int(pictureY * zoom_) - anchor.y());
    viewport()->update();
    if (changed) {
        emit zoomChanged();
    }
}

void ZoomView::UpdateScrollBars() {
    const QSize content = picture_.size() * zoom_;
    const QSize area = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, content.width() - area.width()));
    horizontalScrollBar()->setPageStep(area.width());
    // One arrow step moves exactly one picture pixel.
    horizontalScrollBar()->setSingleStep(zoom_);
    verticalScrollBar()->setRange(0, std::max(0, content.height() - area.height()));
    verticalScrollBar()->setPageStep(area.height());
    verticalScrollBar()->setSingleStep(zoom_);
}

QPoint ZoomView::Origin() const {
    // A picture smaller than the area is centred in it.
    const QSize content = picture_.size() * zoom_;
    const QSize area = viewport()->size();
    const int x = content.width() < area.width() ? (area.width() - content.width()) / 2
                                                 : -horizontalScrollBar()->value();
    const int y = content.height() < area.height() ? (area.height() - content.height()) / 2
                                                   : -verticalScrollBar()->value();
    return {x, y};
}

std::optional<QPoint> ZoomView::PixelAt(QPoint viewportPoint) const {
    // Negative offsets are refused before dividing, because truncation would turn an offset of -1
    // at zoom 4 into pixel 0.
    const QPoint offset = viewportPoint - Origin();
    if (offset.x() < 0 || offset.y() < 0) {
        return std::nullopt;
    }
    const QPoint pixel(offset.x() / zoom_, offset.y() / zoom_);
    if (!picture_.rect().contains(pixel)) {
        return std::nullopt;
    }
    return pixel;
}

QPoint ZoomView::PixelTowards(QPoint viewportPoint) const {
    const QPoint offset = viewportPoint - Origin();
    const auto floorDiv = [this](int value) {
        // Floors where plain division truncates: -1 at zoom 4 gives -((1 + 3) / 4) = -1, not 0.
        // Points outside the picture map to pixels beyond its edges, so a drag can leave the
        // picture.
        return value >= 0 ? value / zoom_ : -((-value + zoom_ - 1) / zoom_);
    };
    return {floorDiv(offset.x()), floorDiv(offset.y())};
}

QRect ZoomView::PixelRect(QPoint pixel) const {
    return {Origin() + pixel * zoom_, QSize(zoom_, zoom_)};
}

void ZoomView::Paint(QPainter& painter, const QRect& area) const {
    painter.fillRect(area, QColor::fromRgb(kBackgroundColor));
    if (drawn_.isNull()) {
        return;
    }
    const QPoint origin = Origin();
    // Only the pixels the area touches are drawn: at 32x a 1000 x 800 area holds some 800.
    const QRect touched = QRect(area.topLeft() - origin, area.size());
    // touched.right() is the last column inside the area, so dividing gives the last pixel it
    // reaches; both ends are clamped to the picture.
    const int left = std::max(0, touched.left() / zoom_);
    const int top = std::max(0, touched.top() / zoom_);
    const int right = std::min(drawn_.width() - 1, touched.right() / zoom_);
    const int bottom = std::min(drawn_.height() - 1, touched.bottom() / zoom_);
    if (left > right || top > bottom) {
        return;
    }
    const QRect pixels(QPoint(left, top), QPoint(right, bottom));
    // Scaling without smoothing keeps each pixel a sharp square of zoom x zoom.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRect(origin + pixels.topLeft() * zoom_, pixels.size() * zoom_), drawn_,
                      pixels);
    if (zoom_ >= kGridFromZoom) {
        PaintGrid(painter, pixels);
    }
    PaintFrames(painter);
}

void ZoomView::PaintGrid(QPainter& painter, const QRect& pixels) const {
    // One line along the top and left edge of every pixel.
    const QPoint origin = Origin();
    const int x0 = origin.x() + pixels.left() * zoom_;
    const int y0 = origin.y() + pixels.top() * zoom_;
    const int x1 = origin.x() + (pixels.right() + 1) * zoom_ - 1;
    const int y1 = origin.y() + (pixels.bottom() + 1) * zoom_ - 1;
    std::vector<QLine> lines;
    lines.reserve(static_cast<std::size_t>(pixels.width() + pixels.height()));
    for (int x = pixels.left(); x <= pixels.right(); ++x) {
        const int at = origin.x() + x * zoom_;
        lines.emplace_back(at, y0, at, y1);
    }
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        const int at = origin.y() + y * zoom_;
        lines.emplace_back(x0, at, x1, at);
    }
    // A width of 0 is a cosmetic pen: one device pixel at any zoom.
    painter.setPen(QPen(QColor::fromRgb(kGridColor), 0));
    painter.drawLines(lines.data(), static_cast<int>(lines.size()));
}

void ZoomView::PaintFrames(QPainter& painter) const {
    if (frames_.empty()) {
        return;
    }
    const QPoint origin = Origin();
    QPen dashes(QColor::fromRgb(kFrameDark), 0, Qt::CustomDashLine);
    dashes.setDashPattern({kFrameDash, kFrameDash});
    for (const QRect& frame : frames_) {
        const QRect shown(origin + frame.topLeft() * zoom_, frame.size() * zoom_);
        // A stroked QRect covers one pixel more than its size, so the edge is shrunk to keep the
        // outline inside the framed pixels.
        const QRect edge = shown.adjusted(0, 0, -1, -1);
        painter.setPen(QPen(QColor::fromRgb(kFrameLight), 0));
        painter.drawRect(edge);
        // Dark dashes over a solid light line leave light gaps between them, so the frame shows on
        // dark and light pixels alike.
        painter.setPen(dashes);
        painter.drawRect(edge);
    }
}

void ZoomView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    Paint(painter, event->rect());
}

void ZoomView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    if (fit_) {
        ApplyZoom(FitZoom(), true, viewport()->rect().center());
    } else {
        // Outside fit mode the zoom stays the same; only the scroll ranges and page steps follow
        // the new size.
        UpdateScrollBars();
    }
}

void ZoomView::wheelEvent(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    const int delta = event->angleDelta().y();
    if (delta != 0) {
        // Ctrl with the wheel steps the zoom around the pointer and leaves fit mode; a purely
        // horizontal wheel (delta 0) does nothing.
        ApplyZoom(delta > 0 ? StepUp(zoom_) : StepDown(zoom_), false, event->position().toPoint());
    }
    // Accepted even when delta is 0, so a Ctrl-wheel never reaches the scroll bars.
    event->accept();
}

void ZoomView::mousePressEvent(QMouseEvent* event) {
    const Qt::MouseButton button = event->button();
    const auto pixel = PixelAt(event->position().toPoint());
    // A second button during a stroke, a press off the picture, or a middle press goes to the
    // scroll area's handling.
    if (strokeButton_ != Qt::NoButton || !pixel ||
        (button != Qt::LeftButton && button != Qt::RightButton)) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    strokeButton_ = button;
    strokePixel_ = *pixel;
    event->accept();
    emit pixelPressed(*pixel, button, event->modifiers());
}

void ZoomView::mouseReleaseEvent(QMouseEvent* event) {
    // Only the button that opened the stroke closes it; other releases go to the scroll area.
    if (event->button() != strokeButton_ || strokeButton_ == Qt::NoButton) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    strokeButton_ = Qt::NoButton;
    event->accept();
    emit pixelReleased();
}

void ZoomView::mouseMoveEvent(QMouseEvent* event) {
    if (strokeButton_ != Qt::NoButton) {
        // PixelTowards rather than PixelAt, so a drag past the picture's edge keeps reporting
        // pixels; each pixel is sent once, when the pointer enters it.
        const QPoint pixel = PixelTowards(event->position().toPoint());
        if (pixel != strokePixel_) {
            strokePixel_ = pixel;
            emit pixelDragged(pixel);
        }
    }
    if (const auto pixel = PixelAt(event->position().toPoint())) {
        emit pixelHovered(*pixel);
    } else {
        emit hoverLeft();
    }
    QAbstractScrollArea::mouseMoveEvent(event);
}

bool ZoomView::viewportEvent(QEvent* event) {
    // A pointer leaving the viewport sends no move, so leaving is reported here.
    if (event->type() == QEvent::Leave) {
        emit hoverLeft();
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void ZoomView::scrollContentsBy(int, int) {
    // Every paint reads the scroll values through Origin, so a full repaint is all a scroll needs.
    viewport()->update();
}

}  // namespace common
