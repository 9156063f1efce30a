/*
 * Lays out and paints one overview cell from the model's roles. Cell size, thumbnail position and
 * dot position all derive from zoom_ and entrySize_, so SetZoom and SetEntrySize must be set
 * before the view lays out its cells. paint draws the decoration image at the top, the label below
 * it, then the changed dot and the selection frame on top.
 */
#include "editor/window/ThumbnailDelegate.h"

#include <QPainter>
#include <algorithm>

#include "editor/window/ThumbnailModel.h"

namespace editor {

namespace {

constexpr int kPadding = 4;
constexpr int kDotSize = 6;
// Narrow glyph cells still leave room for a four-digit code.
constexpr int kMinTextWidth = 40;
// The label's code and its hint, one a line.
constexpr int kTextLines = 2;

}  // namespace

ThumbnailDelegate::ThumbnailDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void ThumbnailDelegate::SetZoom(int zoom) {
    // Values outside 1..4 are clamped, so a zoom of 0 or a negative one can never collapse the
    // cells.
    zoom_ = std::clamp(zoom, kMinZoom, kMaxZoom);
}

// Example: a 16x16 entry at zoom 2 with a 13-pixel font gives a width of max(32, 40) + 8 = 48 and
// a height of 32 + 8 + 26 = 66.
QSize ThumbnailDelegate::CellSize(const QFontMetrics& metrics) const {
    const QSize picture = entrySize_ * zoom_;
    return {std::max(picture.width(), kMinTextWidth) + 2 * kPadding,
            picture.height() + 2 * kPadding + kTextLines * metrics.height()};
}

// Uses the same width formula as CellSize, so a thumbnail smaller than the largest entry is
// centred and pinned to the top padding. For example, an 8-wide thumbnail at zoom 2 in a 48-wide
// cell starts at x = (48 - 16) / 2 = 16.
QRect ThumbnailDelegate::ThumbnailRect(QSize thumbnail) const {
    const QSize shown = thumbnail * zoom_;
    const int cellWidth = std::max(entrySize_.width() * zoom_, kMinTextWidth) + 2 * kPadding;
    return {(cellWidth - shown.width()) / 2, kPadding, shown.width(), shown.height()};
}

// The dot sits one pixel in from the cell's top-right corner.
QRect ThumbnailDelegate::DotRect() const {
    const int cellWidth = std::max(entrySize_.width() * zoom_, kMinTextWidth) + 2 * kPadding;
    return {cellWidth - kDotSize - 1, 1, kDotSize, kDotSize};
}

QSize ThumbnailDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return CellSize(option.fontMetrics);
}

void ThumbnailDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    // save and restore keep this cell's pen, brush and render hints from reaching the view's other
    // cells.
    painter->save();
    const QRect cell = option.rect;
    const QImage thumbnail = index.data(Qt::DecorationRole).value<QImage>();
    if (!thumbnail.isNull()) {
        painter->drawImage(ThumbnailRect(thumbnail.size()).translated(cell.topLeft()), thumbnail);
    }
    // The text starts below the largest entry's height, not this thumbnail's, so labels line up
    // across cells whose entries differ in size.
    const int textTop = kPadding + entrySize_.height() * zoom_;
    const QRect textRect(cell.left() + 1, cell.top() + textTop, cell.width() - 2,
                         cell.height() - textTop);
    // "D4A0 - あ" shows as two lines, each cut to the cell's width; the tooltip has it whole.
    const QStringList parts = index.data(Qt::DisplayRole).toString().split(QStringLiteral(" - "));
    painter->setPen(option.palette.color(QPalette::Text));
    // A label without " - " draws only one line, and any part after the second is not drawn.
    for (int line = 0; line < kTextLines && line < parts.size(); ++line) {
        const QRect lineRect(textRect.left(), textRect.top() + line * option.fontMetrics.height(),
                             textRect.width(), option.fontMetrics.height());
        painter->drawText(
            lineRect, Qt::AlignHCenter | Qt::AlignTop,
            option.fontMetrics.elidedText(parts[line], Qt::ElideRight, lineRect.width()));
    }
    // The dot is drawn after the picture and the text, so it lies on top of them.
    if (index.data(ThumbnailModel::kChangedRole).toBool()) {
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor::fromRgb(kChangedDot));
        painter->drawEllipse(DotRect().translated(cell.topLeft()));
    }
    // The frame is drawn last, inset by one pixel, so its 2-pixel pen stays inside the cell.
    if (option.state & QStyle::State_Selected) {
        painter->setPen(QPen(QColor::fromRgb(kSelectedFrame), 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(cell.adjusted(1, 1, -1, -1));
    }
    painter->restore();
}

}  // namespace editor
