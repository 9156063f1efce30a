/*
 * Builds the zoom window's widgets, wires them together and turns view and strip events into the
 * window's own signals. The constructor lays out a zoom choice, the views (directly or in tabs),
 * the palette strip, a status bar and a tool bar. Pointer events from the first view become stroke
 * signals only while editing is on, and `stroking_` pairs each start with one end. `ShowZoomOf`
 * keeps the zoom choice in step with the current view's zoom. `ChooseZoom` goes the other way,
 * from the choice to the view. Palette strip clicks set the foreground or background index, kept
 * within `maxIndex_`.
 */
#include "common/qt/ZoomWindow.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace common {

namespace {

// The zoom choice's items: "fit" first, then each zoom step.
constexpr int kFitItem = 0;

// For example, zoom 4 gives "4倍". The same text is used for the step items and for the suffix of
// the fit item.
QString ZoomText(int zoom) {
    return QStringLiteral("%1倍").arg(zoom);
}

}  // namespace

// Qt::Window keeps this a separate top-level window even when it has a parent.
ZoomWindow::ZoomWindow(const QStringList& viewTitles, QWidget* parent)
    : QMainWindow(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmZoom"));
    setWindowTitle(QStringLiteral("拡大表示"));
    auto* client = new QWidget(this);
    auto* column = new QVBoxLayout(client);

    auto* row = new QHBoxLayout;
    auto* zoomLabel = new QLabel(QStringLiteral("倍率(&Z):"), client);
    zoomChoice_ = new QComboBox(client);
    zoomChoice_->setObjectName(QStringLiteral("cboZoom"));
    zoomChoice_->addItem(QStringLiteral("ウィンドウに合わせる"));
    // Each step item carries its zoom as item data, which ChooseZoom reads back and ShowZoomOf
    // looks up with findData. The fit item at index 0 carries no data.
    for (const int zoom : ZoomView::kZoomSteps) {
        zoomChoice_->addItem(ZoomText(zoom), zoom);
    }
    zoomLabel->setBuddy(zoomChoice_);
    row->addWidget(zoomLabel);
    row->addWidget(zoomChoice_);
    row->addStretch();
    column->addLayout(row);

    for (int i = 0; i < viewTitles.size(); ++i) {
        auto* view = new ZoomView(client);
        view->setObjectName(QStringLiteral("zoomView%1").arg(i));
        views_.push_back(view);
        // A view in a hidden tab may change its zoom without touching the choice. The
        // currentChanged handler below brings the choice up to date when its tab is shown.
        connect(view, &ZoomView::zoomChanged, this, [this, view] {
            if (view == CurrentView()) {
                ShowZoomOf(view);
            }
        });
        // DescribePixel answers an empty text for a pixel outside the picture, so hovering outside
        // the picture shows nothing.
        connect(view, &ZoomView::pixelHovered, this,
                [this](QPoint pixel) { statusBar()->showMessage(DescribePixel(pixel)); });
        connect(view, &ZoomView::hoverLeft, this, [this] { statusBar()->clearMessage(); });
    }
    // With a single title there is no tab widget and `tabs_` stays null, which CurrentView uses to
    // tell the two layouts apart.
    if (views_.size() == 1) {
        column->addWidget(views_.front(), 1);
    } else {
        tabs_ = new QTabWidget(client);
        tabs_->setObjectName(QStringLiteral("tabZoom"));
        for (std::size_t i = 0; i < views_.size(); ++i) {
            tabs_->addTab(views_[i], viewTitles[static_cast<qsizetype>(i)]);
        }
        connect(tabs_, &QTabWidget::currentChanged, this, [this] { ShowZoomOf(CurrentView()); });
        column->addWidget(tabs_, 1);
    }

    strip_ = new PaletteStrip(client);
    strip_->setObjectName(QStringLiteral("palStrip"));
    column->addWidget(strip_);
    setCentralWidget(client);
    statusBar()->setObjectName(QStringLiteral("stbZoom"));

    toolBar_ = new PixelToolBar(this);
    addToolBar(Qt::TopToolBarArea, toolBar_);
    // Only the first view is wired for strokes; any other views only display and describe pixels.
    ZoomView* edited = views_.front();
    connect(edited, &ZoomView::pixelPressed, this, &ZoomWindow::StartStroke);
    connect(edited, &ZoomView::pixelDragged, this, [this](QPoint pixel) {
        // Moves and releases of a press that StartStroke refused are dropped here, so listeners
        // always see strokeStarted first and exactly one strokeEnded.
        if (stroking_) {
            emit strokeMoved(pixel);
        }
    });
    connect(edited, &ZoomView::pixelReleased, this, [this] {
        if (stroking_) {
            stroking_ = false;
            emit strokeEnded();
        }
    });
    connect(strip_, &PaletteStrip::slotClicked, this, &ZoomWindow::ChooseSlot);
    connect(strip_, &PaletteStrip::slotDoubleClicked, this, [this](int slot) {
        if (editable_) {
            emit slotEditAsked(slot);
        }
    });
    // This call must come after `toolBar_` and `strip_` exist, since it disables the tool bar and
    // clears the strip's chosen slots.
    SetEditable(false);

    // `activated` fires only on a user's choice, not on setCurrentIndex, so ShowZoomOf's own
    // changes to the choice do not come back here.
    connect(zoomChoice_, &QComboBox::activated, this, &ZoomWindow::ChooseZoom);
    resize(520, 560);
}

ZoomView* ZoomWindow::CurrentView() const {
    if (views_.empty()) {
        return nullptr;
    }
    // currentIndex is -1 only while the tab widget is empty; the max keeps the index in range.
    return tabs_ ? views_.at(static_cast<std::size_t>(std::max(0, tabs_->currentIndex())))
                 : views_.front();
}

void ZoomWindow::SetPalette(std::span<const std::uint16_t> words) {
    strip_->SetPalette(words);
}

QString ZoomWindow::DescribePixel(QPoint pixel) const {
    const ZoomView* view = CurrentView();
    if (!view || !view->Picture().rect().contains(pixel)) {
        return {};
    }
    const QImage& picture = view->Picture();
    QString text = QStringLiteral("x %1, y %2").arg(pixel.x()).arg(pixel.y());
    const QRgb color = picture.pixel(pixel);
    // Indexed pictures add the index, the colour and, when the index is within the strip's
    // palette, that slot's word. Other formats add only the colour. The mask drops alpha and pads
    // to six upper-case hex digits: 0xFFF8F8F8 gives "#F8F8F8".
    if (picture.format() == QImage::Format_Indexed8) {
        const int index = picture.pixelIndex(pixel);
        text += QStringLiteral("  インデックス %1").arg(index);
        text += QStringLiteral("  #%1").arg(color & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
        const auto& words = strip_->Palette();
        if (index < static_cast<int>(words.size())) {
            text += QStringLiteral("  ") + ConsoleWordText(words[static_cast<std::size_t>(index)]);
        }
        return text;
    }
    return text + QStringLiteral("  #%1").arg(color & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
}

void ZoomWindow::SetEditable(bool editable) {
    editable_ = editable;
    toolBar_->setEnabled(editable);
    ShowIndices();
}

void ZoomWindow::SetMaxIndex(int maxIndex) {
    // The limit is kept within the strip's slots, and already chosen indices are pulled down to
    // it. For example, SetMaxIndex(3) with foreground 15 leaves foreground 3.
    maxIndex_ = std::clamp(maxIndex, 0, PaletteStrip::kSlots - 1);
    indices_.foreground = std::min(indices_.foreground, maxIndex_);
    indices_.background = std::min(indices_.background, maxIndex_);
    ShowIndices();
}

void ZoomWindow::SetForeground(int index) {
    indices_.foreground = std::clamp(index, 0, maxIndex_);
    ShowIndices();
}

void ZoomWindow::SetBackground(int index) {
    indices_.background = std::clamp(index, 0, maxIndex_);
    ShowIndices();
}

void ZoomWindow::ShowIndices() {
    if (editable_) {
        strip_->SetChosenSlots(indices_.foreground, indices_.background);
    } else {
        // With editing off, -1 for both indices shows no slot as chosen.
        strip_->SetChosenSlots(-1, -1);
    }
}

void ZoomWindow::StartStroke(QPoint pixel, Qt::MouseButton button,
                             Qt::KeyboardModifiers modifiers) {
    // A second press while a stroke is under way, such as the other button, is ignored until the
    // release ends the first stroke.
    if (!editable_ || stroking_) {
        return;
    }
    stroking_ = true;
    // Alt overrides the tool bar's choice. Any button but the right one counts as the left.
    const PixelTool tool =
        modifiers.testFlag(Qt::AltModifier) ? PixelTool::kEyedropper : toolBar_->Tool();
    emit strokeStarted(tool, button == Qt::RightButton ? ToolButton::kRight : ToolButton::kLeft,
                       pixel);
}

void ZoomWindow::ChooseSlot(int slot, Qt::MouseButton button) {
    // Slots past `maxIndex_` cannot be chosen. A right click sets the background, any other button
    // sets the foreground.
    if (!editable_ || slot > maxIndex_) {
        return;
    }
    if (button == Qt::RightButton) {
        SetBackground(slot);
    } else {
        SetForeground(slot);
    }
}

void ZoomWindow::ShowZoomOf(const ZoomView* view) {
    // The blocker keeps setCurrentIndex and insertItem from emitting the choice's signals while it
    // is brought in line.
    const QSignalBlocker blocker(zoomChoice_);
    // In fit mode the fit item shows the zoom that fit chose, for example "(8倍)". Otherwise its
    // text goes back to the plain form.
    if (view->Fits()) {
        zoomChoice_->setCurrentIndex(kFitItem);
        zoomChoice_->setItemText(
            kFitItem, QStringLiteral("ウィンドウに合わせる (%1)").arg(ZoomText(view->Zoom())));
        return;
    }
    zoomChoice_->setItemText(kFitItem, QStringLiteral("ウィンドウに合わせる"));
    int item = zoomChoice_->findData(view->Zoom());
    // Example: zoom 5 with no item of its own. The search starts after the fit item, passes the
    // items for 1 to 4 and stops at 6's item, so 5 is inserted before 6. The inserted item stays
    // for later use.
    if (item < 0) {
        // A zoom between the steps (from the settings) gets an item of its own, in order.
        item = kFitItem + 1;
        while (item < zoomChoice_->count() && zoomChoice_->itemData(item).toInt() < view->Zoom()) {
            ++item;
        }
        zoomChoice_->insertItem(item, ZoomText(view->Zoom()), view->Zoom());
    }
    zoomChoice_->setCurrentIndex(item);
}

// ShowZoomOf runs even when the view's zoom did not change. This way the choice shows what the
// view really uses, such as a clamped zoom or the zoom that fit chose.
void ZoomWindow::ChooseZoom(int item) {
    ZoomView* view = CurrentView();
    if (item == kFitItem) {
        view->SetFit();
    } else {
        view->SetZoom(zoomChoice_->itemData(item).toInt());
    }
    ShowZoomOf(view);
}

}  // namespace common
