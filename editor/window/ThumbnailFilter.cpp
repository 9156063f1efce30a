/*
 * Narrows the thumbnail list by the find text: SetFindText trims the text and re-runs the row
 * filter, and a source row is kept when LabelMatches accepts its display label.
 */
#include "editor/window/ThumbnailFilter.h"

#include "editor/core/PageOverview.h"

namespace editor {

void ThumbnailFilter::SetFindText(const QString& text) {
    findText_ = text.trimmed().toStdString();
    invalidateRowsFilter();
}

bool ThumbnailFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    return LabelMatches(index.data(Qt::DisplayRole).toString().toStdString(), findText_);
}

}  // namespace editor
