// The viewer's editing in the zoom window: a stroke on the sheet and the palette dialog, each
// one undo step that changes only the sheet and its shown palette.

#include <QApplication>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "common/PaletteWord.h"
#include "common/qt/PaletteSlotDialog.h"
#include "common/qt/ZoomWindow.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/TempDir.h"
#include "tests/viewer/QuindleTestData.h"
#include "viewer/core/SheetLayout.h"
#include "viewer/window/MainWindow.h"

using namespace viewer_testing;

// Drives the main window and its zoom window with real mouse and key events. Each slot checks that
// one edit becomes one undo step touching only the sheet's or the palette's bytes.
class QuindleEditing : public QObject {
    Q_OBJECT

private:
    // Held by pointer so init and cleanup can build and tear down a fresh set for each test.
    std::unique_ptr<testing_support::TempDir> dir_;
    std::unique_ptr<testing_support::ScriptedInteraction> ui_;
    std::unique_ptr<viewer::TfrmMain> window_;
    std::vector<std::uint8_t> opened_;

    common::ZoomWindow* Zoom() { return window_->ZoomWindow(); }
    // The centre of a sheet pixel's rectangle on screen at the view's current zoom, so mouse
    // events land on that pixel.
    QPoint At(QPoint pixel) { return Zoom()->View(0)->PixelRect(pixel).center(); }
    std::vector<std::uint8_t> Bytes() {
        return {window_->Core().Buffer().begin(), window_->Core().Buffer().end()};
    }
    // The offsets that differ from the file as opened.
    std::vector<std::int64_t> Changed() {
        const auto bytes = Bytes();
        std::vector<std::int64_t> changed;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] != opened_[i]) {
                changed.push_back(std::int64_t(i));
            }
        }
        return changed;
    }

private slots:
    // Unlike the core test, no block or palette is chosen, so edits go to block 0 under palette 0.
    // opened_ is taken before the zoom window opens, which must be editable for the strokes to
    // write.
    void init() {
        dir_ = std::make_unique<testing_support::TempDir>();
        ui_ = std::make_unique<testing_support::ScriptedInteraction>();
        window_ = std::make_unique<viewer::TfrmMain>(*ui_);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        const std::string battle = dir_->File("BATTLE.BIN");
        const std::string chr = dir_->File("EVTCHR.BIN");
        testing_support::WriteBytes(battle, MakeBattleBin());
        testing_support::WriteBytes(chr, MakeEvtChrBin(2));
        ui_->QueueOpenChoice(common::FileChoice{battle, 1});
        QTest::mouseClick(window_->findChild<QPushButton*>("Button1"), Qt::LeftButton);
        ui_->QueueOpenChoice(common::FileChoice{chr, 1});
        QTest::mouseClick(window_->findChild<QPushButton*>("Button2"), Qt::LeftButton);
        opened_ = Bytes();
        window_->actShowZoomExecute();
        QVERIFY(QTest::qWaitForWindowExposed(Zoom()));
        Zoom()->View(0)->SetZoom(2);
        QVERIFY(Zoom()->Editable());
    }
    // The window is reset first, since it was built on *ui_ and must not outlive it.
    void cleanup() {
        window_.reset();
        ui_.reset();
        dir_.reset();
    }

    void aStrokeOnTheSheetIsOneStep() {
        Zoom()->SetForeground(14);
        QWidget* viewport = Zoom()->View(0)->viewport();
        // During the drag the picture already shows index 14 while the buffer still matches the
        // file. The bytes are written only on release.
        QTest::mousePress(viewport, Qt::LeftButton, {}, At({10, 10}));
        QTest::mouseMove(viewport, At({40, 10}));
        QCOMPARE(Zoom()->View(0)->Picture().pixelIndex(40, 10), 14);
        QCOMPARE(Bytes(), opened_);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, At({40, 10}));

        const common::PixelLayout sheet = viewer::SheetPixelLayout(0);
        const auto changed = Changed();
        QVERIFY(!changed.empty());
        // A stroke along row 10 may change only bytes from offset + 10 * 128 up to offset + 11 *
        // 128.
        for (const std::int64_t offset : changed) {
            QVERIFY(offset >= sheet.offset + 10 * 128 && offset < sheet.offset + 11 * 128);
        }
        QCOMPARE(window_->Core().History().StepCount(), std::size_t{1});
        QCOMPARE(std::string(window_->Core().History().UndoName()), std::string("鉛筆 0"));
        QCOMPARE(Zoom()->View(0)->Picture().pixelIndex(25, 10), 14);
        QVERIFY(window_->isWindowModified());

        // Ctrl+Z in the zoom window takes the stroke back.
        QTest::keyClick(Zoom(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Bytes(), opened_);
    }

    void thePaletteDialogWritesTheShownPalette() {
        const int slot = 6;
        // The double click below opens the dialog modally. This zero-delay timer runs inside the
        // dialog's event loop, sets blue to 3 and accepts.
        QTimer::singleShot(0, this, [] {
            auto* dialog =
                qobject_cast<common::PaletteSlotDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->findChild<QSpinBox*>("blueSpin")->setValue(3);
            dialog->accept();
        });
        QTest::mouseDClick(Zoom()->Strip(), Qt::LeftButton, {},
                           Zoom()->Strip()->SwatchRect(slot).center());
        const std::int64_t palette = viewer::SheetPaletteOffset(0, 0);
        for (const std::int64_t offset : Changed()) {
            // Slot 6 is the word at palette + 12 and palette + 13.
            QVERIFY(offset == palette + 2 * slot || offset == palette + 2 * slot + 1);
        }
        QCOMPARE(window_->Core().History().StepCount(), std::size_t{1});
        QCOMPARE(common::SplitConsoleWord(window_->Core().EditPalette()[slot]).blue, 3);
        QCOMPARE(Zoom()->Strip()->Palette()[slot], window_->Core().EditPalette()[slot]);
    }
};

QTEST_MAIN(QuindleEditing)
#include "tst_QuindleEditing.moc"
