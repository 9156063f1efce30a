#pragma once

#include <QAbstractListModel>
#include <QImage>
#include <QSize>
#include <vector>

#include "common/Bitmap.h"
#include "editor/core/Page.h"
#include "editor/core/PageOverview.h"

namespace editor {

// The entries of one page as the overview lists them: label (with hint) as text and tooltip,
// the thumbnail at 1x as decoration, and whether the entry changed since it was opened or
// saved. Only thumbnails whose bytes changed are drawn again.
class ThumbnailModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int kChangedRole = Qt::UserRole;

    explicit ThumbnailModel(QObject* parent = nullptr);

    // Follows the page: a new page or new labels rebuild the list, then stale thumbnails are
    // drawn and the changed marks updated.
    void SyncFrom(const Page& page);
    // The largest entry of the page, which sizes every cell.
    QSize EntrySize() const { return entrySize_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    void Rebuild(const Page& page);
    void RowsChanged(const std::vector<int>& rows, const QList<int>& roles);

    const Page* page_ = nullptr;
    int labelsRevision_ = -1;
    std::vector<QString> labels_;
    std::vector<QImage> thumbnails_;
    std::vector<bool> changed_;
    ThumbnailCache cache_;
    common::Bitmap scratch_;
    QSize entrySize_;
};

}  // namespace editor
