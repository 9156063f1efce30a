/*
 * Drives the editor's main window through a VorlakeSession to check the zoom window and the
 * overview window that sit beside it. Each test slot gets a fresh session from init and drops it
 * in cleanup. A slot writes synthetic UNIT.BIN or FONT.BIN files into the session's folder, then
 * starts the window and opens them on a page. Checks compare what the side windows show or hold
 * (pictures, palette words, thumbnail rows, grid position) against the active Page's own state, so
 * the core page is the reference and the views are checked as followers of it. Settings written on
 * close are read back through IniFile to check that the zoom window's place and zoom persist.
 */
#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QtTest>
#include <memory>

#include "common/IniFile.h"
#include "common/qt/ZoomView.h"
#include "editor/core/EntryImage.h"
#include "editor/core/EntryLabel.h"
#include "editor/core/UnitPage.h"
#include "editor/window/EditorZoomWindow.h"
#include "editor/window/EntryFinder.h"
#include "editor/window/OverviewWindow.h"
#include "editor/window/PageView.h"
#include "editor/window/ThumbnailDelegate.h"
#include "editor/window/ThumbnailModel.h"
#include "tests/editor/core/SyntheticFiles.h"
#include "tests/editor/window/VorlakeSession.h"

using editor_window_test::Grabbed;
using editor_window_test::Opaque;
using editor_window_test::VorlakeSession;
using testing_support::WriteBytes;

namespace {

// The FONT entry whose code is `code`.
int FontEntry(const char* code) {
    // Scans the 2200 FONT entry numbers, the row count the overview reports, and returns the first
    // whose label equals code. When none matches, qFatal ends the run, so a test never goes on
    // with an invalid entry.
    for (int i = 0; i < 2200; ++i) {
        if (editor::EntryLabel(i, editor::kFontPage) == code) {
            return i;
        }
    }
    qFatal("no glyph %s", code);
}

// The entry that WriteFont gives a hint. Tests use it to check that hints reach tooltips, the
// overview's find box and the entry list's completer.
constexpr int kHintedGlyph = 1000;

// Reads the palette stored at offset in the page's buffer into a 16-word vector. That vector is
// the reference the zoom window's palette strip is compared with.
std::vector<std::uint16_t> BufferWords(const editor::Page& page, std::int64_t offset) {
    std::vector<std::uint16_t> words(16);
    editor::ReadBufferPalette(page.Buffer(), offset, words.data());
    return words;
}

}  // namespace

// The zoom window and the overview beside the main window: they follow the active page, and
// the overview chooses entries in it.
class VorlakeViews : public QObject {
    Q_OBJECT

private:
    // Recreated for every slot by init and destroyed by cleanup, so windows, files and settings do
    // not carry from one test into the next.
    std::unique_ptr<VorlakeSession> s_;

    // Looks up the core's active page index and returns that page by reference, so later checks
    // see edits made through the window.
    editor::Page& ActivePage() {
        return s_->window->Core().GetPage(s_->window->Core().ActivePage());
    }

    // Writes the synthetic UNIT.BIN into the session folder with entry 0's palette altered, so the
    // STP mark check has one marked slot and one unmarked slot.
    std::string WriteUnit() {
        std::vector<std::uint8_t> unit = editor_test::SyntheticUnitBin();
        // Entry 0's palette: slot 3 has its STP bit set, slot 4 has not.
        const auto palette = static_cast<std::size_t>(editor::UnitEntryPalette(0, 0));
        // Byte 7 holds slot 3's STP bit and byte 9 holds slot 4's. The OR and the AND force them
        // on and off whatever the synthetic data held.
        unit[palette + 7] |= 0x80;
        unit[palette + 9] &= 0x7F;
        const std::string path = s_->dir.File("UNIT.BIN");
        WriteBytes(path, unit);
        return path;
    }

    // FONT.BIN, and a hint file that names glyph 1000 "あ".
    std::string WriteFont() {
        const std::string path = s_->dir.File("FONT.BIN");
        WriteBytes(path, editor_test::PatternedBytes(77000, 7));
        std::string hints;
        // Hint lines map to entries by position: 1000 newlines put あ on line index 1000, which is
        // glyph kHintedGlyph.
        for (int i = 0; i < kHintedGlyph; ++i) {
            hints += "\n";
        }
        hints += "あ\n";
        // Written beside FONT.BIN as HintFONT.txt. The tests expect the page to read it when
        // FONT.BIN is opened.
        WriteBytes(s_->dir.File("HintFONT.txt"), {hints.begin(), hints.end()});
        return path;
    }

    // The zoom window's picture is the page's entry, colour for colour.
    void CheckZoomShowsEntry(const editor::Page& page) {
        // The sizes must match first. Then every pixel is compared after both sides go through
        // Opaque.
        editor::EditorZoomWindow* zoom = s_->window->ZoomWindow();
        const QImage picture = zoom->View(0)->Picture();
        const common::Bitmap& shown = page.Shown();
        QCOMPARE(picture.size(), QSize(shown.Width(), shown.Height()));
        for (int y = 0; y < shown.Height(); ++y) {
            for (int x = 0; x < shown.Width(); ++x) {
                QCOMPARE(Opaque(picture.pixel(x, y)), Opaque(shown.PixelColor(x, y)));
            }
        }
    }

private slots:
    // Start is left to each slot, so a test can write its files before the window exists.
    void init() { s_ = std::make_unique<VorlakeSession>(); }
    void cleanup() { s_.reset(); }

    // The fixed central width and tab geometry must hold with both window actions present in the
    // View menu.
    void viewMenuHasBothWindows() {
        s_->Start();
        QCOMPARE(s_->Child<QAction>("actShowZoom")->text(), QStringLiteral("拡大表示"));
        QCOMPARE(s_->Child<QAction>("actShowZoom")->shortcut(),
                 QKeySequence(QStringLiteral("Ctrl+W")));
        QCOMPARE(s_->Child<QAction>("actShowOverview")->text(), QStringLiteral("一覧"));
        QCOMPARE(s_->Child<QAction>("actShowOverview")->shortcut(),
                 QKeySequence(QStringLiteral("Ctrl+L")));
        QCOMPARE(s_->Child<QMenu>("mnuView")->title(), QStringLiteral("表示(&V)"));
        // The main window keeps its size.
        QCOMPARE(s_->window->centralWidget()->width(), 521);
        QCOMPARE(s_->window->PageControl()->geometry(), QRect(8, 8, 505, 265));
    }

    // Opens UNIT.BIN and shows the zoom window with Ctrl+W. It then checks the window against the
    // page through an entry change, a palette change and a page switch.
    void zoomFollowsPageEntryAndPalette() {
        const std::string unit = WriteUnit();
        s_->Start();
        s_->Open(editor::kUnitPage, unit);
        QTest::keyClick(s_->window.get(), Qt::Key_W, Qt::ControlModifier);
        editor::EditorZoomWindow* zoom = s_->window->ZoomWindow();
        // The shortcut must both create and show the zoom window. Waiting for exposure makes the
        // later grabs render real pixels.
        QVERIFY(zoom && zoom->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(zoom));
        editor::Page& page = ActivePage();
        CheckZoomShowsEntry(page);
        // A new zoom window starts in fit mode, before any zoom is chosen.
        QVERIFY(zoom->View(0)->Fits());
        QCOMPARE(zoom->Strip()->Palette(), BufferWords(page, editor::UnitEntryPalette(0, 0)));

        // At 8x with the grid, the rendered pixels read back as the entry's colours.
        common::ZoomView* view = zoom->View(0);
        // setCurrentIndex alone does not emit activated in Qt, so the test emits it as a user's
        // choice would.
        zoom->ZoomChoice()->setCurrentIndex(zoom->ZoomChoice()->findData(8));
        emit zoom->ZoomChoice()->activated(zoom->ZoomChoice()->currentIndex());
        QCOMPARE(view->Zoom(), 8);
        const QImage rendered = Grabbed(view->viewport());
        // Sample pixels. Any sample whose 8x cell lies outside the grabbed viewport is skipped,
        // since at this zoom the viewport need not hold the whole entry.
        for (const QPoint pixel : {QPoint(0, 0), QPoint(5, 7), QPoint(23, 39), QPoint(12, 20)}) {
            const QRect cell = view->PixelRect(pixel);
            if (!rendered.rect().contains(cell)) {
                continue;
            }
            // A cell's bottom-right is the entry colour and its top-left is the grid colour, so
            // the grid runs along each cell's top and left edges.
            QCOMPARE(Opaque(rendered.pixel(cell.bottomRight())),
                     Opaque(page.Shown().PixelColor(pixel.x(), pixel.y())));
            QCOMPARE(Opaque(rendered.pixel(cell.topLeft())), common::ZoomView::kGridColor);
        }
        // The strip marks slot 3 (STP set) and not slot 4.
        const QImage strip = Grabbed(zoom->Strip());
        QCOMPARE(Opaque(strip.pixel(zoom->Strip()->StpMarkRect(3).center())),
                 common::PaletteStrip::kStpMark);
        QVERIFY(Opaque(strip.pixel(zoom->Strip()->StpMarkRect(4).center())) !=
                common::PaletteStrip::kStpMark);

        // Another entry, then another palette choice: redrawn at once, at the chosen zoom.
        s_->Child<QComboBox>("cboUNIT_Num")->setCurrentIndex(76);
        CheckZoomShowsEntry(page);
        // Entry 76 is 48x48 while entry 0 is 24x40, and the view keeps zoom 8 across the change.
        QCOMPARE(view->Picture().size(), QSize(48, 48));
        // 76 is 0x4C, so the title names the entry in hexadecimal.
        QVERIFY(zoom->windowTitle().contains(QStringLiteral("4C")));
        QCOMPARE(zoom->Strip()->Palette(), BufferWords(page, editor::UnitEntryPalette(76, 0)));
        // The fourth radio button chooses palette 3. The click must redraw both the picture and
        // the strip with no entry change.
        s_->window->View(editor::kUnitPage)->findChildren<QRadioButton*>().at(3)->click();
        QCOMPARE(page.Palettes().selected, 3);
        CheckZoomShowsEntry(page);
        QCOMPARE(zoom->Strip()->Palette(), BufferWords(page, editor::UnitEntryPalette(76, 3)));
        QCOMPARE(view->Zoom(), 8);
        // The chosen zoom survives the entry and palette changes instead of falling back to fit.
        QVERIFY(!view->Fits());

        // Another page without a file: nothing to show.
        s_->window->PageControl()->setCurrentIndex(editor::kFontPage);
        QVERIFY(view->Picture().isNull());
        QVERIFY(zoom->Strip()->Palette().empty());
        // Back on the unit page, the picture is rebuilt from the page's current entry and palette.
        s_->window->PageControl()->setCurrentIndex(editor::kUnitPage);
        CheckZoomShowsEntry(page);
        // No message box may have been raised along the way.
        QVERIFY(s_->ui.Messages().empty());
    }

    // Sets zoom 12 and a geometry, then closes the main window so the settings are written. A
    // second window is then started to check that both come back.
    void zoomWindowPlaceAndZoomAreKept() {
        s_->Start();
        s_->Trigger("actShowZoom");
        editor::EditorZoomWindow* zoom = s_->window->ZoomWindow();
        QVERIFY(QTest::qWaitForWindowExposed(zoom));
        zoom->View(0)->SetZoom(12);
        zoom->setGeometry(100, 120, 600, 500);
        // pos() is the frame's corner and can differ from the 100,120 given to setGeometry, which
        // places the client area. The stored LEFT and TOP must match pos().
        const QPoint placed = zoom->pos();
        // Closing the main window writes the ini file read just below.
        s_->window->close();

        common::IniFile ini;
        QVERIFY(ini.LoadFromFile(s_->Paths().iniFileName));
        QCOMPARE(ini.ReadInteger("ZOOM_WINDOW", "ZOOM", -1), 12);
        QCOMPARE(ini.ReadInteger("ZOOM_WINDOW", "LEFT", -1), placed.x());
        QCOMPARE(ini.ReadInteger("ZOOM_WINDOW", "TOP", -1), placed.y());
        QCOMPARE(ini.ReadInteger("ZOOM_WINDOW", "WIDTH", -1), 600);
        QCOMPARE(ini.ReadInteger("ZOOM_WINDOW", "HEIGHT", -1), 500);

        // The old window is destroyed before Start builds a new one from the saved settings.
        s_->window.reset();
        s_->Start();
        s_->Trigger("actShowZoom");
        zoom = s_->window->ZoomWindow();
        QCOMPARE(zoom->View(0)->Zoom(), 12);
        QVERIFY(!zoom->View(0)->Fits());
        QCOMPARE(zoom->size(), QSize(600, 500));
        QCOMPARE(zoom->pos(), placed);
        // The choice box shows the restored zoom as its item text.
        QCOMPARE(zoom->ZoomChoice()->currentText(), QStringLiteral("12倍"));

        // "Fit" is kept as zoom 0.
        zoom->ZoomChoice()->setCurrentIndex(0);
        // Index 0 is the fit item, and the settings record it as ZOOM 0.
        emit zoom->ZoomChoice()->activated(0);
        // Both windows are closed so the ini file is written again with the fit choice.
        zoom->close();
        s_->window->close();
        QVERIFY(ini.LoadFromFile(s_->Paths().iniFileName));
        QCOMPARE(ini.ReadInteger("ZOOM_WINDOW", "ZOOM", -1), 0);
    }

    // Opens FONT.BIN and shows the overview with Ctrl+L. It then checks selection in both
    // directions, key navigation, and change marks from an import through to a save.
    void overviewSelectsBothWaysAndMarksChanges() {
        const std::string font = WriteFont();
        s_->Start();
        s_->Open(editor::kFontPage, font);
        QTest::keyClick(s_->window.get(), Qt::Key_L, Qt::ControlModifier);
        editor::OverviewWindow* overview = s_->window->Overview();
        QVERIFY(overview && overview->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(overview));
        QListView* grid = overview->Grid();
        editor::ThumbnailModel* model = overview->Model();
        editor::Page& page = ActivePage();
        // The grid's model is the filtered one the find box narrows. With no find text it holds
        // all 2200 rows as well.
        QCOMPARE(model->rowCount(), 2200);
        QCOMPARE(grid->model()->rowCount(), 2200);
        // The tooltip is the page's label for the entry, and that label carries the hint text.
        QCOMPARE(model->index(kHintedGlyph).data(Qt::ToolTipRole).toString(),
                 QString::fromStdString(page.Labels()[kHintedGlyph]));
        QVERIFY(model->index(kHintedGlyph)
                    .data(Qt::ToolTipRole)
                    .toString()
                    .contains(QStringLiteral("あ")));
        // The grid starts on entry 0, the page's chosen entry.
        QCOMPARE(grid->currentIndex().row(), 0);

        // A thumbnail is the glyph as the page draws it.
        page.ChooseEntry(7);  // the core alone: the overview has not followed yet
        // page.Shown() now holds entry 7, so the model must render the same pixels the page shows.
        const QImage glyph = model->index(7).data(Qt::DecorationRole).value<QImage>();
        // FONT glyphs are 10x14.
        QCOMPARE(glyph.size(), QSize(10, 14));
        for (int y = 0; y < 14; ++y) {
            for (int x = 0; x < 10; ++x) {
                QCOMPARE(Opaque(glyph.pixel(x, y)), Opaque(page.Shown().PixelColor(x, y)));
            }
        }

        // A click on a cell chooses its entry in the main window.
        const QModelIndex fifth = grid->model()->index(5, 0);
        // A click on the cell's centre selects its entry in the page and moves the main window's
        // combo box to match.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(fifth).center());
        QCOMPARE(page.SelectedEntry(), 5);
        QCOMPARE(s_->Child<QComboBox>("cboFONT_Num")->currentIndex(), 5);

        // Choosing in the main window moves the overview's frame there and scrolls to it.
        s_->Child<QComboBox>("cboFONT_Num")->setCurrentIndex(2100);
        QCOMPARE(grid->currentIndex().row(), 2100);
        // The current cell must intersect the viewport, which shows the grid scrolled from the top
        // to entry 2100.
        QVERIFY(grid->viewport()->rect().intersects(grid->visualRect(grid->currentIndex())));
        const QImage framed = Grabbed(grid->viewport());
        // A pixel one in and eight down from the cell's corner must be drawn in kSelectedFrame.
        QCOMPARE(
            Opaque(framed.pixel(grid->visualRect(grid->currentIndex()).topLeft() + QPoint(1, 8))),
            editor::ThumbnailDelegate::kSelectedFrame);

        // Other refreshes leave the grid where the user scrolled it.
        grid->scrollToTop();
        // meiChangeAspect refreshes the views without changing the entry. The grid must not scroll
        // back to the current cell.
        s_->Trigger("meiChangeAspect");
        QCOMPARE(grid->verticalScrollBar()->value(), 0);
        QCOMPARE(grid->currentIndex().row(), 2100);

        // The keys move through the entries.
        grid->setFocus();
        // Each key must move the page's chosen entry, not only the grid's cursor. Right and Left
        // step by one; End and Home jump to 2199 and 0.
        const struct {
            Qt::Key key;
            int entry;
        } moves[] = {{Qt::Key_Right, 2101},
                     {Qt::Key_Left, 2100},
                     {Qt::Key_End, 2199},
                     {Qt::Key_Home, 0},
                     {Qt::Key_Right, 1}};
        for (const auto& move : moves) {
            QTest::keyClick(grid, move.key);
            QCOMPARE(page.SelectedEntry(), move.entry);
        }
        // Down moves by one row of cells, and the row length depends on the grid's width. So the
        // check is only that Down passes entry 1, that PageDown goes further and that PageUp comes
        // back to the same entry.
        QTest::keyClick(grid, Qt::Key_Down);
        const int below = page.SelectedEntry();
        QVERIFY(below > 1);
        QTest::keyClick(grid, Qt::Key_PageDown);
        QVERIFY(page.SelectedEntry() > below);
        QTest::keyClick(grid, Qt::Key_PageUp);
        QCOMPARE(page.SelectedEntry(), below);

        // An import changes entry 1 only: it is marked, and only its thumbnail is drawn again.
        const qint64 untouched =
            model->index(2).data(Qt::DecorationRole).value<QImage>().cacheKey();
        // cacheKey changes when an image is replaced, so an unchanged key shows a thumbnail was
        // not drawn again.
        const qint64 before = model->index(1).data(Qt::DecorationRole).value<QImage>().cacheKey();
        // The import acts on the chosen entry, so entry 1 is chosen first.
        s_->Child<QComboBox>("cboFONT_Num")->setCurrentIndex(1);
        const std::string picture = s_->dir.File("glyph.bmp");
        editor_test::WriteTestBmp(picture, 10, 14);
        // The scripted interaction hands this choice to the open dialog that the action raises
        // next.
        s_->ui.QueueOpenChoice(common::FileChoice{picture, 1});
        s_->Trigger("actFONT_LoadBmpFile");
        QVERIFY(model->index(1).data(editor::ThumbnailModel::kChangedRole).toBool());
        // The neighbours and the last entry stay unmarked.
        for (const int other : {0, 2, 2199}) {
            QVERIFY(!model->index(other).data(editor::ThumbnailModel::kChangedRole).toBool());
        }
        QVERIFY(model->index(1).data(Qt::DecorationRole).value<QImage>().cacheKey() != before);
        QCOMPARE(model->index(2).data(Qt::DecorationRole).value<QImage>().cacheKey(), untouched);
        // Scrolling to the top makes cell 1 visible for the grab.
        grid->scrollToTop();
        const QRect cell = grid->visualRect(grid->model()->index(1, 0));
        // DotRect is relative to a cell, so it is offset by the cell's top-left in viewport
        // coordinates.
        const QPoint dot = overview->Delegate()->DotRect().center() + cell.topLeft();
        QCOMPARE(Opaque(Grabbed(grid->viewport()).pixel(dot)),
                 editor::ThumbnailDelegate::kChangedDot);

        // Saved, nothing is changed any more.
        s_->Trigger("actFONT_SaveBinFile");
        // Saving clears the changed role, and the dot's place no longer shows kChangedDot.
        QVERIFY(!model->index(1).data(editor::ThumbnailModel::kChangedRole).toBool());
        QVERIFY(Opaque(Grabbed(grid->viewport()).pixel(dot)) !=
                editor::ThumbnailDelegate::kChangedDot);
    }

    // Fills the find box with several texts and checks the filtered grid. It then switches the
    // active page and the thumbnail zoom.
    void overviewFindsByCodeOrHintAndFollowsTheActivePage() {
        const std::string font = WriteFont();
        const std::string unit = WriteUnit();
        s_->Start();
        s_->Open(editor::kFontPage, font);
        s_->Trigger("actShowOverview");
        editor::OverviewWindow* overview = s_->window->Overview();
        QListView* grid = overview->Grid();
        const int d4a0 = FontEntry("D4A0");
        const struct {
            const char* text;
            std::vector<int> entries;
        } finds[] = {{"D4A0", {d4a0}}, {"d4a0", {d4a0}}, {"あ", {kHintedGlyph}}, {"ZZ", {}}};
        // Labels match regardless of case and hints match too, while ZZ leaves no rows. Each hit
        // must sit at filtered row 0.
        for (const auto& find : finds) {
            overview->FindBox()->setText(QString::fromUtf8(find.text));
            QCOMPARE(static_cast<std::size_t>(grid->model()->rowCount()), find.entries.size());
            if (!find.entries.empty()) {
                QCOMPARE(overview->RowOf(find.entries[0]), 0);
            }
        }
        // The one cell left is chosen with a click.
        overview->FindBox()->setText(QStringLiteral("あ"));
        // With one row left, clicking it must select kHintedGlyph, so the filtered row maps back
        // to the real entry number.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(0, 0)).center());
        QCOMPARE(ActivePage().SelectedEntry(), kHintedGlyph);
        // Clearing the find box restores all rows and keeps the current cell on the chosen entry.
        overview->FindBox()->clear();
        QCOMPARE(grid->model()->rowCount(), 2200);
        QCOMPARE(grid->currentIndex().row(), kHintedGlyph);

        // Another page: its entries at their own size.
        s_->Open(editor::kUnitPage, unit);
        // Opening UNIT.BIN makes the unit page active, and the overview rebuilds with its 82
        // entries.
        QCOMPARE(overview->Model()->rowCount(), 82);
        // Cells are laid out for 48x48 entries, while entry 0's own image keeps its 24x40 size.
        QCOMPARE(overview->Model()->EntrySize(), QSize(48, 48));
        QCOMPARE(overview->Model()->index(0).data(Qt::DecorationRole).value<QImage>().size(),
                 QSize(24, 40));
        // The thumbnail zoom sizes the cells.
        const QSize at2 = grid->visualRect(grid->model()->index(0, 0)).size();
        // Going by the variable names, the cell starts at 2x and index 3 gives 4x. The cell then
        // grows by (4-2)*48 = 96 pixels each way.
        overview->ZoomChoice()->setCurrentIndex(3);
        emit overview->ZoomChoice()->activated(3);
        const QSize at4 = grid->visualRect(grid->model()->index(0, 0)).size();
        QCOMPARE(at4.height() - at2.height(), 2 * 48);
        QCOMPARE(at4.width() - at2.width(), 2 * 48);
    }

    // Typing into the main window's entry list offers the entries whose label or hint holds the
    // text; choosing one selects it.
    void entryListFindsByTyping() {
        const std::string font = WriteFont();
        s_->Start();
        s_->Open(editor::kFontPage, font);
        auto* list = s_->Child<QComboBox>("cboFONT_Num");
        // The finder belongs to the FONT page's view and owns the completer used below.
        editor::EntryFinder* finder = s_->window->View(editor::kFontPage)->Finder();
        list->setFocus();
        // The keys typed into the combo box are collected by the finder as TypedText and open the
        // completer popup.
        QTest::keyClicks(list, QStringLiteral("d4a"));
        QCOMPARE(finder->TypedText(), QStringLiteral("d4a"));
        QVERIFY(finder->Completer()->popup()->isVisible());
        // Later keys go to the popup. "d4a0" leaves a single completion.
        QTest::keyClicks(finder->Completer()->popup(), QStringLiteral("0"));
        QCOMPARE(finder->Completer()->completionCount(), 1);
        // Return on the popup chooses the completion, which sets both the combo box and the page's
        // entry.
        QTest::keyClick(finder->Completer()->popup(), Qt::Key_Return);
        QCOMPARE(list->currentIndex(), FontEntry("D4A0"));
        QCOMPARE(ActivePage().SelectedEntry(), FontEntry("D4A0"));

        // Kana arrive from the input method.
        QInputMethodEvent kana;
        // Input-method text arrives as a commit string rather than key presses, so it is sent as a
        // QInputMethodEvent. It must match only the hinted glyph.
        kana.setCommitString(QStringLiteral("あ"));
        QApplication::sendEvent(list, &kana);
        QCOMPARE(finder->Completer()->completionCount(), 1);
        QTest::keyClick(finder->Completer()->popup(), Qt::Key_Return);
        QCOMPARE(ActivePage().SelectedEntry(), kHintedGlyph);

        // Space still opens the list itself.
        QTest::keyClick(list, Qt::Key_Space);
        // Space is not taken as search text. The completer stays hidden and the combo box's own
        // list opens.
        QVERIFY(!finder->Completer()->popup()->isVisible());
        // The list opens through the event loop, so the check is retried until it holds.
        QTRY_VERIFY(list->view()->isVisible());
        // The list is closed so no popup is left open when the session is torn down.
        list->hidePopup();
    }
};

// Generates main(), which creates the application and runs every private slot as a test.
QTEST_MAIN(VorlakeViews)
#include "tst_VorlakeViews.moc"
