#pragma once

#include <QDialog>
#include <array>
#include <cstdint>

#include "common/PaletteSlotEdit.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QSlider;
class QSpinBox;

namespace common {

// The small dialog a double-click on a palette slot opens: red, green and blue from 0 to 31 as
// sliders with spin boxes, the STP bit, the console word in hex, and the old and new colour side
// by side. Every change is announced at once for the live preview; Cancel announces the old word
// again, so whatever previewed it shows the slot as it was. A colour another slot already shows
// is said below, without blocking.
class PaletteSlotDialog : public QDialog {
    Q_OBJECT
public:
    PaletteSlotDialog(const ConsolePalette& palette, int slot, QWidget* parent = nullptr);

    const PaletteSlotEdit& Edit() const { return edit_; }

    void reject() override;

signals:
    void wordPreviewed(std::uint16_t word);

private:
    enum Channel { kRed, kGreen, kBlue, kChannels };

    void OnChannelChanged(int channel, int value);
    void OnStpToggled(bool stp);
    void OnWordEdited(const QString& text);
    // Shows the edit's word in every control (the hex field not while the user types in it) and
    // announces it.
    void Show(bool typingWord);

    PaletteSlotEdit edit_;
    std::array<QSlider*, kChannels> sliders_{};
    std::array<QSpinBox*, kChannels> spins_{};
    QCheckBox* stp_ = nullptr;
    QLineEdit* word_ = nullptr;
    QLabel* oldSwatch_ = nullptr;
    QLabel* newSwatch_ = nullptr;
    QLabel* duplicate_ = nullptr;
};

}  // namespace common
