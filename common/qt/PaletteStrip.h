#pragma once

#include <QColor>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace common {

// The 16 slots of a console palette in a row: each with its index, its colour and its console
// word in hexadecimal ("7FFF"); slots whose bit 15 (STP) is set carry a mark in the corner of
// their colour. A click on a slot chooses it (left: the foreground, right: the background), a
// double-click asks to edit it; the chosen slots are framed.
class PaletteStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSlots = 16;
    static constexpr std::uint16_t kStpBit = 0x8000;
    static constexpr QRgb kStpMark = 0xFFFF00FF;

    explicit PaletteStrip(QWidget* parent = nullptr);

    // The first 16 words; fewer leave the other slots empty, none empties the strip.
    void SetPalette(std::span<const std::uint16_t> words);
    const std::vector<std::uint16_t>& Palette() const { return words_; }

    // Where slot N shows its colour, in the strip's coordinates.
    QRect SwatchRect(int slot) const;
    // The STP mark's square inside the swatch.
    QRect StpMarkRect(int slot) const;
    // The slot whose column holds the point; nothing past the slots shown.
    std::optional<int> SlotAt(QPoint point) const;

    // The slots framed as foreground and background; -1 frames none.
    void SetChosenSlots(int foreground, int background);
    int ForegroundSlot() const { return foreground_; }
    int BackgroundSlot() const { return background_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void slotClicked(int slot, Qt::MouseButton button);
    void slotDoubleClicked(int slot);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    int SlotWidth() const;
    int LineHeight() const;
    void PaintChoice(QPainter& painter, int slot, Qt::PenStyle style) const;

    std::vector<std::uint16_t> words_;
    int foreground_ = -1;
    int background_ = -1;
};

// "7FFF": a console word as the strip and the status lines write it.
QString ConsoleWordText(std::uint16_t word);
// The colour a console word shows.
QColor ConsoleWordColor(std::uint16_t word);

}  // namespace common
