#pragma once

#include <QMainWindow>
#include <QStringList>
#include <cstdint>
#include <span>
#include <vector>

#include "common/ToolStroke.h"
#include "common/qt/PaletteStrip.h"
#include "common/qt/PixelToolBar.h"
#include "common/qt/ZoomView.h"

class QComboBox;
class QTabWidget;

namespace common {

// The zoom window's frame, the same in both programs: a zoom choice, one zoom view or several
// in tabs, the palette strip below them and a status line that describes the hovered pixel.
// What it shows is set from outside; it never reaches into a program's core. While editing is
// on, a press on the first view starts a stroke of the chosen tool (Alt makes it the eyedropper)
// and the palette strip chooses the foreground and background indices; the program applies
// what the strokes and the strip ask for.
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

    PixelToolBar* ToolBar() const { return toolBar_; }
    // Strokes and slot edits are asked for only while editing is on.
    void SetEditable(bool editable);
    bool Editable() const { return editable_; }
    const ToolIndices& Indices() const { return indices_; }
    // The highest index a pixel can hold: 15, or 3 for a glyph. Chosen indices past it are
    // brought into range, and slots past it cannot be chosen.
    void SetMaxIndex(int maxIndex);
    void SetForeground(int index);
    void SetBackground(int index);

signals:
    void strokeStarted(common::PixelTool tool, common::ToolButton button, QPoint pixel);
    void strokeMoved(QPoint pixel);
    void strokeEnded();
    // A double-click on a palette slot.
    void slotEditAsked(int slot);

private:
    void StartStroke(QPoint pixel, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void ChooseSlot(int slot, Qt::MouseButton button);
    void ShowIndices();

    void ShowZoomOf(const ZoomView* view);
    void ChooseZoom(int item);

    std::vector<ZoomView*> views_;
    QTabWidget* tabs_ = nullptr;
    QComboBox* zoomChoice_ = nullptr;
    PaletteStrip* strip_ = nullptr;
    PixelToolBar* toolBar_ = nullptr;
    bool editable_ = false;
    bool stroking_ = false;
    int maxIndex_ = 15;
    ToolIndices indices_;
};

}  // namespace common
