#pragma once

#include <QSortFilterProxyModel>
#include <string>

namespace editor {

// Keeps the overview's entries whose label or hint holds the find text.
class ThumbnailFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void SetFindText(const QString& text);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    std::string findText_;
};

}  // namespace editor
