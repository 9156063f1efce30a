/*
 * Drives the main window through the WLDFACE, EVTFACE and FONT pages using patterned files. Each
 * open, save and yes/no dialog is answered by an answer queued on the fixture before the action
 * that asks for it. Expected colours are worked out from the raw bytes with ShownColor and WordAt,
 * not read back from the editor. Each tab's document symbol is checked to see whether the page has
 * unsaved changes. Two more tests check where the picture is placed: one against a table of
 * ImagePlacementOf results, and one against the live group boxes on every page.
 */
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>
#include <algorithm>
#include <memory>
#include <vector>

#include "common/GameBmp.h"
#include "common/ImageFile.h"
#include "common/UserInteraction.h"
#include "editor/window/Appearance.h"
#include "editor/window/ImageControl.h"
#include "editor/window/ImagePlacement.h"
#include "editor/window/TfrmMain.h"
#include "tests/editor/core/SyntheticFiles.h"
#include "tests/editor/window/EditorWindowFixture.h"

using testing_support::ReadBytes;
using testing_support::WriteBytes;

namespace {

// Converts a 16-bit console word to the RGB the image control is expected to show, so the checks
// depend only on the file's bytes.
QRgb ShownColor(std::uint16_t consoleColor) {
    std::uint8_t red = 0, green = 0, blue = 0;
    common::ConsoleColorToRgb(consoleColor, red, green, blue);
    return qRgb(red, green, blue);
}

// Reads a little-endian word: the bytes 0x34 then 0x12 give 0x1234.
std::uint16_t WordAt(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    return static_cast<std::uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

}  // namespace

// Each of the WLDFACE, EVTFACE and FONT pages walked once through the window: open, choose,
// export, import, save, with the dialogs answered by script.
class VorlakePages : public QObject, private editor_test::EditorWindowFixture {
    Q_OBJECT

private slots:
    // Each test gets a fresh fixture, so queued answers and recorded messages start empty.
    void init() { SetUpFixture(); }
    void cleanup() { TearDownFixture(); }

    void wldfacePage() {
        const std::string wldf = dir_->File("WLDFACE.BIN");
        const auto original = editor_test::PatternedBytes(131072, 21);
        WriteBytes(wldf, original);
        Start();
        QueueOpen(wldf);
        // Ctrl+2 takes the queued file as the open dialog's answer and makes the second page
        // current. The unchanged-document symbol on its tab shows that the file was loaded.
        QTest::keyClick(window_.get(), Qt::Key_2, Qt::ControlModifier);
        QCOMPARE(window_->PageControl()->currentIndex(), 1);
        QCOMPARE(TabImage(1), editor::DocumentSymbol(false).toImage());
        auto* image = Child<editor::ImageControl>("imgWLDF_Face");
        // The 32 x 48 face is shown at twice its size, 64 x 96, matching the WLDF row of the
        // placement table further down.
        QCOMPARE(image->Picture().size(), QSize(32, 48));
        QCOMPARE(image->geometry(), QRect(36, 24, 64, 96));

        // Entry 70 under "パレット2" shows additional slot 1.
        auto* combo = Child<QComboBox>("cboWLDF_Num");
        combo->setCurrentIndex(70);
        const auto buttons = Child<QGroupBox>("rdgWLDF_Pal")->findChildren<QRadioButton*>();
        // There are three palette choices, and the second must be selectable for entry 70.
        QCOMPARE(buttons.size(), 3);
        QVERIFY(buttons[1]->isEnabled());
        buttons[1]->click();
        // The low four bits of the entry's first byte are its top-left pixel index, 0 to 15. That
        // index selects one of 16 two-byte words starting at offset 64928.
        const std::size_t entry70 = original[51296] & 0x0F;  // entry 70's top-left pixel
        QCOMPARE(image->Picture().pixelColor(0, 0).rgb(),
                 ShownColor(WordAt(original, 64928 + 2 * entry70)));

        // Export, then import an edited picture.
        const std::string out = dir_->File("face70.bmp");
        QueueSave(out);
        Trigger("actWLDF_SaveBmpFile");
        common::Picture read;
        // Loading the export back confirms it is a readable image with the face's 32-pixel width.
        QVERIFY(common::LoadImageFile(out, read).ok());
        const common::Bitmap& exported = read.bitmap;
        QCOMPARE(exported.Width(), 32);
        const std::string edited = dir_->File("edited.bmp");
        // The test picture's pixels and palette come from TestPixel and TestColor, which the
        // checks below use to predict the buffer.
        editor_test::WriteTestBmp(edited, 32, 48);
        QueueOpen(edited);
        Trigger("actWLDF_LoadBmpFile");
        // The open dialog's filter names the required 32x48 size for both formats.
        QCOMPARE(ui_->OpenRequests().back().filter,
                 std::string("32x48 16色 ビットマップ (*.bmp)|*.bmp|32x48 16色 PNG (*.png)|*.png"));
        QCOMPARE(TabImage(1), editor::DocumentSymbol(true).toImage());
        // The import writes the picture's palette into the buffer, so slot 3, two bytes per slot
        // past 64928, now holds TestColor(3).
        QCOMPARE(WordAt(Buffer(editor::kWldfPage), 64928 + 2 * 3), editor_test::TestColor(3));
        QCOMPARE(image->Picture().pixelColor(5, 7).rgb(),
                 ShownColor(editor_test::TestColor(editor_test::TestPixel(5, 7))));

        // A palette file saved from the selected palette.
        const std::string pal = dir_->File("face70.pal");
        QueueSave(pal);
        Trigger("actWLDF_SavePalFile");
        // Only the palette file's size is checked, not its contents.
        QCOMPARE(ReadBytes(pal).size(), std::size_t{88});

        Trigger("actWLDF_SaveBinFile");
        // Saving writes the buffer as it stands, and the tab returns to the unchanged symbol.
        QVERIFY(ReadBytes(wldf) == Buffer(editor::kWldfPage));
        QCOMPARE(TabImage(1), editor::DocumentSymbol(false).toImage());
        // No message was shown at any point of the walk.
        QVERIFY(ui_->Messages().empty());
    }

    void evtfacePage() {
        const std::string evtf = dir_->File("EVTFACE.BIN");
        const auto original = editor_test::PatternedBytes(65536, 22);
        WriteBytes(evtf, original);
        Start();
        QueueOpen(evtf);
        Trigger("actEVTF_LoadBinFile");
        QCOMPARE(window_->PageControl()->currentIndex(), 2);
        auto* combo = Child<QComboBox>("cboEVTF_Num");
        QCOMPARE(combo->itemText(63), QStringLiteral("07-08"));
        combo->setCurrentIndex(9);
        auto* image = Child<editor::ImageControl>("imgEVTF_Face");
        QCOMPARE(image->Picture().size(), QSize(32, 48));
        // As on the WLDFACE page, the low four bits give the top-left pixel's slot, and that
        // slot's word is read from offset 14368.
        const std::size_t face9 = original[8960] & 0x0F;  // face 9's top-left pixel
        QCOMPARE(image->Picture().pixelColor(0, 0).rgb(),
                 ShownColor(WordAt(original, 14368 + 2 * face9)));

        const std::string out = dir_->File("face9.bmp");
        QueueSave(out);
        Trigger("actEVTF_SaveBmpFile");
        QVERIFY(QFileInfo::exists(QString::fromStdString(out)));
        const std::string edited = dir_->File("edited.bmp");
        editor_test::WriteTestBmp(edited, 32, 48);
        QueueOpen(edited);
        Trigger("actEVTF_LoadBmpFile");
        QCOMPARE(TabImage(2), editor::DocumentSymbol(true).toImage());
        // The test picture's slot 0 colour is now the first word at 14368.
        QCOMPARE(WordAt(Buffer(editor::kEvtfPage), 14368), editor_test::TestColor(0));

        Trigger("actEVTF_SaveBinFile");
        const auto saved = ReadBytes(evtf);
        QVERIFY(saved == Buffer(editor::kEvtfPage));
        // The part of each block the editor does not interpret is as it was read.
        QVERIFY(std::equal(saved.begin() + 6400, saved.begin() + 8192, original.begin() + 6400));
        QVERIFY(std::equal(saved.begin() + 8192 + 6400, saved.begin() + 16384,
                           original.begin() + 8192 + 6400));
        QCOMPARE(TabImage(2), editor::DocumentSymbol(false).toImage());
        QVERIFY(ui_->Messages().empty());
    }

    void fontPage() {
        const std::string font = dir_->File("FONT.BIN");
        auto original = editor_test::PatternedBytes(77000, 23);
        // 0x1B is binary 00 01 10 11, so the first byte of glyph 5 (offset 35 * 5 = 175) holds
        // each of the four 2-bit values once. That is why the first four pixels checked below show
        // four different colours.
        original[35 * 5] = 0x1B;
        WriteBytes(font, original);
        // A hint file with two lines, x and y; the second line appears in item 1's label.
        WriteBytes(dir_->File("HintFONT.txt"), {'x', '\n', 'y', '\n'});
        Start();
        // Saving into WORLD.BIN stays off until a font is loaded.
        QVERIFY(!Child<QAction>("actFONT_SaveBinWFile")->isEnabled());
        QueueOpen(font);
        QTest::keyClick(window_.get(), Qt::Key_4, Qt::ControlModifier);
        QCOMPARE(window_->PageControl()->currentIndex(), 3);
        QVERIFY(Child<QAction>("actFONT_SaveBinWFile")->isEnabled());
        auto* image = Child<editor::ImageControl>("imgFONT");
        QCOMPARE(image->Picture().size(), QSize(10, 14));
        // Centred and 80 x 112; how high it sits is picturesStayInsideTheirFrames' matter.
        QCOMPARE(image->x(), 28);
        QCOMPARE(image->size(), QSize(80, 112));

        auto* combo = Child<QComboBox>("cboFONT_Num");
        QCOMPARE(combo->count(), 2200);
        QCOMPARE(combo->itemText(208), QStringLiteral("D100"));
        combo->setCurrentIndex(5);
        QCOMPARE(image->Picture().pixelColor(0, 0).rgb(), qRgb(0, 0, 0));
        QCOMPARE(image->Picture().pixelColor(1, 0).rgb(), qRgb(255, 255, 255));
        QCOMPARE(image->Picture().pixelColor(2, 0).rgb(), qRgb(173, 173, 173));
        QCOMPARE(image->Picture().pixelColor(3, 0).rgb(), qRgb(82, 82, 82));

        // The exchange option rebuilds the list and keeps the selection.
        combo->setCurrentIndex(1);
        // The exchange option swaps the hint and the number in each label. Toggled twice, the
        // labels are back as before, and the selection stays on item 1 throughout.
        Trigger("meiFONT_ExchangeItem");
        QCOMPARE(combo->itemText(1), QStringLiteral("y - 0001"));
        QCOMPARE(combo->currentIndex(), 1);
        Trigger("meiFONT_ExchangeItem");
        QCOMPARE(combo->itemText(1), QStringLiteral("0001 - y"));
        combo->setCurrentIndex(5);

        // Export and import the glyph unchanged: the font stays byte for byte.
        const std::string out = dir_->File("glyph5.bmp");
        QueueSave(out);
        Trigger("actFONT_SaveBmpFile");
        QueueOpen(out);
        Trigger("actFONT_LoadBmpFile");
        QCOMPARE(ui_->OpenRequests().back().filter,
                 std::string("10x14 16色 ビットマップ (*.bmp)|*.bmp|10x14 16色 PNG (*.png)|*.png"));
        // Exporting a glyph and importing it back unchanged leaves every byte as it was, so the
        // page is not marked changed.
        QVERIFY(Buffer(editor::kFontPage) == original);
        QCOMPARE(TabImage(3), editor::DocumentSymbol(false).toImage());

        // A real change, then the font goes into a WORLD.BIN; the page keeps its changes.
        combo->setCurrentIndex(6);
        QueueOpen(out);
        Trigger("actFONT_LoadBmpFile");
        const auto edited = Buffer(editor::kFontPage);
        QVERIFY(edited != original);
        const std::string world = dir_->File("WORLD.BIN");
        WriteBytes(world, editor_test::PatternedBytes(946848, 24));
        QueueOpen(world);
        // Yes answers the confirmation that writing into WORLD.BIN asks for; its text is checked
        // next.
        ui_->QueueAnswer(common::kIdYes);
        Trigger("actFONT_SaveBinWFile");
        QCOMPARE(ui_->Messages().back().text,
                 std::string("WORLD.BIN の内容を更新します。続行しますか？"));
        const auto written = ReadBytes(world);
        // The whole edited font lies in WORLD.BIN from offset 379624. The FONT tab stays marked
        // changed because FONT.BIN itself has not been saved yet.
        QVERIFY(std::equal(edited.begin(), edited.end(), written.begin() + 379624));
        QCOMPARE(TabImage(3), editor::DocumentSymbol(true).toImage());

        Trigger("actFONT_SaveBinFile");
        QVERIFY(ReadBytes(font) == edited);
        QCOMPARE(TabImage(3), editor::DocumentSymbol(false).toImage());
        // The WORLD.BIN confirmation is the only message in the whole test.
        QCOMPARE(ui_->Messages().size(), std::size_t{1});
    }

    // The image control's place in its group box: UNIT pictures at twice their size (an empty
    // one keeps a small entry's size, not widened), faces and glyphs in controls of a fixed
    // height; the aspect option widens each by a quarter.
    void imageControlsFollowThePictureAndTheAspectOption() {
        const common::Bitmap none;
        const common::Bitmap small(common::PixelFormat::k4Bit, 24, 40);
        const common::Bitmap large(common::PixelFormat::k4Bit, 48, 48);
        const common::Bitmap face(common::PixelFormat::k4Bit, 32, 48);
        const common::Bitmap glyph(common::PixelFormat::k4Bit, 10, 14);
        // Every expected rectangle is centred on x = 68: 44 + 48 / 2, 20 + 96 / 2, 8 + 120 / 2, 36
        // + 64 / 2 and 28 + 80 / 2 all give 68. The aspect option adds a quarter to the width and
        // moves the left edge by half the gain, e.g. 96 to 120 with x 20 to 8. An empty UNIT
        // picture gets 48 x 80 under either option, while the WLDF row with no picture still gets
        // the widened face size.
        const struct {
            editor::PageKind kind;
            const common::Bitmap& shown;
            bool adjustAspect;
            editor::ImagePlacement placed;
        } cases[] = {
            {editor::kUnitPage, none, false, {44, 32, 48, 80}},
            {editor::kUnitPage, none, true, {44, 32, 48, 80}},
            {editor::kUnitPage, small, false, {44, 32, 48, 80}},
            {editor::kUnitPage, small, true, {38, 32, 60, 80}},
            {editor::kUnitPage, large, false, {20, 24, 96, 96}},
            {editor::kUnitPage, large, true, {8, 24, 120, 96}},
            {editor::kWldfPage, face, false, {36, 24, 64, 96}},
            {editor::kWldfPage, none, true, {28, 24, 80, 96}},
            {editor::kEvtfPage, face, false, {36, 24, 64, 96}},
            {editor::kEvtfPage, face, true, {28, 24, 80, 96}},
            {editor::kFontPage, glyph, false, {28, 16, 80, 112}},
            {editor::kFontPage, glyph, true, {18, 16, 100, 112}},
        };
        // Each mismatch reports the page, the picture size and the aspect option.
        for (const auto& c : cases) {
            const editor::ImagePlacement placed =
                editor::ImagePlacementOf(c.kind, c.shown, c.adjustAspect);
            QVERIFY2(placed == c.placed, qPrintable(QStringLiteral("page %1, %2x%3, aspect %4")
                                                        .arg(c.kind)
                                                        .arg(c.shown.Width())
                                                        .arg(c.shown.Height())
                                                        .arg(c.adjustAspect)));
        }
    }

    // Each page's picture lies inside its group box's frame, below the line the caption sits on,
    // under either aspect option and for both sizes of UNIT entry.
    void picturesStayInsideTheirFrames() {
        struct PageCase {
            const char* openAction;
            const char* file;
            std::size_t size;
            const char* list;
            int entry;
            const char* image;
        };
        // UNIT.BIN appears twice, for entries 0 and 70; every other page is checked on its first
        // entry.
        const PageCase pages[] = {
            {"actUNIT_LoadBinFile", "UNIT.BIN", 65536, "cboUNIT_Num", 0, "imgUNIT_Body"},
            {"actUNIT_LoadBinFile", "UNIT.BIN", 65536, "cboUNIT_Num", 70, "imgUNIT_Body"},
            {"actWLDF_LoadBinFile", "WLDFACE.BIN", 131072, "cboWLDF_Num", 0, "imgWLDF_Face"},
            {"actEVTF_LoadBinFile", "EVTFACE.BIN", 65536, "cboEVTF_Num", 0, "imgEVTF_Face"},
            {"actFONT_LoadBinFile", "FONT.BIN", 77000, "cboFONT_Num", 0, "imgFONT"},
        };
        // One window serves all five rows, so each row's file is loaded into a page of a window
        // that has already handled the rows before it.
        Start();
        for (const PageCase& page : pages) {
            const std::string path = dir_->File(page.file);
            WriteBytes(path, editor_test::PatternedBytes(page.size, 30));
            QueueOpen(path);
            Trigger(page.openAction);
            Child<QComboBox>(page.list)->setCurrentIndex(page.entry);
            auto* image = Child<editor::ImageControl>(page.image);
            const auto* group = qobject_cast<const QGroupBox*>(image->parentWidget());
            QVERIFY(group);
            // Two toggles check the picture under both aspect settings and leave the option as it
            // was at the start.
            for (int toggle = 0; toggle < 2; ++toggle) {
                Trigger("meiChangeAspect");
                // The group box's contents rectangle is the area the picture must lie in.
                const QRect inside = group->contentsRect();
                const QRect placed = image->geometry();
                QVERIFY2(inside.contains(placed),
                         qPrintable(QStringLiteral("%1 entry %2: %3,%4 %5x%6 outside %7,%8 %9x%10")
                                        .arg(QString::fromLatin1(page.image))
                                        .arg(page.entry)
                                        .arg(placed.x())
                                        .arg(placed.y())
                                        .arg(placed.width())
                                        .arg(placed.height())
                                        .arg(inside.x())
                                        .arg(inside.y())
                                        .arg(inside.width())
                                        .arg(inside.height())));
            }
        }
        // No page raised a message while its file was loaded or its aspect toggled.
        QVERIFY(ui_->Messages().empty());
    }
};

QTEST_MAIN(VorlakePages)
#include "tst_VorlakePages.moc"
