#pragma once

#include <QAbstractScrollArea>
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <array>
#include <optional>
#include <vector>

class QPainter;

namespace common {

// A picture at an integer zoom, pixel for pixel with no smoothing, in a scrolled area: "fit"
// takes the largest zoom at which the whole picture shows. From 4x up a grid parts the pixels.
// Ctrl with the mouse wheel steps the zoom. The view knows which picture pixel lies under any
// point, so tools built on it work in picture coordinates, never in screen ones.
class ZoomView : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int kMinZoom = 1;
    static constexpr int kMaxZoom = 32;
    static constexpr int kGridFromZoom = 4;
    // The steps of the wheel and of the zoom choice; any other integer zoom may still be set.
    static constexpr std::array kZoomSteps{1, 2, 3, 4, 6, 8, 12, 16, 24, 32};
    // The grid is drawn in one fixed colour, the background around the picture in another.
    static constexpr QRgb kGridColor = 0xFF808080;
    static constexpr QRgb kBackgroundColor = 0xFF404040;
    // Frames are drawn dashed in these two colours, so they show on any picture.
    static constexpr QRgb kFrameLight = 0xFFFFFFFF;
    static constexpr QRgb kFrameDark = 0xFF000000;

    explicit ZoomView(QWidget* parent = nullptr);

    // A picture of the same size keeps the zoom and the scroll position.
    void SetPicture(const QImage& picture);
    const QImage& Picture() const { return picture_; }
    // Rectangles in picture pixels, drawn along their inside edge.
    void SetFrames(std::vector<QRect> frames);

    // Any zoom from 1 to 32 (others are clamped); ends "fit".
    void SetZoom(int zoom);
    void SetFit();
    bool Fits() const { return fit_; }
    // The zoom in use, the one "fit" chose included.
    int Zoom() const { return zoom_; }
    // The next zoom step up or down from the one in use.
    static int StepUp(int zoom);
    static int StepDown(int zoom);

    // The picture pixel under a point of the viewport; nothing outside the picture.
    std::optional<QPoint> PixelAt(QPoint viewportPoint) const;
    // The same for any point, in picture pixels that may lie outside the picture: a drag that
    // leaves the picture still says where it went.
    QPoint PixelTowards(QPoint viewportPoint) const;
    // Where a picture pixel lies in the viewport.
    QRect PixelRect(QPoint pixel) const;
    // Paints the part `area` of the viewport: the background, the picture, grid and frames.
    void Paint(QPainter& painter, const QRect& area) const;

signals:
    void zoomChanged();
    void pixelHovered(QPoint pixel);
    void hoverLeft();
    // The left or right button pressed on a picture pixel, the mouse moved to another pixel with
    // it held (which may lie outside the picture), and the button released: one stroke.
    void pixelPressed(QPoint pixel, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void pixelDragged(QPoint pixel);
    void pixelReleased();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void ApplyZoom(int zoom, bool fit, QPoint anchor);
    void UpdateScrollBars();
    int FitZoom() const;
    // The viewport position of the picture's top-left corner.
    QPoint Origin() const;
    void PaintGrid(QPainter& painter, const QRect& pixels) const;
    void PaintFrames(QPainter& painter) const;

    QImage picture_;
    // The picture as the painter draws it fastest; `picture_` keeps the indices.
    QImage drawn_;
    std::vector<QRect> frames_;
    int zoom_ = 1;
    bool fit_ = true;
    // The button of the stroke under way, and the pixel it last reported.
    Qt::MouseButton strokeButton_ = Qt::NoButton;
    QPoint strokePixel_;
};

}  // namespace common
