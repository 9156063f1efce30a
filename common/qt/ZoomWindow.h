#pragma once

#include <QMainWindow>
#include <QStringList>
#include <cstdint>
#include <span>
#include <vector>

#include "common/qt/PaletteStrip.h"
#include "common/qt/ZoomView.h"

class QComboBox;
class QTabWidget;

namespace common {

// The zoom window's frame, the same in both programs: a zoom choice, one zoom view or several
// in tabs, the palette strip below them and a status line that describes the hovered pixel.
// What it shows is set from outside; it never reaches into a program's core.
class ZoomWindow : public QMainWindow {
    Q_OBJECT
public:
    // One view per title; with more than one they lie in tabs.
    explicit ZoomWindow(const QStringList& viewTitles, QWidget* parent = nullptr);

    int ViewCount() const { return static_cast<int>(views_.size()); }
    ZoomView* View(int index) const { return views_.at(static_cast<std::size_t>(index)); }
    ZoomView* CurrentView() const;
    PaletteStrip* Strip() const { return strip_; }
    QComboBox* ZoomChoice() const { return zoomChoice_; }
    QTabWidget* Tabs() const { return tabs_; }

    // The palette the strip shows and the status line uses for indexed pictures.
    void SetPalette(std::span<const std::uint16_t> words);
    // "x 3, y 5  インデックス 7  #F8F8F8  7FFF" for the pixel of the current view's picture.
    QString DescribePixel(QPoint pixel) const;

private:
    void ShowZoomOf(const ZoomView* view);
    void ChooseZoom(int item);

    std::vector<ZoomView*> views_;
    QTabWidget* tabs_ = nullptr;
    QComboBox* zoomChoice_ = nullptr;
    PaletteStrip* strip_ = nullptr;
};

}  // namespace common
