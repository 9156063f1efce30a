/*
 * Mirrors one Page for the overview list. SyncFrom is the single entry point: it rebuilds the list
 * when the page or its label revision changes, redraws only the thumbnails the cache reports
 * stale, blanks all thumbnails when the page has no file, and recomputes the changed flags.
 * RowsChanged announces each difference with only the roles it touched.
 */
#include "editor/window/ThumbnailModel.h"

#include <algorithm>

#include "common/qt/BitmapToQImage.h"

namespace editor {

namespace {

// More changed rows than this are announced as one range.
constexpr std::size_t kSingleRowSignals = 32;

}  // namespace

ThumbnailModel::ThumbnailModel(QObject* parent) : QAbstractListModel(parent) {}

// A model reset is used because the row count can change with the page. Missing labels fall back
// to the entry number, and the cache is forgotten along with the old thumbnails.
void ThumbnailModel::Rebuild(const Page& page) {
    beginResetModel();
    page_ = &page;
    labelsRevision_ = page.LabelsRevision();
    const PageDescription& description = page.Description();
    const std::size_t count = static_cast<std::size_t>(description.facts.entryCount);
    labels_.clear();
    labels_.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        labels_.push_back(i < page.Labels().size() ? QString::fromStdString(page.Labels()[i])
                                                   : QString::number(i));
    }
    thumbnails_.assign(count, QImage());
    changed_.assign(count, false);
    cache_.Forget();
    entrySize_ = QSize();
    // The cell size is the largest width and height over all entries under palette 0; without an
    // entryGeometry it stays an empty QSize.
    if (description.entryGeometry) {
        for (int entry = 0; entry < description.facts.entryCount; ++entry) {
            const EntryGeometry geometry = description.entryGeometry(entry, 0);
            entrySize_ = entrySize_.expandedTo(QSize(geometry.width, geometry.height));
        }
    }
    endResetModel();
}

void ThumbnailModel::SyncFrom(const Page& page) {
    if (&page != page_ || page.LabelsRevision() != labelsRevision_) {
        Rebuild(page);
    }
    // Stale is asked only after any rebuild, so it works against the cache that Rebuild has just
    // forgotten.
    const std::vector<int> stale = cache_.Stale(page);
    for (const int entry : stale) {
        DrawThumbnail(page, entry, scratch_);
        // Kept in the painter's own format, so drawing a cell converts nothing.
        thumbnails_[static_cast<std::size_t>(entry)] =
            common::BitmapToQImage(scratch_).convertToFormat(QImage::Format_RGB32);
    }
    // With no file, every thumbnail is blanked after drawing, but only the rows the cache called
    // stale are announced.
    if (page.State() == PageState::kNoFile) {
        std::fill(thumbnails_.begin(), thumbnails_.end(), QImage());
    }
    RowsChanged(stale, {Qt::DecorationRole});

    std::vector<int> flipped;
    for (std::size_t entry = 0; entry < changed_.size(); ++entry) {
        const bool changed = EntryChanged(page, static_cast<int>(entry));
        if (changed != changed_[entry]) {
            changed_[entry] = changed;
            flipped.push_back(static_cast<int>(entry));
        }
    }
    RowsChanged(flipped, {kChangedRole});
}

void ThumbnailModel::RowsChanged(const std::vector<int>& rows, const QList<int>& roles) {
    if (rows.empty()) {
        return;
    }
    // Above 32 rows, one signal spans from the first listed row to the last. For example, 40 rows
    // from 3 to 90 give one dataChanged for 3..90, which repaints the rows in between as well.
    if (rows.size() > kSingleRowSignals) {
        emit dataChanged(index(rows.front()), index(rows.back()), roles);
        return;
    }
    for (const int row : rows) {
        emit dataChanged(index(row), index(row), roles);
    }
}

// The model is a flat list: only the invisible root has rows.
int ThumbnailModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(labels_.size());
}

QVariant ThumbnailModel::data(const QModelIndex& index, int role) const {
    // Rows past the label count, such as an index held from before a reset, answer an empty
    // variant.
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const auto row = static_cast<std::size_t>(index.row());
    switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            return labels_[row];
        case Qt::DecorationRole:
            return thumbnails_[row];
        case kChangedRole:
            // bool() turns the vector<bool> element proxy into a plain bool for the QVariant.
            return bool(changed_[row]);
        default:
            return {};
    }
}

}  // namespace editor
