/*
 * Edits one palette slot's 16-bit colour word through three channel slider-and-spin pairs, an STP
 * check box and a hex field. Every control writes into edit_, which holds the old word and the new
 * one, and then calls Show. Show sets every control from edit_ with its signals blocked, repaints
 * the new swatch, shows any duplicate warning and emits wordPreviewed. Cancel previews the old
 * word again before the dialog closes.
 */
#include "common/qt/PaletteSlotDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include "common/GameBmp.h"

namespace common {

namespace {

constexpr int kSwatchSize = 48;

// The swatch colour is the word converted by ConsoleColorToRgb, drawn as a label background with a
// grey border.
QString SwatchStyle(std::uint16_t word) {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    ConsoleColorToRgb(word, red, green, blue);
    return QStringLiteral("background-color: rgb(%1, %2, %3); border: 1px solid gray;")
        .arg(red)
        .arg(green)
        .arg(blue);
}

QLabel* NewSwatch(const char* name, QWidget* parent) {
    auto* swatch = new QLabel(parent);
    swatch->setObjectName(QString::fromLatin1(name));
    swatch->setFixedSize(kSwatchSize, kSwatchSize);
    return swatch;
}

}  // namespace

PaletteSlotDialog::PaletteSlotDialog(const ConsolePalette& palette, int slot, QWidget* parent)
    : QDialog(parent), edit_(palette, slot) {
    setWindowTitle(QStringLiteral("パレットの色 %1").arg(edit_.Slot()));
    auto* channels = new QGridLayout;
    // These give each widget an object name, such as "redSlider" and "redSpin", by which it can be
    // found.
    const char* const names[kChannels] = {"red", "green", "blue"};
    const QString captions[kChannels] = {QStringLiteral("赤"), QStringLiteral("緑"),
                                         QStringLiteral("青")};
    for (int channel = 0; channel < kChannels; ++channel) {
        auto* slider = new QSlider(Qt::Horizontal, this);
        auto* spin = new QSpinBox(this);
        slider->setObjectName(QString::fromLatin1(names[channel]) + "Slider");
        spin->setObjectName(QString::fromLatin1(names[channel]) + "Spin");
        // Slider and spin share the range 0 to kMaxComponent, so either one can show any value the
        // other sets.
        slider->setRange(0, kMaxComponent);
        spin->setRange(0, kMaxComponent);
        channels->addWidget(new QLabel(captions[channel], this), channel, 0);
        channels->addWidget(slider, channel, 1);
        channels->addWidget(spin, channel, 2);
        // Both widgets of a channel report to OnChannelChanged, and Show then sets the other one
        // while its signals are blocked.
        connect(slider, &QSlider::valueChanged, this,
                [this, channel](int value) { OnChannelChanged(channel, value); });
        connect(spin, &QSpinBox::valueChanged, this,
                [this, channel](int value) { OnChannelChanged(channel, value); });
        sliders_[static_cast<std::size_t>(channel)] = slider;
        spins_[static_cast<std::size_t>(channel)] = spin;
    }

    stp_ = new QCheckBox(QStringLiteral("STPビット"), this);
    stp_->setObjectName("stpCheck");
    connect(stp_, &QCheckBox::toggled, this, &PaletteSlotDialog::OnStpToggled);
    word_ = new QLineEdit(this);
    word_->setObjectName("wordEdit");
    // Accepts zero to four hexadecimal digits, so partial input is allowed while typing; SetHex
    // decides whether the text forms a word.
    word_->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9A-Fa-f]{0,4}")), word_));
    // textEdited fires only for the user's typing and not for Show's setText, so writing the field
    // back never re-enters OnWordEdited.
    connect(word_, &QLineEdit::textEdited, this, &PaletteSlotDialog::OnWordEdited);
    // When typing ends, the field is rewritten from the word in ConsoleWordHex's form.
    connect(word_, &QLineEdit::editingFinished, this, [this] { Show(false); });
    auto* wordRow = new QHBoxLayout;
    wordRow->addWidget(stp_);
    wordRow->addStretch();
    wordRow->addWidget(new QLabel(QStringLiteral("16ビット値"), this));
    wordRow->addWidget(word_);

    oldSwatch_ = NewSwatch("oldSwatch", this);
    newSwatch_ = NewSwatch("newSwatch", this);
    // The old swatch is set once; only the new swatch follows edits.
    oldSwatch_->setStyleSheet(SwatchStyle(edit_.OldWord()));
    auto* swatches = new QHBoxLayout;
    swatches->addWidget(new QLabel(QStringLiteral("元の色"), this));
    swatches->addWidget(oldSwatch_);
    swatches->addWidget(new QLabel(QStringLiteral("新しい色"), this));
    swatches->addWidget(newSwatch_);
    swatches->addStretch();

    duplicate_ = new QLabel(this);
    duplicate_->setObjectName("duplicateLabel");
    duplicate_->setWordWrap(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    // Cancel goes through this class's reject so that the preview returns to the old word.
    connect(buttons, &QDialogButtonBox::rejected, this, &PaletteSlotDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(channels);
    layout->addLayout(wordRow);
    layout->addLayout(swatches);
    layout->addWidget(duplicate_);
    layout->addWidget(buttons);
    // Fills every widget from the slot's current word before the dialog is shown.
    Show(false);
}

void PaletteSlotDialog::reject() {
    // The old word is previewed again so that whoever shows the preview undoes it. OK emits
    // nothing more, which leaves the last previewed word.
    emit wordPreviewed(edit_.OldWord());
    QDialog::reject();
}

void PaletteSlotDialog::OnChannelChanged(int channel, int value) {
    ConsoleRgb rgb = edit_.Rgb();
    // Points at the changed channel within a copy of the current colour, so the other two channels
    // keep their values.
    int* const components[kChannels] = {&rgb.red, &rgb.green, &rgb.blue};
    *components[channel] = value;
    edit_.SetRgb(rgb.red, rgb.green, rgb.blue);
    Show(false);
}

void PaletteSlotDialog::OnStpToggled(bool stp) {
    edit_.SetStp(stp);
    Show(false);
}

void PaletteSlotDialog::OnWordEdited(const QString& text) {
    // A text that SetHex refuses leaves the dialog as it was. An accepted one refreshes everything
    // except the field being typed in.
    if (edit_.SetHex(text.toStdString())) {
        Show(true);
    }
}

void PaletteSlotDialog::Show(bool typingWord) {
    const ConsoleRgb rgb = edit_.Rgb();
    const int components[kChannels] = {rgb.red, rgb.green, rgb.blue};
    for (std::size_t channel = 0; channel < kChannels; ++channel) {
        // QSignalBlocker holds each widget's signals for this scope, so the setValue calls here do
        // not call OnChannelChanged and loop back.
        const QSignalBlocker sliderBlocker(sliders_[channel]);
        const QSignalBlocker spinBlocker(spins_[channel]);
        sliders_[channel]->setValue(components[channel]);
        spins_[channel]->setValue(components[channel]);
    }
    {
        const QSignalBlocker blocker(stp_);
        stp_->setChecked(rgb.stp);
    }
    // While the user types, the field keeps their text, so a partial entry is not replaced under
    // the cursor.
    if (!typingWord) {
        word_->setText(QString::fromStdString(ConsoleWordHex(edit_.Word())));
    }
    newSwatch_->setStyleSheet(SwatchStyle(edit_.Word()));
    const std::string warning = edit_.DuplicateWarning();
    duplicate_->setText(QString::fromStdString(warning));
    // The label takes space only when there is a warning.
    duplicate_->setVisible(!warning.empty());
    // Emitted on every refresh, including the first one from the constructor.
    emit wordPreviewed(edit_.Word());
}

}  // namespace common
