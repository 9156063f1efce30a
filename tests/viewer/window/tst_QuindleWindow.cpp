/*
 * Tests the main viewer window through its named controls, with a scripted interaction standing in
 * for file dialogs and message boxes. The tests cover the fixed layout before any file is open,
 * opening BATTLE.BIN and EVTCHR.BIN, and drawing the view and the clip. They also cover following
 * block, palette and shape choices, export, undo and redo of a sheet import, the unsaved-changes
 * question on close, the zoom window, and refusals. Each slot builds its own window, interaction
 * and temporary folder. Each answer the window will ask for is queued before the click that asks
 * for it.
 */
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>
#include <algorithm>

#include "common/BmpFile.h"
#include "common/GameBmp.h"
#include "common/ImageFile.h"
#include "common/qt/ZoomWindow.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/TempDir.h"
#include "tests/viewer/QuindleTestData.h"
#include "viewer/window/MainWindow.h"

using testing_support::ScriptedInteraction;
using namespace viewer_testing;

namespace {

// The colour the window shows for a console colour word, as a QRgb to compare against pixels of
// the drawn images.
QRgb Shown(std::uint16_t consoleColor) {
    std::uint8_t r, g, b;
    common::ConsoleColorToRgb(consoleColor, r, g, b);
    return qRgb(r, g, b);
}

}  // namespace

class QuindleWindowTest : public QObject {
    Q_OBJECT

private:
    // Finds a control by its object name. A missing one stops the run with qFatal rather than
    // handing back a null pointer.
    template <typename T>
    T* Control(viewer::TfrmMain& window, const char* name) {
        auto* control = window.findChild<T*>(QString::fromLatin1(name));
        if (!control) {
            qFatal("no control %s", name);
        }
        return control;
    }

    static QStringList Items(QComboBox* combo) {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i) {
            items.append(combo->itemText(i));
        }
        return items;
    }

    // A label holding no pixmap gives a null image, which is how the empty view is checked.
    static QImage Picture(QLabel* label) { return label->pixmap().toImage(); }

    // The order matters: BATTLE.BIN is opened first, then EVTCHR.BIN. Each file choice is queued
    // just before its button is clicked, and the two-block EVTCHR.BIN gives block items "0" and
    // "1".
    void OpenBoth(viewer::TfrmMain& window, ScriptedInteraction& ui,
                  const testing_support::TempDir& dir) {
        const std::string battle = dir.File("BATTLE.BIN");
        const std::string chr = dir.File("EVTCHR.BIN");
        testing_support::WriteBytes(battle, MakeBattleBin());
        testing_support::WriteBytes(chr, MakeEvtChrBin(2));
        ui.QueueOpenChoice(common::FileChoice{battle, 1});
        QTest::mouseClick(Control<QPushButton>(window, "Button1"), Qt::LeftButton);
        ui.QueueOpenChoice(common::FileChoice{chr, 1});
        QTest::mouseClick(Control<QPushButton>(window, "Button2"), Qt::LeftButton);
    }

private slots:
    void windowAndControlsAtTheirPlaces() {
        ScriptedInteraction ui;
        viewer::TfrmMain window(ui);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // "[*]" is where the title shows the asterisk of unsaved changes.
        QCOMPARE(window.windowTitle(), QStringLiteral("Quindle[*]"));
        QVERIFY(!window.isWindowModified());
        // Equal minimum and maximum sizes and no maximize button keep the window at 624 x 304.
        QCOMPARE(window.size(), QSize(624, 304));
        QCOMPARE(window.minimumSize(), window.maximumSize());
        QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));

        struct Expected {
            const char* name;
            QRect place;
            QString text;
            bool enabled;
        };
        const Expected buttons[] = {
            {"Button1", {8, 8, 145, 25}, QStringLiteral("BATTLE.BIN 開く..."), true},
            {"Button2", {8, 40, 145, 25}, QStringLiteral("EVTCHR.BIN 開く..."), true},
            {"btnSaveAllBmp", {8, 232, 145, 25}, QStringLiteral("全シート 書き出し..."), false},
            {"btnSaveBin", {8, 264, 145, 25}, QStringLiteral("EVTCHR.BIN 上書き保存"), false},
            {"btnLoadBmp", {144, 224, 121, 25}, QStringLiteral("ビットマップ 開く..."), false},
            {"btnSaveBmp", {144, 256, 121, 25}, QStringLiteral("ビットマップ 保存..."), false},
        };
        for (const Expected& e : buttons) {
            auto* button = Control<QPushButton>(window, e.name);
            QCOMPARE(button->geometry(), e.place);
            QCOMPARE(button->text(), e.text);
            QCOMPARE(button->isEnabled(), e.enabled);
        }
        QCOMPARE(Control<QGroupBox>(window, "GroupBox1")->geometry(), QRect(160, 8, 273, 289));
        QCOMPARE(Control<QGroupBox>(window, "GroupBox1")->title(), QStringLiteral(" 画像 "));
        QCOMPARE(Control<QGroupBox>(window, "GroupBox2")->geometry(), QRect(440, 8, 177, 257));
        QCOMPARE(Control<QGroupBox>(window, "GroupBox2")->title(), QStringLiteral(" クリップ "));
        QCOMPARE(Control<QLabel>(window, "imgEVTCHR")->geometry(), QRect(8, 16, 256, 200));
        QCOMPARE(Control<QLabel>(window, "imgClip")->geometry(), QRect(8, 16, 160, 160));
        QCOMPARE(Control<QLabel>(window, "imgEVTCHR")->parentWidget()->objectName(),
                 QStringLiteral("GroupBox1"));
        QCOMPARE(Control<QLabel>(window, "imgClip")->parentWidget()->objectName(),
                 QStringLiteral("GroupBox2"));

        auto* blocks = Control<QComboBox>(window, "cboBlock_Num");
        auto* palettes = Control<QComboBox>(window, "cboPal_Num");
        auto* shapes = Control<QComboBox>(window, "cboShp_Num");
        QCOMPARE(blocks->geometry(), QRect(8, 72, 145, 20));
        QCOMPARE(palettes->geometry(), QRect(8, 224, 81, 20));
        QCOMPARE(shapes->geometry(), QRect(8, 224, 81, 20));
        // The block list stays empty and disabled until EVTCHR.BIN is open, while the palette list
        // holds its sixteen entries from the start.
        QVERIFY(!blocks->isEnabled());
        QCOMPARE(blocks->count(), 0);
        QVERIFY(palettes->isEnabled());
        QCOMPARE(palettes->count(), 16);
        QCOMPARE(palettes->currentText(), QStringLiteral("0"));
        QVERIFY(shapes->isEnabled());
        QCOMPARE(shapes->count(), 0);
        QVERIFY(Picture(Control<QLabel>(window, "imgEVTCHR")).isNull());
        QCOMPARE(window.font().pixelSize(), 12);
    }

    void opensBothFilesAndDrawsTheViewAndTheClip() {
        testing_support::TempDir dir;
        ScriptedInteraction ui;
        viewer::TfrmMain window(ui);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        OpenBoth(window, ui, dir);
        QVERIFY(ui.Messages().empty());
        // The filters given to the two open dialogs, one for each file.
        QCOMPARE(ui.OpenRequests().at(0).filter, std::string("BATTLE.BIN (*.bin)|*.bin"));
        QCOMPARE(ui.OpenRequests().at(1).filter, std::string("EVTCHR.BIN (*.bin)|*.bin"));

        auto* blocks = Control<QComboBox>(window, "cboBlock_Num");
        auto* shapes = Control<QComboBox>(window, "cboShp_Num");
        QVERIFY(blocks->isEnabled());
        QCOMPARE(Items(blocks), (QStringList{"0", "1"}));
        QCOMPARE(blocks->currentIndex(), 0);
        QCOMPARE(Items(shapes), (QStringList{"D2", "D3", "D4"}));
        QCOMPARE(shapes->currentIndex(), 0);
        QVERIFY(Control<QPushButton>(window, "btnSaveBin")->isEnabled());
        QVERIFY(Control<QPushButton>(window, "btnLoadBmp")->isEnabled());
        QVERIFY(Control<QPushButton>(window, "btnSaveBmp")->isEnabled());

        // The view at its own size: the sheet under palette 0 with D2's frames.
        const QImage view = Picture(Control<QLabel>(window, "imgEVTCHR"));
        QCOMPARE(view.size(), QSize(256, 200));
        QCOMPARE(view.pixel(17, 17), Shown(PaletteColor(0, SheetValue(0, 17, 17))));
        QCOMPARE(view.pixel(100, 150), Shown(PaletteColor(0, SheetValue(0, 100, 150))));
        // (16, 16) lies on D2's frame, drawn white in the main view, while (17, 17) and (100, 150)
        // show the sheet's colour.
        QCOMPARE(view.pixel(16, 16), qRgb(255, 255, 255));

        // The clip at twice its size, every pixel a 2 x 2 block of one colour.
        const QImage clip = Picture(Control<QLabel>(window, "imgClip"));
        QCOMPARE(clip.size(), QSize(160, 160));
        const common::Bitmap& core = window.Core().ClipBitmap();
        for (int y = 0; y < 80; ++y) {
            for (int x = 0; x < 80; ++x) {
                // The expected colour is the clip bitmap's low 24 bits made opaque. Two diagonal
                // pixels of each 2 x 2 block are checked.
                const QRgb expected = 0xFF000000u | (core.PixelValue(x, y) & 0xFFFFFF);
                QCOMPARE(clip.pixel(2 * x, 2 * y), expected);
                QCOMPARE(clip.pixel(2 * x + 1, 2 * y + 1), expected);
            }
        }
        // Clip pixel (22, 32), drawn at (44, 64), shows sheet pixel (17, 17).
        QCOMPARE(clip.pixel(2 * (37 - 15), 2 * (47 - 15)),
                 Shown(PaletteColor(0, SheetValue(0, 17, 17))));

        // The user picks palette 5, then block 1.
        auto* palettes = Control<QComboBox>(window, "cboPal_Num");
        palettes->setCurrentIndex(5);
        // setCurrentIndex alone does not emit activated, which Qt sends only for a user's choice,
        // so it is emitted here as the user would cause it.
        emit palettes->activated(5);
        QCOMPARE(Picture(Control<QLabel>(window, "imgEVTCHR")).pixel(17, 17),
                 Shown(PaletteColor(5, SheetValue(0, 17, 17))));
        shapes->setCurrentIndex(2);
        emit shapes->activated(2);
        blocks->setCurrentIndex(1);
        emit blocks->activated(1);
        // Choosing a new block sets the shape back to its first entry, D2, even though D4 was
        // chosen.
        QCOMPARE(shapes->currentIndex(), 0);
        QCOMPARE(Picture(Control<QLabel>(window, "imgEVTCHR")).pixel(17, 17),
                 Shown(PaletteColor(5, SheetValue(1, 17, 17))));

        // Every block's sheet under the selected palette, into a folder.
        auto* saveAll = Control<QPushButton>(window, "btnSaveAllBmp");
        QVERIFY(saveAll->isEnabled());
        // An empty name gives the folder itself, the one named in the report. 1.bmp holds block
        // 1's raw indices, so its pixel value equals the sheet value.
        const std::string folder = dir.File("");
        ui.QueueFolderChoice(folder);
        QTest::mouseClick(saveAll, Qt::LeftButton);
        QCOMPARE(ui.Messages().back().text, "2 枚のシートを " + folder + " に書き出しました。");
        common::Picture sheet;
        QVERIFY(common::LoadImageFile(dir.File("1.bmp"), sheet).ok());
        QCOMPARE(sheet.bitmap.PixelValue(17, 17), std::uint32_t(SheetValue(1, 17, 17)));
    }

    void editMenuAndKeysUndoAndRedoTheSheetImport() {
        testing_support::TempDir dir;
        ScriptedInteraction ui;
        viewer::TfrmMain window(ui);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The edit button carries a menu of undo then redo, both disabled while nothing can be
        // undone.
        auto* edit = window.EditButton();
        QCOMPARE(edit->text(), QStringLiteral("編集"));
        QCOMPARE(edit->geometry(), QRect(8, 232, 145, 25));
        auto* undo = edit->menu()->actions().at(0);
        auto* redo = edit->menu()->actions().at(1);
        QCOMPARE(undo->text(), QStringLiteral("元に戻す(&U)"));
        QCOMPARE(redo->text(), QStringLiteral("やり直し(&R)"));
        QCOMPARE(undo->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
        QVERIFY(!undo->isEnabled() && !redo->isEnabled());

        OpenBoth(window, ui, dir);
        const std::vector<std::uint8_t> file(window.Core().Buffer().begin(),
                                             window.Core().Buffer().end());
        auto* palettes = Control<QComboBox>(window, "cboPal_Num");
        palettes->setCurrentIndex(5);
        emit palettes->activated(5);
        // A plain sheet: every pixel takes colour 0.
        common::Bitmap sheet(common::PixelFormat::k4Bit, 256, 200);
        const std::string bmp = dir.File("sheet.bmp");
        testing_support::WriteBytes(bmp, common::EncodeBmp(sheet));
        ui.QueueOpenChoice(common::FileChoice{bmp, 1});
        QTest::mouseClick(Control<QPushButton>(window, "btnLoadBmp"), Qt::LeftButton);
        // The undo caption is the step name, ending in block 0, the block shown when the import
        // was made.
        QCOMPARE(undo->text(), QStringLiteral("元に戻す: 画像の読み込み 0"));
        QVERIFY(undo->isEnabled());

        // Ctrl+Z from block 1 and palette 2: block 0 under palette 5 again, as in the file.
        auto* blocks = Control<QComboBox>(window, "cboBlock_Num");
        blocks->setCurrentIndex(1);
        emit blocks->activated(1);
        palettes->setCurrentIndex(2);
        emit palettes->activated(2);
        // Undo restores the bytes and also brings back block 0 and palette 5, the choices in force
        // when the import was made, not the ones selected since.
        QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(std::ranges::equal(window.Core().Buffer(), file));
        QCOMPARE(blocks->currentIndex(), 0);
        QCOMPARE(palettes->currentIndex(), 5);
        QCOMPARE(Picture(Control<QLabel>(window, "imgEVTCHR")).pixel(17, 17),
                 Shown(PaletteColor(5, SheetValue(0, 17, 17))));
        QCOMPARE(redo->text(), QStringLiteral("やり直し: 画像の読み込み 0"));
        QVERIFY(!undo->isEnabled());

        // Ctrl+Y redoes. After a further Ctrl+Z, Ctrl+Shift+Z must redo as well, which is why
        // Changed is true again.
        QTest::keyClick(&window, Qt::Key_Y, Qt::ControlModifier);
        QVERIFY(window.Core().Changed());
        QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(window.Core().Changed());

        // The menu: its first enabled item is the undo.
        QTimer::singleShot(0, edit, [edit] {
            QMenu* menu = edit->menu();
            QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        QTest::mouseClick(edit, Qt::LeftButton);
        // The menu's choice is handled once its event loop ends, so the check is retried until the
        // undo has taken effect.
        QTRY_VERIFY(!window.Core().Changed());
        QVERIFY(!window.isWindowModified());

        // Back at the bytes of the file, closing asks nothing.
        QVERIFY(window.close());
        QVERIFY(ui.Messages().empty());
    }

    void closingAfterAnImportAsksAndTheTitleShowsTheUnsavedState() {
        testing_support::TempDir dir;
        ScriptedInteraction ui;
        viewer::TfrmMain window(ui);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        OpenBoth(window, ui, dir);
        const std::string chr = dir.File("EVTCHR.BIN");
        // The file on disk, for comparing the buffer against after a round trip.
        const auto original = testing_support::ReadBytes(chr);

        // The sheet exported and brought back unchanged: no byte differs, so nothing is unsaved.
        const std::string sheet = dir.File("sheet.bmp");
        ui.QueueSaveChoice(common::FileChoice{sheet, 1});
        QTest::mouseClick(Control<QPushButton>(window, "btnSaveBmp"), Qt::LeftButton);
        ui.QueueOpenChoice(common::FileChoice{sheet, 1});
        QTest::mouseClick(Control<QPushButton>(window, "btnLoadBmp"), Qt::LeftButton);
        QVERIFY(!window.isWindowModified());
        // Compares the buffer's leading bytes, as many as the file holds, with the file.
        QVERIFY(std::equal(original.begin(), original.end(), window.Core().Buffer().begin()));

        // A plain sheet changes the block.
        const std::string plain = dir.File("plain.bmp");
        testing_support::WriteBytes(
            plain, common::EncodeBmp(common::Bitmap(common::PixelFormat::k4Bit, 256, 200)));
        ui.QueueOpenChoice(common::FileChoice{plain, 1});
        QTest::mouseClick(Control<QPushButton>(window, "btnLoadBmp"), Qt::LeftButton);
        QVERIFY(window.isWindowModified());

        // Cancel (also the default button) keeps the window open and the changes marked.
        ui.QueueAnswer(common::kIdCancel);
        QVERIFY(!window.close());
        QVERIFY(window.isVisible());
        QVERIFY(window.isWindowModified());
        QCOMPARE(ui.Messages().back().text, std::string("EVTCHR.BIN への変更を保存しますか？"));
        QCOMPARE(ui.Messages().back().kind, int(common::kSaveQuestion));

        // Saved with the button, the title is clean and the window closes without a question.
        QTest::mouseClick(Control<QPushButton>(window, "btnSaveBin"), Qt::LeftButton);
        QVERIFY(!window.isWindowModified());
        const std::size_t messages = ui.Messages().size();
        QVERIFY(window.close());
        // No new message appeared, so the second close asked nothing.
        QCOMPARE(ui.Messages().size(), messages);
    }

    // The zoom window: the sheet without the main view's white frames, the shape's frames in
    // two colours over it, the clip in the second tab, the palette in the strip, and all of it
    // following the user's choices.
    void zoomWindowFollowsTheSheetTheShapeAndThePalette() {
        testing_support::TempDir dir;
        ScriptedInteraction ui;
        viewer::TfrmMain window(ui);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        OpenBoth(window, ui, dir);
        // The zoom window exists only after actShowZoom first runs.
        QVERIFY(!window.ZoomWindow());
        Control<QAction>(window, "actShowZoom")->trigger();
        common::ZoomWindow* zoom = window.ZoomWindow();
        QVERIFY(zoom && zoom->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(zoom));
        QCOMPARE(zoom->ViewCount(), 2);
        QCOMPARE(zoom->Tabs()->tabText(0), QStringLiteral("シート"));
        QCOMPARE(zoom->Tabs()->tabText(1), QStringLiteral("クリップ"));

        // The zoom sheet is indexed: pixelIndex gives the raw sheet value and pixel gives the
        // palette colour. (16, 16) is checked too, since the white frames are absent here. The
        // strip must hold the sixteen words of the chosen palette.
        const auto checkSheet = [&](int block, int palette) {
            const QImage sheet = zoom->View(0)->Picture();
            QCOMPARE(sheet.size(), QSize(256, 200));
            QCOMPARE(sheet.format(), QImage::Format_Indexed8);
            for (const QPoint at : {QPoint(16, 16), QPoint(17, 17), QPoint(100, 150)}) {
                QCOMPARE(sheet.pixel(at),
                         Shown(PaletteColor(palette, SheetValue(block, at.x(), at.y()))));
                QCOMPARE(sheet.pixelIndex(at), SheetValue(block, at.x(), at.y()));
            }
            std::vector<std::uint16_t> words;
            for (int i = 0; i < 16; ++i) {
                words.push_back(PaletteColor(palette, i));
            }
            QCOMPARE(zoom->Strip()->Palette(), words);
        };
        checkSheet(0, 0);
        // The clip tab holds the core's clip, pixel for pixel.
        const QImage clip = zoom->View(1)->Picture();
        const common::Bitmap& core = window.Core().ClipBitmap();
        QCOMPARE(clip.size(), QSize(80, 80));
        for (int y = 0; y < 80; y += 7) {
            for (int x = 0; x < 80; x += 3) {
                QCOMPARE(clip.pixel(x, y), 0xFF000000u | (core.PixelValue(x, y) & 0xFFFFFF));
            }
        }

        // D2's frame at 8x: its corner pixel (16, 16) is framed in the frame colours, a pixel
        // inside keeps its own colour.
        common::ZoomView* view = zoom->View(0);
        view->SetZoom(8);
        // 8 * 10 scrolls by ten sheet pixels at 8x, which keeps (16, 16) and (17, 17) in the
        // viewport for the grab.
        view->horizontalScrollBar()->setValue(8 * 10);
        view->verticalScrollBar()->setValue(8 * 10);
        const QImage shown =
            view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The alpha is forced to opaque before comparing the frame's corner with either frame
        // colour.
        const QRgb corner = shown.pixel(view->PixelRect({16, 16}).topLeft()) | 0xFF000000u;
        QVERIFY(corner == common::ZoomView::kFrameLight || corner == common::ZoomView::kFrameDark);
        QCOMPARE(shown.pixel(view->PixelRect({17, 17}).center()) | 0xFF000000u,
                 Shown(PaletteColor(0, SheetValue(0, 17, 17))));
        // The second field of the description, between two-space separators, carries the pixel's
        // palette index.
        QCOMPARE(zoom->DescribePixel({17, 17}).section(QStringLiteral("  "), 1, 1),
                 QStringLiteral("インデックス %1").arg(SheetValue(0, 17, 17)));

        auto* palettes = Control<QComboBox>(window, "cboPal_Num");
        palettes->setCurrentIndex(5);
        emit palettes->activated(5);
        checkSheet(0, 5);
        auto* blocks = Control<QComboBox>(window, "cboBlock_Num");
        blocks->setCurrentIndex(1);
        emit blocks->activated(1);
        checkSheet(1, 5);
        // Two frames, as D2 has again after the block change reset the shape.
        QCOMPARE(window.Core().ShownFrames().size(), std::size_t{2});  // D2 again
        // The zoom kept through the new pictures.
        QCOMPARE(view->Zoom(), 8);
    }

    void refusalsLeaveTheWindowAsItWas() {
        testing_support::TempDir dir;
        ScriptedInteraction ui;
        viewer::TfrmMain window(ui);
        // The window is never shown. Refusals need only its controls and the scripted messages.
        OpenBoth(window, ui, dir);
        const std::string odd = dir.File("ODD.BIN");
        // 30721 bytes is one more than a whole 30720-byte block. The open is refused with a
        // message, and the block list keeps the two blocks of the file already open.
        testing_support::WriteBytes(odd, std::vector<std::uint8_t>(30721, 0));
        ui.QueueOpenChoice(common::FileChoice{odd, 1});
        QTest::mouseClick(Control<QPushButton>(window, "Button2"), Qt::LeftButton);
        QCOMPARE(ui.Messages().size(), std::size_t{1});
        QCOMPARE(ui.Messages()[0].text, std::string("処理できません"));
        QCOMPARE(Items(Control<QComboBox>(window, "cboBlock_Num")), (QStringList{"0", "1"}));

        // A damaged bitmap ends the action with the general error report; the window goes on.
        const std::string damaged = dir.File("damaged.bmp");
        // Only the "BM" signature and two more bytes, far short of a bitmap header.
        testing_support::WriteBytes(damaged, {'B', 'M', 0, 0});
        ui.QueueOpenChoice(common::FileChoice{damaged, 1});
        QTest::mouseClick(Control<QPushButton>(window, "btnLoadBmp"), Qt::LeftButton);
        QCOMPARE(ui.Messages().size(), std::size_t{2});
        QCOMPARE(ui.Messages()[1].kind, ScriptedInteraction::kGeneralError);
        QVERIFY(!ui.Messages()[1].text.empty());
        // The block list is still enabled after the error, so the window goes on with its file.
        QVERIFY(Control<QComboBox>(window, "cboBlock_Num")->isEnabled());
    }
};

QTEST_MAIN(QuindleWindowTest)
#include "tst_QuindleWindow.moc"
