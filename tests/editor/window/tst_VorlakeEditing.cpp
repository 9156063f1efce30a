// Editing in place through the windows: strokes and fills in the zoom window, the palette
// dialog, copy and paste, and files dropped onto the main window. Each is one undo step and
// changes no byte outside the entry's rectangle and the palette an import writes to.

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>
#include <QtTest>
#include <functional>
#include <memory>

#include "common/BmpFile.h"
#include "common/GameBmp.h"
#include "common/MyIOBmp.h"
#include "common/PaletteWord.h"
#include "common/qt/ClipboardPicture.h"
#include "common/qt/PaletteSlotDialog.h"
#include "common/qt/PaletteStrip.h"
#include "common/qt/ZoomView.h"
#include "editor/core/EntryImage.h"
#include "editor/window/EditorZoomWindow.h"
#include "tests/editor/core/BufferChecks.h"
#include "tests/editor/core/SyntheticFiles.h"
#include "tests/editor/window/VorlakeSession.h"

using editor_window_test::Opaque;
using editor_window_test::VorlakeSession;
using testing_support::WriteBytes;

namespace {

// UNIT entry 70 ("46") and 71 ("47"), both 48 x 48.
constexpr int kEntry = 70;
// The paste target in copyThenPasteIntoAnotherEntry; it has the same 48 x 48 size as kEntry, so
// the paste fits.
constexpr int kOtherEntry = 71;

// The bytes an edit of the entry may change: its rows and the palette an import writes to.
bool InsideEntry(const editor::Page& page, int entry, std::size_t offset) {
    // The rows are Runs of width / 2 bytes each, two 4-bit pixels per byte, repeated height times,
    // stride bytes apart, starting at imageOffset. For a 48 x 48 entry that is 48 runs of 24
    // bytes. The palette is the 32 bytes, sixteen two-byte words, at paletteFileOffset.
    const editor::EntryGeometry geometry = page.Description().entryGeometry(entry, 0);
    const std::int64_t palette = page.Description().paletteFileOffset(entry, 0);
    const editor_test::Runs rows{std::size_t(geometry.imageOffset), std::size_t(geometry.width / 2),
                                 std::size_t(geometry.height), std::size_t(geometry.stride)};
    return rows.Contains(offset) ||
           (offset >= std::size_t(palette) && offset < std::size_t(palette) + 32);
}

}  // namespace

class VorlakeEditing : public QObject {
    Q_OBJECT

private:
    // Created in init and destroyed in cleanup, so every test gets its own temporary folder,
    // window and scripted answers.
    std::unique_ptr<VorlakeSession> s_;
    // The bytes OpenEntryInZoom writes to UNIT.BIN, and the baseline every changed-offset check
    // compares the buffer against.
    std::vector<std::uint8_t> opened_;

    editor::Page& Unit() { return s_->window->Core().GetPage(editor::kUnitPage); }
    editor::EditorZoomWindow* Zoom() { return s_->window->ZoomWindow(); }
    common::ZoomView* View() { return Zoom()->View(0); }
    std::string LastStep() { return std::string(Unit().History().UndoName()); }

    // UNIT.BIN open on entry 46 in the zoom window at 4x.
    void OpenEntryInZoom() {
        const std::string unit = s_->dir.File("UNIT.BIN");
        opened_ = editor_test::SyntheticUnitBin();
        WriteBytes(unit, opened_);
        s_->Start();
        s_->Open(editor::kUnitPage, unit);
        // The entry is chosen through the combo box, as a user would; the next line checks that
        // the page followed.
        s_->Child<QComboBox>("cboUNIT_Num")->setCurrentIndex(kEntry);
        QCOMPARE(Unit().SelectedEntry(), kEntry);
        s_->Trigger("actShowZoom");
        // The zoom window must be on screen before its view is zoomed and clicked on.
        QVERIFY(QTest::qWaitForWindowExposed(Zoom()));
        // At 4x each entry pixel covers a 4 x 4 square, so the centres At() returns fall inside a
        // single pixel.
        View()->SetZoom(4);
        QVERIFY(Zoom()->Editable());
    }

    // Every changed byte belongs to the entry; at least one changed.
    void CheckOnlyEntryChanged(int entry) {
        // Offsets are measured against the bytes as opened, so after an undo back to them the list
        // is empty and the check fails. Call it only while an edit stands.
        const auto changed = editor_test::ChangedOffsets(opened_, Unit().Buffer());
        QVERIFY(!changed.empty());
        for (const std::size_t offset : changed) {
            QVERIFY2(InsideEntry(Unit(), entry, offset), qPrintable(QString::number(offset)));
        }
    }

    // The zoom window's picture is the page's entry as it now is.
    void CheckZoomShowsEntry() {
        // Opaque on both sides ignores alpha. The loop covers the page's shown bitmap size, not
        // the size of the view's picture.
        const QImage picture = View()->Picture();
        const common::Bitmap& shown = Unit().Shown();
        for (int y = 0; y < shown.Height(); ++y) {
            for (int x = 0; x < shown.Width(); ++x) {
                QCOMPARE(Opaque(picture.pixel(x, y)), Opaque(shown.PixelColor(x, y)));
            }
        }
    }

    QImage TabImage() {
        return s_->window->PageControl()->tabIcon(editor::kUnitPage).pixmap(16, 16).toImage();
    }

    QPoint At(QPoint pixel) { return View()->PixelRect(pixel).center(); }

    // Reads the entry's indices from the buffer through the edit layout with a fixed row width of
    // 48, so it suits only 48-pixel-wide entries. For example, pixel (20, 2) is index 2 * 48 + 20
    // = 116.
    int IndexAt(QPoint pixel) {
        return common::ReadPixelIndices(
            Unit().Buffer(), *Unit().EditLayout())[std::size_t(pixel.y() * 48 + pixel.x())];
    }

    // Runs `answer` on the palette dialog once it is shown.
    void WhenDialogShows(std::function<void(common::PaletteSlotDialog&)> answer) {
        QTimer::singleShot(0, this, [answer] {
            auto* dialog =
                qobject_cast<common::PaletteSlotDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            answer(*dialog);
        });
    }

    // The drag-enter is sent and checked first, as in a real drag. The same mime data, owned here,
    // is given to both events.
    void SendDrop(const QString& path) {
        auto data = std::make_unique<QMimeData>();
        data->setUrls({QUrl::fromLocalFile(path)});
        const QPoint centre = s_->window->rect().center();
        QDragEnterEvent enter(centre, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(s_->window.get(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(centre, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(s_->window.get(), &drop);
        QVERIFY(drop.isAccepted());
    }

private slots:
    void init() { s_ = std::make_unique<VorlakeSession>(); }
    void cleanup() { s_.reset(); }

    void aStrokeIsOneStepAndShowsAtOnce() {
        OpenEntryInZoom();
        Zoom()->SetForeground(9);
        QWidget* viewport = View()->viewport();
        // The press at (2, 2) and the moves to (20, 2) and (20, 30) make an L-shaped stroke of two
        // segments.
        QTest::mousePress(viewport, Qt::LeftButton, {}, At({2, 2}));
        QTest::mouseMove(viewport, At({20, 2}));
        QTest::mouseMove(viewport, At({20, 30}));
        // While the button is held the stroke shows, and the file is not yet written.
        QCOMPARE(View()->Picture().pixelIndex(20, 2), 9);
        QCOMPARE(Unit().Buffer(), opened_);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, At({20, 30}));

        // (11, 2) lies between the press and the first move, so the line between mouse positions
        // is drawn, not just the positions themselves. (20, 16) checks the same for the second
        // segment.
        for (const QPoint pixel : {QPoint(2, 2), QPoint(11, 2), QPoint(20, 2), QPoint(20, 16)}) {
            QCOMPARE(IndexAt(pixel), 9);
        }
        CheckOnlyEntryChanged(kEntry);
        // The press, both moves and the release make one history step, named for the tool and the
        // entry's label.
        QCOMPARE(Unit().History().StepCount(), std::size_t{1});
        QCOMPARE(LastStep(), std::string("鉛筆 46"));
        CheckZoomShowsEntry();
        QCOMPARE(s_->Child<QAction>("actUndo")->text(), QStringLiteral("元に戻す: 鉛筆 46"));
        // The page is changed, as its history says, and its tab shows it.
        QCOMPARE(Unit().State(), editor::PageState::kChanged);
        // Kept so the test can show that the undo changes the tab icon back.
        const QImage changedTab = TabImage();

        // Ctrl+Z in the zoom window takes the whole stroke back.
        s_->Child<QAction>("actUndo")->trigger();
        QCOMPARE(Unit().Buffer(), opened_);
        CheckZoomShowsEntry();
        QCOMPARE(Unit().State(), editor::PageState::kUnchanged);
        QVERIFY(TabImage() != changedTab);
    }

    void theFillKeyAndTheEyedropper() {
        OpenEntryInZoom();
        QWidget* viewport = View()->viewport();
        // Alt + click picks the foreground from the pixel.
        const int picked = IndexAt({7, 7});
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::AltModifier, At({7, 7}));
        QCOMPARE(Zoom()->Indices().foreground, picked);
        QCOMPARE(Zoom()->Strip()->ForegroundSlot(), picked);
        // Picking a colour writes no bytes and adds no step.
        QVERIFY(!Unit().CanUndo());

        // G, then a right click fills with the background.
        Zoom()->activateWindow();
        QTest::keyClick(Zoom(), Qt::Key_G);
        QCOMPARE(Zoom()->ToolBar()->Tool(), common::PixelTool::kFill);
        // Adding one modulo 16 gives a slot different from the pixel's own, e.g. 15 becomes 0, so
        // the fill must change bytes.
        const int background = (IndexAt({0, 0}) + 1) % 16;
        Zoom()->SetBackground(background);
        // The right button fills with the background slot, not the foreground.
        QTest::mouseClick(viewport, Qt::RightButton, {}, At({0, 0}));
        QCOMPARE(IndexAt({0, 0}), background);
        CheckOnlyEntryChanged(kEntry);
        QCOMPARE(Unit().History().StepCount(), std::size_t{1});
        QCOMPARE(LastStep(), std::string("塗りつぶし 46"));
        CheckZoomShowsEntry();
    }

    void thePaletteDialogPreviewsAndWritesOneWord() {
        OpenEntryInZoom();
        const int slot = IndexAt({0, 0});
        const std::size_t palette = std::size_t(Unit().Description().paletteFileOffset(kEntry, 0));
        // The slot's current word, two bytes per slot from the palette's offset.
        const std::uint16_t old = editor_test::WordAt(opened_, palette + 2 * std::size_t(slot));
        const auto dialogRed = [](common::PaletteSlotDialog& dialog) {
            return dialog.findChild<QSpinBox*>("redSpin");
        };
        // The red field holds 0 to 31, and adding 16 modulo 32 always gives a different value,
        // e.g. 20 becomes 4 and 4 becomes 20. Only the field's top bit flips.
        const int red = (common::SplitConsoleWord(old).red + 16) % 32;
        const QPoint slotAt = Zoom()->Strip()->SwatchRect(slot).center();

        // Cancel: the preview showed the new colour, then everything is as it was.
        QRgb previewed = 0;
        WhenDialogShows([&](common::PaletteSlotDialog& dialog) {
            dialogRed(dialog)->setValue(red);
            previewed = Opaque(View()->Picture().pixel(0, 0));
            dialog.reject();
        });
        QTest::mouseDClick(Zoom()->Strip(), Qt::LeftButton, {}, slotAt);
        // Only the preview's red channel is compared, against the red of a word holding just the
        // new red value.
        ConsoleRgbCheck(previewed, red);
        // After Cancel the buffer is as opened and no step was added.
        QCOMPARE(Unit().Buffer(), opened_);
        QVERIFY(!Unit().CanUndo());
        CheckZoomShowsEntry();

        // OK: the word is written at the import's palette as one step.
        std::uint16_t chosen = 0;
        WhenDialogShows([&](common::PaletteSlotDialog& dialog) {
            dialogRed(dialog)->setValue(red);
            chosen = dialog.Edit().Word();
            dialog.accept();
        });
        QTest::mouseDClick(Zoom()->Strip(), Qt::LeftButton, {}, slotAt);
        QCOMPARE(editor_test::WordAt(Unit().Buffer(), palette + 2 * std::size_t(slot)), chosen);
        // Exactly one byte differs, which fits a change of a single bit in one word.
        QCOMPARE(editor_test::ChangedOffsets(opened_, Unit().Buffer()).size(), std::size_t{1});
        QCOMPARE(LastStep(), std::string("パレットの色 46"));
        // The zoom window's strip shows the new word too.
        QCOMPARE(Zoom()->Strip()->Palette()[std::size_t(slot)], chosen);
        CheckZoomShowsEntry();
    }

    void copyThenPasteIntoAnotherEntry() {
        OpenEntryInZoom();
        // Entry 70's indices, read before the copy, are what entry 71 must hold after the paste.
        const std::vector<std::uint8_t> copied =
            common::ReadPixelIndices(Unit().Buffer(), *Unit().EditLayout());
        s_->Trigger("actCopyEntry");
        s_->Child<QComboBox>("cboUNIT_Num")->setCurrentIndex(kOtherEntry);
        s_->Trigger("actPasteEntry");
        QCOMPARE(common::ReadPixelIndices(Unit().Buffer(), *Unit().EditLayout()), copied);
        CheckOnlyEntryChanged(kOtherEntry);
        QCOMPARE(Unit().History().StepCount(), std::size_t{1});
        QCOMPARE(LastStep(), std::string("貼り付け 47"));
        QVERIFY(s_->ui.Messages().empty());

        // A picture smaller than the entry is refused with the paste's message.
        QApplication::clipboard()->setMimeData(
            common::PictureMimeData(editor_test::TestPicture(8, 8)).release());
        s_->Trigger("actPasteEntry");
        QCOMPARE(s_->ui.Messages().size(), std::size_t{1});
        // The refusal names the required 48x48 size, and the step count stays at one.
        QVERIFY(QString::fromStdString(s_->ui.Messages()[0].text).contains("48x48"));
        QCOMPARE(Unit().History().StepCount(), std::size_t{1});
    }

    void droppedFilesGoToTheActivePage() {
        OpenEntryInZoom();
        // A picture: imported into the selected entry.
        const std::string picture = s_->dir.File("face.bmp");
        editor_test::WriteTestBmp(picture, 48, 48);
        SendDrop(QString::fromStdString(picture));
        CheckOnlyEntryChanged(kEntry);
        QCOMPARE(LastStep(), std::string("画像の読み込み 46"));
        CheckZoomShowsEntry();

        // A palette file: loaded into the selected palette.
        const std::string pal = s_->dir.File("colours.pal");
        std::uint16_t words[16];
        for (int i = 0; i < 16; ++i) {
            words[i] = editor_test::TestColor(15 - i);
        }
        QVERIFY(common::SavePaletteFile(s_->ui, pal, 1, 16, words) >= 0);
        SendDrop(QString::fromStdString(pal));
        QCOMPARE(LastStep(), std::string("パレットの読み込み 46"));
        // The palette load is a second step after the picture import, and both change only the
        // entry's rows and the palette it writes to.
        QCOMPARE(Unit().History().StepCount(), std::size_t{2});
        CheckOnlyEntryChanged(kEntry);

        // A game file of the page's size: the save question first; No opens it unsaved.
        const std::string other = s_->dir.File("OTHER.BIN");
        // The file has the same size as the open one, so the drop is taken as a file for this
        // page, and its patterned bytes replace the whole buffer.
        const auto otherBytes = editor_test::PatternedBytes(opened_.size(), 5);
        WriteBytes(other, otherBytes);
        // No answers the question about saving the two changes first, so they are dropped and the
        // new file opens with an empty history.
        s_->ui.QueueAnswer(common::kIdNo);
        SendDrop(QString::fromStdString(other));
        QCOMPARE(Unit().Buffer(), otherBytes);
        QVERIFY(!Unit().CanUndo());
        QVERIFY(s_->ui.AllAnswersUsed());

        // Anything else is not taken.
        const std::string text = s_->dir.File("notes.txt");
        WriteBytes(text, {'a'});
        auto data = std::make_unique<QMimeData>();
        data->setUrls({QUrl::fromLocalFile(QString::fromStdString(text))});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, data.get(), Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(s_->window.get(), &enter);
        QVERIFY(!enter.isAccepted());
    }

    void glyphsTakeFourValuesAndKeepTheirColours() {
        const std::string font = s_->dir.File("FONT.BIN");
        // Glyphs are 35 bytes each, 10 x 14 pixels at 2 bits per pixel, so glyph 5 spans bytes 175
        // to 209 of this 77000-byte file.
        const auto fontBytes = editor_test::PatternedBytes(77000, 7);
        WriteBytes(font, fontBytes);
        s_->Start();
        s_->Open(editor::kFontPage, font);
        editor::Page& glyphs = s_->window->Core().GetPage(editor::kFontPage);
        glyphs.ChooseEntry(5);
        s_->Trigger("actShowZoom");
        QVERIFY(QTest::qWaitForWindowExposed(Zoom()));
        // At 8x each glyph pixel is an 8 x 8 square.
        View()->SetZoom(8);

        // Slots past the four values cannot be chosen.
        Zoom()->SetForeground(3);
        QTest::mouseClick(Zoom()->Strip(), Qt::LeftButton, {},
                          Zoom()->Strip()->SwatchRect(9).center());
        QCOMPARE(Zoom()->Indices().foreground, 3);
        // The drag from (0, 0) to (9, 13) runs between opposite corners of the 10 x 14 glyph, so
        // every pixel it marks is inside glyph 5.
        QTest::mousePress(View()->viewport(), Qt::LeftButton, {}, At({0, 0}));
        QTest::mouseMove(View()->viewport(), At({9, 13}));
        QTest::mouseRelease(View()->viewport(), Qt::LeftButton, {}, At({9, 13}));
        const auto changed = editor_test::ChangedOffsets(fontBytes, glyphs.Buffer());
        QVERIFY(!changed.empty());
        for (const std::size_t offset : changed) {
            QVERIFY(offset >= 5 * 35 && offset < 6 * 35);
        }
        QCOMPARE(glyphs.History().StepCount(), std::size_t{1});

        // The fixed colours offer no dialog.
        bool dialogShown = false;
        // Any modal widget that appears is closed, so the test cannot hang on a dialog that should
        // not show.
        QTimer::singleShot(0, this, [&dialogShown] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                dialogShown = true;
                modal->close();
            }
        });
        QTest::mouseDClick(Zoom()->Strip(), Qt::LeftButton, {},
                           Zoom()->Strip()->SwatchRect(1).center());
        // Lets the zero-delay timer run before the flag is read.
        QTest::qWait(0);
        QVERIFY(!dialogShown);
    }

private:
    // Checks only red, the channel the palette test changes; green and blue are zero in the word
    // converted here.
    static void ConsoleRgbCheck(QRgb previewed, int red) {
        std::uint8_t r = 0, g = 0, b = 0;
        common::ConsoleColorToRgb(common::JoinConsoleWord({red, 0, 0, false}), r, g, b);
        QCOMPARE(qRed(previewed), int(r));
    }
};

QTEST_MAIN(VorlakeEditing)
#include "tst_VorlakeEditing.moc"
