/*
 * Shows the active page's entry in a single-view zoom window and shares its geometry and zoom with
 * ZoomWindowSettings: the constructor applies them and hiding writes them back. ShowPage remembers
 * the page and the revision it last drew, so a call with neither changed only sets the palette
 * again. RedrawPage clears the remembered revision to force a new picture.
 */
#include "editor/window/EditorZoomWindow.h"

#include <QGuiApplication>
#include <QScreen>

#include "common/qt/BitmapToQImage.h"
#include "editor/core/PageOverview.h"

namespace editor {

EditorZoomWindow::EditorZoomWindow(ZoomWindowSettings& settings, QWidget* parent)
    : common::ZoomWindow({QStringLiteral("画像")}, parent), settings_(settings) {
    ApplySettings();
}

void EditorZoomWindow::ApplySettings() {
    resize(settings_.width, settings_.height);
    const QPoint topLeft(settings_.left, settings_.top);
    // A place on a screen that is no longer there would hide the window.
    if (QGuiApplication::screenAt(topLeft)) {
        move(topLeft);
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().topLeft());
    }
    // A zoom of 0 stands for fit-to-window; KeepSettings writes 0 back whenever the view fits.
    if (settings_.zoom == 0) {
        View(0)->SetFit();
    } else {
        View(0)->SetZoom(settings_.zoom);
    }
}

void EditorZoomWindow::KeepSettings() {
    // The place is the frame's, as move() takes it back; the size is the client area's, as
    // resize() takes it back. A maximized window keeps its normal rectangle.
    const bool normal = !isMaximized() && !isMinimized();
    // While maximized or minimized, normalGeometry gives the restore rectangle, so the window
    // reopens at its normal size.
    const QPoint place = normal ? pos() : normalGeometry().topLeft();
    const QSize size = normal ? this->size() : normalGeometry().size();
    settings_.left = place.x();
    settings_.top = place.y();
    settings_.width = size.width();
    settings_.height = size.height();
    settings_.zoom = View(0)->Fits() ? 0 : View(0)->Zoom();
}

void EditorZoomWindow::hideEvent(QHideEvent* event) {
    KeepSettings();
    common::ZoomWindow::hideEvent(event);
}

void EditorZoomWindow::RedrawPage(const Page& page) {
    shownRevision_ = -1;
    ShowPage(page);
}

void EditorZoomWindow::ShowPage(const Page& page) {
    // Worked out before page_ is overwritten: another page or a new revision draws again.
    const bool samePicture = &page == page_ && page.ShownRevision() == shownRevision_;
    page_ = &page;
    const auto layout = page.EditLayout();
    SetEditable(layout.has_value());
    if (layout) {
        SetMaxIndex(common::MaxPixelIndex(*layout));
    }
    // With no file or no selected entry (-1), the picture and palette are cleared and the revision
    // reset, so the next entry is drawn anew even on the same page.
    if (page.State() == PageState::kNoFile || page.SelectedEntry() < 0) {
        shownRevision_ = -1;
        View(0)->SetPicture(QImage());
        SetPalette({});
        setWindowTitle(QStringLiteral("拡大表示"));
        return;
    }
    // The palette is applied on every call, before the unchanged-picture return.
    SetPalette(ShownPalette(page));
    if (samePicture) {
        return;
    }
    shownRevision_ = page.ShownRevision();
    View(0)->SetPicture(common::BitmapToQImage(page.Shown()));
    const auto& labels = page.Labels();
    const auto entry = static_cast<std::size_t>(page.SelectedEntry());
    // An entry past the end of the labels shows its number: entry 12 with 10 labels is titled
    // "12".
    const QString label =
        entry < labels.size() ? QString::fromStdString(labels[entry]) : QString::number(entry);
    setWindowTitle(QStringLiteral("拡大表示 - %1 %2")
                       .arg(QString::fromLatin1(page.Description().facts.tabCaption), label));
}

}  // namespace editor
