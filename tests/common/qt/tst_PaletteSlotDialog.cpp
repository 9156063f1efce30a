/*
 * Exercises PaletteSlotDialog on a console palette. The sliders, spin boxes, STP box and
 * hexadecimal word field stay in step, and each change emits wordPreviewed. A warning names
 * another slot that has the same colour without disabling OK, and Cancel previews the first word
 * again. The expected words keep red in bits 0 to 4, green in bits 5 to 9, blue in bits 10 to 14
 * and STP in bit 15.
 */
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QtTest>

#include "common/qt/PaletteSlotDialog.h"

namespace {

// Slot 0 transparent, slot 9 red, slot 4 red with STP; the others distinct.
common::ConsolePalette Palette() {
    common::ConsolePalette palette{};
    for (std::size_t i = 0; i < palette.size(); ++i) {
        // 0x0021 puts 1 in red and in green, and 0x0400 * i adds only to bits 10 and up. So every
        // other slot has green 1 and cannot match the green 0 of slot 4.
        palette[i] = static_cast<std::uint16_t>(0x0400 * i + 0x0021);
    }
    palette[0] = 0x0000;
    palette[4] = 0x801F;
    palette[9] = 0x001F;
    return palette;
}

template <typename T>
T* Child(QWidget& dialog, const char* name) {
    T* child = dialog.findChild<T*>(QString::fromLatin1(name));
    if (!child) {
        // qFatal ends the run at once and names the missing child, instead of a null dereference
        // later.
        qFatal("no child %s", name);
    }
    return child;
}

std::uint16_t LastPreview(const QSignalSpy& spy) {
    return spy.last().at(0).value<std::uint16_t>();
}

}  // namespace

class tst_PaletteSlotDialog : public QObject {
    Q_OBJECT
private slots:
    void slidersSpinBoxesStpAndWordAgree() {
        common::PaletteSlotDialog dialog(Palette(), 4);
        QSignalSpy previews(&dialog, &common::PaletteSlotDialog::wordPreviewed);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(Child<QLineEdit>(dialog, "wordEdit")->text(), QString("801F"));
        QCOMPARE(Child<QSpinBox>(dialog, "redSpin")->value(), 31);
        QVERIFY(Child<QCheckBox>(dialog, "stpCheck")->isChecked());

        // Green 2 adds 2 << 5 = 0x40 to 0x801F, which gives 0x805F.
        Child<QSlider>(dialog, "greenSlider")->setValue(2);
        QCOMPARE(Child<QSpinBox>(dialog, "greenSpin")->value(), 2);
        QCOMPARE(Child<QLineEdit>(dialog, "wordEdit")->text(), QString("805F"));
        QCOMPARE(LastPreview(previews), std::uint16_t{0x805F});

        Child<QCheckBox>(dialog, "stpCheck")->click();
        QCOMPARE(Child<QLineEdit>(dialog, "wordEdit")->text(), QString("005F"));

        auto* word = Child<QLineEdit>(dialog, "wordEdit");
        word->setFocus();
        word->selectAll();
        // Replaces the selected text. 0x7C0A splits into red 10 and blue 31 with STP clear, and
        // lower-case digits are accepted.
        QTest::keyClicks(word, "7c0a");
        QCOMPARE(Child<QSlider>(dialog, "redSlider")->value(), 10);
        QCOMPARE(Child<QSpinBox>(dialog, "blueSpin")->value(), 31);
        QVERIFY(!Child<QCheckBox>(dialog, "stpCheck")->isChecked());
        QCOMPARE(LastPreview(previews), std::uint16_t{0x7C0A});
        // The validator keeps what cannot be a word out of the field.
        QTest::keyClicks(word, "zz1");
        QCOMPARE(dialog.Edit().Word(), std::uint16_t{0x7C0A});
        // Leaving the field writes the word as the strip does.
        QTest::keyClick(word, Qt::Key_Tab);
        QCOMPARE(word->text(), QString("7C0A"));
    }

    void warnsOfAnotherSlotsColourWithoutBlocking() {
        common::PaletteSlotDialog dialog(Palette(), 4);
        dialog.show();
        auto* warning = Child<QLabel>(dialog, "duplicateLabel");
        // Slot 4 is 0x801F and slot 9 is 0x001F. The warning treats them as the same although
        // their STP bits differ, and later 8000 matches slot 0 in the same way.
        QVERIFY(warning->isVisible());
        QVERIFY(warning->text().contains(QStringLiteral("スロット 9 と同じ")));
        // Blue 3 gives 0x8C1F. Only slot 9 also has red 31, and its blue is 0, so the warning goes
        // away.
        Child<QSpinBox>(dialog, "blueSpin")->setValue(3);
        QVERIFY(!warning->isVisible());
        auto* word = Child<QLineEdit>(dialog, "wordEdit");
        word->selectAll();
        QTest::keyClicks(word, "8000");
        QVERIFY(warning->isVisible());
        QVERIFY(warning->text().contains(QStringLiteral("スロット 0 と同じ")));
        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        QVERIFY(buttons->button(QDialogButtonBox::Ok)->isEnabled());
    }

    void okKeepsTheNewWordAndCancelPreviewsTheOldOneAgain() {
        common::PaletteSlotDialog accepted(Palette(), 2);
        accepted.show();
        // Slot 2 starts at 0x0821, with red 1. Red 20 gives 0x0834.
        Child<QSlider>(accepted, "redSlider")->setValue(20);
        accepted.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(accepted.result(), int(QDialog::Accepted));
        QCOMPARE(accepted.Edit().Word(), std::uint16_t{0x0834});

        common::PaletteSlotDialog cancelled(Palette(), 2);
        QSignalSpy previews(&cancelled, &common::PaletteSlotDialog::wordPreviewed);
        cancelled.show();
        Child<QSlider>(cancelled, "redSlider")->setValue(20);
        QCOMPARE(LastPreview(previews), std::uint16_t{0x0834});
        QTest::keyClick(&cancelled, Qt::Key_Escape);
        QCOMPARE(cancelled.result(), int(QDialog::Rejected));
        // Rejecting emits the starting word once more, so a listener that followed the previews
        // can restore it.
        QCOMPARE(LastPreview(previews), std::uint16_t{0x0821});
    }
};

QTEST_MAIN(tst_PaletteSlotDialog)
#include "tst_PaletteSlotDialog.moc"
