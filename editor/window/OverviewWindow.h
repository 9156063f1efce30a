#pragma once

#include <QWidget>

#include "editor/core/Page.h"

class QComboBox;
class QLineEdit;
class QListView;

namespace editor {

class ThumbnailDelegate;
class ThumbnailFilter;
class ThumbnailModel;

// The overview of the active page: every entry as a thumbnail in a grid (1x to 4x), a find box
// that keeps the entries whose label or hint holds its text, and the page's selection, which
// works both ways: choosing a cell reports the entry, and the page's choice scrolls to its cell.
class OverviewWindow : public QWidget {
    Q_OBJECT
public:
    explicit OverviewWindow(QWidget* parent = nullptr);

    void SyncFrom(const Page& page);

    QListView* Grid() const { return grid_; }
    QLineEdit* FindBox() const { return findBox_; }
    QComboBox* ZoomChoice() const { return zoomChoice_; }
    ThumbnailModel* Model() const { return model_; }
    ThumbnailDelegate* Delegate() const { return delegate_; }
    // The grid's row of an entry, -1 while the find text hides it.
    int RowOf(int entry) const;

signals:
    void entryChosen(int entry);

private:
    void ShowSelection(int entry, bool scroll);
    void ChooseZoom(int item);

    ThumbnailModel* model_ = nullptr;
    ThumbnailFilter* filter_ = nullptr;
    ThumbnailDelegate* delegate_ = nullptr;
    QListView* grid_ = nullptr;
    QLineEdit* findBox_ = nullptr;
    QComboBox* zoomChoice_ = nullptr;
    const Page* page_ = nullptr;
    int selected_ = -1;
    bool syncing_ = false;
};

}  // namespace editor
