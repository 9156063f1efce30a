/*
 * Draws the palette strip and turns mouse presses on it into slot signals. SetPalette stores up to
 * 16 words and rebuilds the tooltip. paintEvent lays each stored slot out in equal columns of
 * SlotWidth, with the index on top, the swatch from SwatchRect and the hex word below. SlotAt maps
 * a point back to a column of that same width, so drawing and hit-testing stay in step. The slots
 * set through SetChosenSlots are framed last, over the swatches. The file also holds the two free
 * helpers that turn a console word into text and into a QColor.
 */
#include "common/qt/PaletteStrip.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "common/GameBmp.h"
#include "common/PaletteWord.h"

namespace common {

namespace {

constexpr int kSwatchHeight = 20;
constexpr int kMinSlotWidth = 34;
constexpr int kMarkSize = 6;

}  // namespace

QString ConsoleWordText(std::uint16_t word) {
    return QString::fromStdString(ConsoleWordHex(word));
}

QColor ConsoleWordColor(std::uint16_t word) {
    std::uint8_t red = 0, green = 0, blue = 0;
    ConsoleColorToRgb(word, red, green, blue);
    return QColor(red, green, blue);
}

PaletteStrip::PaletteStrip(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void PaletteStrip::SetPalette(std::span<const std::uint16_t> words) {
    // Words past the 16th are dropped; an empty span leaves words_ empty, so nothing is drawn and
    // every point misses in SlotAt.
    words_.assign(words.begin(), words.begin() + std::min<std::size_t>(words.size(), kSlots));
    QStringList tips;
    for (std::size_t i = 0; i < words_.size(); ++i) {
        const bool stp = (words_[i] & kStpBit) != 0;
        // One tooltip line per slot: slot 3 holding a word with bit 15 set reads "3: " followed by
        // its hex and " (STP)".
        tips << QStringLiteral("%1: %2%3")
                    .arg(i)
                    .arg(ConsoleWordText(words_[i]), stp ? QStringLiteral(" (STP)") : QString());
    }
    setToolTip(tips.join(QLatin1Char('\n')));
    update();
}

int PaletteStrip::LineHeight() const {
    return fontMetrics().height();
}

int PaletteStrip::SlotWidth() const {
    // Columns widen with the strip but never go below 34 pixels: a width of 800 gives 50, a width
    // of 400 gives 25 and so 34.
    return std::max(kMinSlotWidth, width() / kSlots);
}

QRect PaletteStrip::SwatchRect(int slot) const {
    const int w = SlotWidth();
    // A 2-pixel margin on each side and below the index line; that margin is where PaintChoice
    // draws its frame.
    return {slot * w + 2, LineHeight() + 2, w - 4, kSwatchHeight};
}

QRect PaletteStrip::StpMarkRect(int slot) const {
    const QRect swatch = SwatchRect(slot);
    // right() is left + width - 1, so the 6-pixel square sits flush with the swatch's top right
    // corner.
    return {swatch.right() - kMarkSize + 1, swatch.top(), kMarkSize, kMarkSize};
}

std::optional<int> PaletteStrip::SlotAt(QPoint point) const {
    if (point.x() < 0 || point.y() < 0 || point.y() >= height()) {
        return std::nullopt;
    }
    // x is known to be non-negative here, so the integer division truncates to the right column;
    // points right of the last stored slot fall out in the next check.
    const int slot = point.x() / SlotWidth();
    if (slot >= static_cast<int>(words_.size())) {
        return std::nullopt;
    }
    return slot;
}

void PaletteStrip::SetChosenSlots(int foreground, int background) {
    foreground_ = foreground;
    background_ = background;
    update();
}

void PaletteStrip::mousePressEvent(QMouseEvent* event) {
    const auto slot = SlotAt(event->position().toPoint());
    const Qt::MouseButton button = event->button();
    // Only left and right presses on a slot choose it; any other press, or a press past the slots,
    // goes to QWidget's handling.
    if (!slot || (button != Qt::LeftButton && button != Qt::RightButton)) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    emit slotClicked(*slot, button);
}

void PaletteStrip::mouseDoubleClickEvent(QMouseEvent* event) {
    const auto slot = SlotAt(event->position().toPoint());
    if (!slot || event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    event->accept();
    emit slotDoubleClicked(*slot);
}

QSize PaletteStrip::sizeHint() const {
    // Room for the index line, the 20-pixel swatch, the hex line and the margins, at the minimum
    // column width; minimumSizeHint returns the same, so columns never drop below 34 pixels.
    return {kSlots * kMinSlotWidth, 2 * LineHeight() + kSwatchHeight + 6};
}

QSize PaletteStrip::minimumSizeHint() const {
    return sizeHint();
}

void PaletteStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int w = SlotWidth();
    const int line = LineHeight();
    for (int slot = 0; slot < static_cast<int>(words_.size()); ++slot) {
        const std::uint16_t word = words_[static_cast<std::size_t>(slot)];
        const QRect cell(slot * w, 0, w, height());
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(QRect(cell.left(), 0, w, line), Qt::AlignCenter, QString::number(slot));
        const QRect swatch = SwatchRect(slot);
        painter.fillRect(swatch, ConsoleWordColor(word));
        if (word & kStpBit) {
            painter.fillRect(StpMarkRect(slot), QColor::fromRgb(kStpMark));
        }
        painter.drawText(QRect(cell.left(), swatch.bottom() + 2, w, line), Qt::AlignCenter,
                         ConsoleWordText(word));
    }
    // Background first and foreground second, so when both name the same slot the solid foreground
    // frame is drawn over the dashed one.
    PaintChoice(painter, background_, Qt::DashLine);
    PaintChoice(painter, foreground_, Qt::SolidLine);
}

void PaletteStrip::PaintChoice(QPainter& painter, int slot, Qt::PenStyle style) const {
    // Also covers -1, the value SetChosenSlots uses for no choice, and a slot left behind by a
    // shorter palette.
    if (slot < 0 || slot >= static_cast<int>(words_.size())) {
        return;
    }
    // Around the swatch, in the margin between the slots, so the colour itself stays whole.
    const QRect frame = SwatchRect(slot).adjusted(-2, -2, 1, 1);
    painter.setPen(QPen(palette().color(QPalette::WindowText), 2, style));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(frame);
}

}  // namespace common
