#pragma once

#include <QSize>
#include <QStyledItemDelegate>

namespace editor {

// Draws one overview cell: the thumbnail at the chosen zoom without smoothing, the label below it
// as far as it fits, a frame around the selected entry and a dot on a changed one. Every cell has
// the size of the page's largest entry, so the grid lines up.
class ThumbnailDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kMinZoom = 1;
    static constexpr int kMaxZoom = 4;
    static constexpr QRgb kChangedDot = 0xFFE03020;
    static constexpr QRgb kSelectedFrame = 0xFF2060E0;

    explicit ThumbnailDelegate(QObject* parent = nullptr);

    void SetZoom(int zoom);
    int Zoom() const { return zoom_; }
    void SetEntrySize(QSize size) { entrySize_ = size; }
    // Where the thumbnail and the changed dot lie inside a cell whose top-left is at 0, 0.
    QRect ThumbnailRect(QSize thumbnail) const;
    QRect DotRect() const;
    QSize CellSize(const QFontMetrics& metrics) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int zoom_ = 2;
    QSize entrySize_{16, 16};
};

}  // namespace editor
