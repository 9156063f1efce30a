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
#include "tests/editor/window/VorlakeWindowHarness.h"

using editor_window_test::VorlakeWindowHarness;
using testing_support::WriteBytes;

namespace {

int FilesIn(const std::string& folder) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(common::ToFsPath(folder))) {
        count += entry.is_regular_file();
    }
    return count;
}

std::string MakeFolder(const testing_support::TempDir& dir, const std::string& name) {
    const std::string folder = dir.File(name);
    std::filesystem::create_directory(common::ToFsPath(folder));
    return folder;
}

}  // namespace

class VorlakeBatch : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<VorlakeWindowHarness> w_;

private slots:
    void init() { w_ = std::make_unique<VorlakeWindowHarness>(); }
    void cleanup() { w_.reset(); }

    void theActionsServeTheActivePageUnderItsPaletteChoice() {
        const std::string wldf = w_->dir->File("WLDFACE.BIN");
        WriteBytes(wldf, editor_test::PatternedBytes(131072, 21));
        const std::string unit = w_->dir->File("UNIT.BIN");
        WriteBytes(unit, editor_test::SyntheticUnitBin());
        QVERIFY(w_->Start());
        auto* saveAll = w_->Child<QAction>("actSaveAllBmpFiles");
        QVERIFY(!saveAll->isEnabled());

        w_->QueueOpen(wldf);
        w_->Trigger("actWLDF_LoadBinFile");
        QVERIFY(saveAll->isEnabled());
        w_->Child<QComboBox>("cboWLDF_Num")->setCurrentIndex(70);
        w_->Child<QGroupBox>("rdgWLDF_Pal")->findChildren<QRadioButton*>()[1]->click();
        const std::string faces = MakeFolder(*w_->dir, "faces");
        w_->ui->QueueFolderChoice(faces);
        saveAll->trigger();
        QCOMPARE(FilesIn(faces), 20);
        QCOMPARE(w_->ui->Messages().back().text,
                 "20 個の画像を " + faces +
                     " に書き出しました。\r\nパレット2 のない 140 項目は飛ばしました。");

        // The same action on another page: that page's entries, none skipped.
        w_->QueueOpen(unit);
        w_->Trigger("actUNIT_LoadBinFile");
        QCOMPARE(w_->window->PageControl()->currentIndex(), 0);
        const std::string units = MakeFolder(*w_->dir, "units");
        w_->ui->QueueFolderChoice(units);
        saveAll->trigger();
        QCOMPARE(FilesIn(units), 82);
        QCOMPARE(w_->ui->Messages().back().text, "82 個の画像を " + units + " に書き出しました。");

        // A page without a file offers neither action.
        w_->window->PageControl()->setCurrentIndex(3);
        QVERIFY(!saveAll->isEnabled());
        QVERIFY(!w_->Child<QAction>("actLoadAllBmpFiles")->isEnabled());
    }

    void importAllChangesTheBufferOnlyWhenEveryPictureGoesIn() {
        const std::string unit = w_->dir->File("UNIT.BIN");
        WriteBytes(unit, editor_test::SyntheticUnitBin());
        QVERIFY(w_->Start());
        w_->QueueOpen(unit);
        w_->Trigger("actUNIT_LoadBinFile");
        const auto before = w_->Buffer(editor::kUnitPage);
        const std::string pictures = MakeFolder(*w_->dir, "pictures");
        editor_test::WriteTestBmp(pictures + "/05.bmp", 24, 40);
        editor_test::WriteTestBmp(pictures + "/06.bmp", 24, 40);

        // Cancelled half-way: nothing changes.
        w_->ui->QueueFolderChoice(pictures);
        w_->ui->CancelProgressAfter(40);
        w_->Trigger("actLoadAllBmpFiles");
        QVERIFY(w_->Buffer(editor::kUnitPage) == before);
        QCOMPARE(w_->TabImage(0), editor::DocumentSymbol(false).toImage());

        // One picture refused: its message, and nothing changes.
        editor_test::WriteTestBmp(pictures + "/07.bmp", 16, 16);
        w_->ui->QueueFolderChoice(pictures);
        w_->Trigger("actLoadAllBmpFiles");
        QCOMPARE(w_->ui->Messages().back().text,
                 std::string("07.bmp はビットマップサイズが異なります。"));
        QCOMPARE(w_->ui->Messages().back().kind, int(common::kError));
        QVERIFY(w_->Buffer(editor::kUnitPage) == before);
        QCOMPARE(w_->TabImage(0), editor::DocumentSymbol(false).toImage());

        std::filesystem::remove(common::ToFsPath(pictures + "/07.bmp"));
        w_->ui->QueueFolderChoice(pictures);
        w_->Trigger("actLoadAllBmpFiles");
        QCOMPARE(w_->ui->Messages().back().text,
                 "2 個の画像を " + pictures + " から読み込みました。");
        QVERIFY(w_->Buffer(editor::kUnitPage) != before);
        QCOMPARE(w_->TabImage(0), editor::DocumentSymbol(true).toImage());
        QVERIFY(w_->ui->AllAnswersUsed());
    }
};

QTEST_MAIN(VorlakeBatch)
#include "tst_VorlakeBatch.moc"
