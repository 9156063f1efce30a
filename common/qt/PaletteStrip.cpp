#include "common/qt/PaletteStrip.h"

#include <QPainter>
#include <algorithm>

#include "common/GameBmp.h"

namespace common {

namespace {

constexpr int kSwatchHeight = 20;
constexpr int kMinSlotWidth = 34;
constexpr int kMarkSize = 6;

}  // namespace

QString ConsoleWordText(std::uint16_t word) {
    return QStringLiteral("%1").arg(word, 4, 16, QLatin1Char('0')).toUpper();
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
    words_.assign(words.begin(), words.begin() + std::min<std::size_t>(words.size(), kSlots));
    QStringList tips;
    for (std::size_t i = 0; i < words_.size(); ++i) {
        const bool stp = (words_[i] & kStpBit) != 0;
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
    return std::max(kMinSlotWidth, width() / kSlots);
}

QRect PaletteStrip::SwatchRect(int slot) const {
    const int w = SlotWidth();
    return {slot * w + 2, LineHeight() + 2, w - 4, kSwatchHeight};
}

QRect PaletteStrip::StpMarkRect(int slot) const {
    const QRect swatch = SwatchRect(slot);
    return {swatch.right() - kMarkSize + 1, swatch.top(), kMarkSize, kMarkSize};
}

QSize PaletteStrip::sizeHint() const {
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
}

}  // namespace common
