// The File menu's batch actions in the window: one pair of actions for whichever page is active,
// the counts shown at the end, Cancel, and an import-all that changes nothing unless it all goes
// in.

#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QtTest>
#include <filesystem>

#include "common/Paths.h"
#include "common/UserInteraction.h"
#include "editor/window/Appearance.h"
#include "tests/editor/core/SyntheticFiles.h"
#include "tests/editor/window/EditorWindowFixture.h"

using testing_support::WriteBytes;

namespace {

// Counts only regular files directly inside the folder, without descending into subfolders. The
// bool from is_regular_file adds 1 or 0.
int FilesIn(const std::string& folder) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(common::ToFsPath(folder))) {
        count += entry.is_regular_file();
    }
    return count;
}

// Creates one level of folder under the temporary directory and returns its path. Each test passes
// a distinct name, so every batch run writes into a folder of its own.
std::string MakeFolder(const testing_support::TempDir& dir, const std::string& name) {
    const std::string folder = dir.File(name);
    std::filesystem::create_directory(common::ToFsPath(folder));
    return folder;
}

}  // namespace

// The fixture is set up before each test and torn down after it, so queued folder choices, answers
// and messages never carry over from one test to the next.
class VorlakeBatch : public QObject, private editor_test::EditorWindowFixture {
    Q_OBJECT

private slots:
    void init() { SetUpFixture(); }
    void cleanup() { TearDownFixture(); }

    void theActionsServeTheActivePageUnderItsPaletteChoice() {
        const std::string wldf = dir_->File("WLDFACE.BIN");
        WriteBytes(wldf, editor_test::PatternedBytes(131072, 21));
        const std::string unit = dir_->File("UNIT.BIN");
        WriteBytes(unit, editor_test::SyntheticUnitBin());
        Start();
        auto* saveAll = Child<QAction>("actSaveAllBmpFiles");
        // With no file loaded, the save-all action is off.
        QVERIFY(!saveAll->isEnabled());

        QueueOpen(wldf);
        Trigger("actWLDF_LoadBinFile");
        QVERIFY(saveAll->isEnabled());
        // Entry 70 and the second palette button are chosen first, so the export runs under that
        // palette choice. In this file 20 entries have that palette and 140 do not, 160 in all,
        // and only the 20 become files.
        Child<QComboBox>("cboWLDF_Num")->setCurrentIndex(70);
        Child<QGroupBox>("rdgWLDF_Pal")->findChildren<QRadioButton*>()[1]->click();
        const std::string faces = MakeFolder(*dir_, "faces");
        ui_->QueueFolderChoice(faces);
        saveAll->trigger();
        QCOMPARE(FilesIn(faces), 20);
        QCOMPARE(ui_->Messages().back().text,
                 "20 個の画像を " + faces +
                     " に書き出しました。\r\nパレット2 のない 140 項目は飛ばしました。");

        // The same action on another page: that page's entries, none skipped.
        QueueOpen(unit);
        Trigger("actUNIT_LoadBinFile");
        // Loading UNIT.BIN makes its page current (index 0). The same save-all action, not a
        // second one, now exports that page's entries.
        QCOMPARE(window_->PageControl()->currentIndex(), 0);
        const std::string units = MakeFolder(*dir_, "units");
        ui_->QueueFolderChoice(units);
        saveAll->trigger();
        // All 82 entries go out and the message has no skipped part, since the palette choice made
        // on the WLDFACE page does not apply here.
        QCOMPARE(FilesIn(units), 82);
        QCOMPARE(ui_->Messages().back().text, "82 個の画像を " + units + " に書き出しました。");

        // A page without a file offers neither action.
        window_->PageControl()->setCurrentIndex(3);
        QVERIFY(!saveAll->isEnabled());
        QVERIFY(!Child<QAction>("actLoadAllBmpFiles")->isEnabled());
    }

    void importAllChangesTheBufferOnlyWhenEveryPictureGoesIn() {
        const std::string unit = dir_->File("UNIT.BIN");
        WriteBytes(unit, editor_test::SyntheticUnitBin());
        Start();
        QueueOpen(unit);
        Trigger("actUNIT_LoadBinFile");
        const auto before = Buffer(editor::kUnitPage);
        const std::string pictures = MakeFolder(*dir_, "pictures");
        // Two pictures of 24 x 40, named as entries 05 and 06, are what a full import takes in.
        editor_test::WriteTestBmp(pictures + "/05.bmp", 24, 40);
        editor_test::WriteTestBmp(pictures + "/06.bmp", 24, 40);

        // Cancelled half-way: nothing changes.
        ui_->QueueFolderChoice(pictures);
        // The queued cancel stops the progress run partway, after the import has started, so this
        // checks that a partial run leaves the buffer as it was.
        ui_->CancelProgressAfter(40);
        Trigger("actLoadAllBmpFiles");
        QVERIFY(Buffer(editor::kUnitPage) == before);
        // The tab still shows the symbol it has for a page without changes.
        QCOMPARE(TabImage(0), editor::DocumentSymbol(false).toImage());

        // One picture refused: its message, and nothing changes.
        editor_test::WriteTestBmp(pictures + "/07.bmp", 16, 16);
        ui_->QueueFolderChoice(pictures);
        Trigger("actLoadAllBmpFiles");
        QCOMPARE(ui_->Messages().back().text,
                 std::string("07.bmp はビットマップサイズが異なります。"));
        QCOMPARE(ui_->Messages().back().kind, int(common::kError));
        QVERIFY(Buffer(editor::kUnitPage) == before);
        QCOMPARE(TabImage(0), editor::DocumentSymbol(false).toImage());

        // With the odd picture gone, the same folder imports both remaining pictures.
        std::filesystem::remove(common::ToFsPath(pictures + "/07.bmp"));
        ui_->QueueFolderChoice(pictures);
        Trigger("actLoadAllBmpFiles");
        QCOMPARE(ui_->Messages().back().text, "2 個の画像を " + pictures + " から読み込みました。");
        QVERIFY(Buffer(editor::kUnitPage) != before);
        QCOMPARE(TabImage(0), editor::DocumentSymbol(true).toImage());
        // Every queued folder choice was taken by an action, so none of the three runs went
        // without its dialog.
        QVERIFY(ui_->AllAnswersUsed());
    }

    // PNG chosen in the folder dialog; the import-all of those pictures into another file is
    // one step that a single undo takes back to every byte.
    void exportAllAsPngAndImportAllOfThemIsOneUndoStep() {
        const std::string source = dir_->File("SOURCE.BIN");
        WriteBytes(source, editor_test::SyntheticUnitBin());
        const std::string unit = dir_->File("UNIT.BIN");
        // The target UNIT.BIN holds patterned bytes unlike the source's. The imported pictures
        // therefore show as a difference, and the undo can be checked against every original byte.
        const auto original = editor_test::PatternedBytes(65536, 77);
        WriteBytes(unit, original);
        Start();
        QueueOpen(source);
        Trigger("actUNIT_LoadBinFile");
        const std::string pictures = MakeFolder(*dir_, "pictures");
        // The second argument picks the dialog's second filter, which the filter string checked
        // next lists as PNG.
        ui_->QueueFolderChoice(pictures, 2);
        Trigger("actSaveAllBmpFiles");
        QCOMPARE(ui_->FolderRequests().back().filter,
                 std::string("16色 ビットマップ (*.bmp)|*.bmp|16色 PNG (*.png)|*.png"));
        QCOMPARE(ui_->Messages().back().text, "82 個の画像を " + pictures + " に書き出しました。");
        QCOMPARE(FilesIn(pictures), 82);
        // 51 is 81 in hexadecimal, the last of the 82 entries, matching the hexadecimal labels the
        // entries carry (entry 70 shows as "46"). Its file has the .png extension.
        QVERIFY(std::filesystem::is_regular_file(common::ToFsPath(pictures + "/51.png")));

        QueueOpen(unit);
        Trigger("actUNIT_LoadBinFile");
        ui_->QueueFolderChoice(pictures);
        Trigger("actLoadAllBmpFiles");
        QCOMPARE(ui_->Messages().back().text,
                 "82 個の画像を " + pictures + " から読み込みました。");
        const auto imported = Buffer(editor::kUnitPage);
        // The import replaced bytes of the patterned file.
        QVERIFY(imported != original);
        auto* undo = Child<QAction>("actUndo");
        auto* redo = Child<QAction>("actRedo");
        QCOMPARE(undo->text(), QStringLiteral("元に戻す: 全画像の読み込み"));

        undo->trigger();
        QVERIFY(Buffer(editor::kUnitPage) == original);
        // One undo restores every byte and leaves nothing more to undo, so the 82 pictures went in
        // as a single step.
        QVERIFY(!undo->isEnabled());
        QCOMPARE(redo->text(), QStringLiteral("やり直し: 全画像の読み込み"));
        QCOMPARE(TabImage(0), editor::DocumentSymbol(false).toImage());
        redo->trigger();
        // Redo brings back exactly the imported bytes.
        QVERIFY(Buffer(editor::kUnitPage) == imported);
        QVERIFY(ui_->AllAnswersUsed());
    }
};

QTEST_MAIN(VorlakeBatch)
#include "tst_VorlakeBatch.moc"
