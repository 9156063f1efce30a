/*
 * Builds the overview window: a find box and a zoom choice above an icon-mode list view. The view
 * shows ThumbnailModel through ThumbnailFilter and is painted by ThumbnailDelegate. Grid rows are
 * filter rows, so entries are mapped to source rows and back. selected_ keeps the page's entry so
 * that a new find text or zoom can reselect it and scroll to it. syncing_ stops the window's own
 * selection changes from being reported as a user choice.
 */
#include "editor/window/OverviewWindow.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QVBoxLayout>

#include "editor/window/ThumbnailDelegate.h"
#include "editor/window/ThumbnailFilter.h"
#include "editor/window/ThumbnailModel.h"

namespace editor {

namespace {

constexpr int kDefaultZoom = 2;

}  // namespace

OverviewWindow::OverviewWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmOverview"));
    setWindowTitle(QStringLiteral("一覧"));
    auto* column = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;

    auto* findLabel = new QLabel(QStringLiteral("検索(&F):"), this);
    findBox_ = new QLineEdit(this);
    findBox_->setObjectName(QStringLiteral("edtFind"));
    findBox_->setPlaceholderText(QStringLiteral("コードまたはヒント"));
    findBox_->setClearButtonEnabled(true);
    findLabel->setBuddy(findBox_);
    auto* zoomLabel = new QLabel(QStringLiteral("倍率(&Z):"), this);
    zoomChoice_ = new QComboBox(this);
    zoomChoice_->setObjectName(QStringLiteral("cboThumbnailZoom"));
    // Each item's data holds its zoom factor, and its index is zoom - kMinZoom; the default
    // selection below relies on that.
    for (int zoom = ThumbnailDelegate::kMinZoom; zoom <= ThumbnailDelegate::kMaxZoom; ++zoom) {
        zoomChoice_->addItem(QStringLiteral("%1倍").arg(zoom), zoom);
    }
    zoomLabel->setBuddy(zoomChoice_);
    row->addWidget(findLabel);
    row->addWidget(findBox_, 1);
    row->addWidget(zoomLabel);
    row->addWidget(zoomChoice_);
    column->addLayout(row);

    model_ = new ThumbnailModel(this);
    filter_ = new ThumbnailFilter(this);
    filter_->setSourceModel(model_);
    delegate_ = new ThumbnailDelegate(this);
    grid_ = new QListView(this);
    grid_->setObjectName(QStringLiteral("lvwOverview"));
    grid_->setViewMode(QListView::IconMode);
    grid_->setMovement(QListView::Static);
    grid_->setResizeMode(QListView::Adjust);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setItemDelegate(delegate_);
    grid_->setModel(filter_);
    column->addWidget(grid_, 1);

    // A new find text changes the filter's rows, so the kept entry is selected again and scrolled
    // to, or the selection is cleared when the filter hides it.
    connect(findBox_, &QLineEdit::textChanged, this, [this](const QString& text) {
        filter_->SetFindText(text);
        ShowSelection(selected_, true);
    });
    connect(zoomChoice_, &QComboBox::activated, this, &OverviewWindow::ChooseZoom);
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                // syncing_ is set while ShowSelection moves the current index, so only the user's
                // own clicks emit entryChosen.
                if (syncing_ || !current.isValid()) {
                    return;
                }
                // The filter row maps back to the source row, which is the entry number.
                emit entryChosen(filter_->mapToSource(current).row());
            });
    zoomChoice_->setCurrentIndex(kDefaultZoom - ThumbnailDelegate::kMinZoom);
    delegate_->SetZoom(kDefaultZoom);
    resize(640, 480);
}

void OverviewWindow::ChooseZoom(int item) {
    delegate_->SetZoom(zoomChoice_->itemData(item).toInt());
    // The cells change size: the grid lays them out again.
    grid_->doItemsLayout();
    ShowSelection(selected_, true);
}

void OverviewWindow::SyncFrom(const Page& page) {
    // Only a change in thumbnail size updates the delegate and lays the grid out again.
    const QSize before = model_->EntrySize();
    model_->SyncFrom(page);
    if (model_->EntrySize() != before) {
        delegate_->SetEntrySize(model_->EntrySize());
        grid_->doItemsLayout();
    }
    setWindowTitle(
        QStringLiteral("一覧 - %1").arg(QString::fromLatin1(page.Description().facts.tabCaption)));
    // A page with no file gives -1, which clears the grid's selection.
    const int entry = page.State() == PageState::kNoFile ? -1 : page.SelectedEntry();
    // Only a new choice (or another page) scrolls: other refreshes leave the grid where the
    // user scrolled it.
    ShowSelection(entry, entry != selected_ || &page != page_);
    // page_ is updated only after ShowSelection, because the scroll test above needs the previous
    // page.
    page_ = &page;
}

int OverviewWindow::RowOf(int entry) const {
    // Out-of-range entries, -1 included, give -1; filter_->index(-1, 0) is then invalid and
    // ShowSelection clears the selection.
    if (entry < 0 || entry >= model_->rowCount()) {
        return -1;
    }
    return filter_->mapFromSource(model_->index(entry)).row();
}

void OverviewWindow::ShowSelection(int entry, bool scroll) {
    selected_ = entry;
    syncing_ = true;
    const QModelIndex index = filter_->index(RowOf(entry), 0);
    if (index.isValid()) {
        grid_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        if (scroll) {
            grid_->scrollTo(index);
        }
    } else {
        grid_->selectionModel()->clearSelection();
    }
    syncing_ = false;
}

}  // namespace editor
