#pragma once

#include "common/qt/ZoomWindow.h"
#include "editor/core/Page.h"
#include "editor/core/Settings.h"

namespace editor {

// The editor's zoom window: the active page's entry as last drawn and the palette it is drawn
// with. It opens where the settings say, at their zoom, and writes both back when it is hidden.
class EditorZoomWindow : public common::ZoomWindow {
    Q_OBJECT
public:
    EditorZoomWindow(ZoomWindowSettings& settings, QWidget* parent = nullptr);

    // Follows the page; a page with no file open shows nothing. The tools are offered while the
    // page shows an entry they can edit.
    void ShowPage(const Page& page);
    // The same, drawn again even when the page has not changed: a preview is over.
    void RedrawPage(const Page& page);
    // The window's place and zoom into the settings.
    void KeepSettings();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void ApplySettings();

    ZoomWindowSettings& settings_;
    const Page* page_ = nullptr;
    int shownRevision_ = -1;
};

}  // namespace editor
