// The link to a paint program, with a shell script standing in for it: the script saves the
// entry's file once in place and once by writing a new file and renaming it over the old one,
// and the entry takes each saved version.

#include <QFile>
#include <QMenu>

#include "common/PngFile.h"
#include "tests/editor/core/SyntheticFiles.h"
#include "tests/editor/window/EditorWindowFixture.h"

using testing_support::WriteBytes;

namespace {

constexpr int kWaitMs = 5000;

// Notes the file it was given, then waits for the test's go-ahead before each save: in place
// with `cat`, then by rename with `mv`. It gives up after ten seconds.
constexpr char kPaintScript[] = R"(
file=$1
echo "$file" > "$DIR/given.new" && mv "$DIR/given.new" "$DIR/given"
wait_for() { n=0; while [ ! -e "$DIR/$1" ] && [ $n -lt 200 ]; do sleep 0.05; n=$((n+1)); done; }
wait_for go1
cat "$DIR/first.png" > "$file"
wait_for go2
cp "$DIR/second.png" "$file.new" && mv "$file.new" "$file"
)";

// The entry's picture with every pixel set to one index, as the paint program saves it.
std::vector<std::uint8_t> Filled(const common::Bitmap& working, std::uint32_t index) {
    common::Bitmap picture = working;
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            picture.SetPixelValue(x, y, index);
        }
    }
    return common::EncodePng(picture);
}

}  // namespace

class VorlakeExternalEditor : public QObject, private editor_test::EditorWindowFixture {
    Q_OBJECT

private:
    QString Dir(const char* name) const { return QString::fromStdString(dir_->File(name)); }
    editor::Page& Unit() { return window_->Core().GetPage(editor::kUnitPage); }
    void Touch(const char* name) { WriteBytes(dir_->File(name), {}); }

private slots:
    void init() {
        SetUpFixture();
        Start();
        const std::string unit = dir_->File("UNIT.BIN");
        WriteBytes(unit, editor_test::SyntheticUnitBin());
        QueueOpen(unit);
        Trigger("actUNIT_LoadBinFile");
        QCOMPARE(Unit().SelectedEntry(), 0);
    }
    void cleanup() { TearDownFixture(); }

    void theActionSitsInTheEditMenuAndThePicturesMenu() {
        auto* action = window_->findChild<QAction*>(QStringLiteral("actEditExternal"));
        QVERIFY(action);
        QCOMPARE(action->text(), QStringLiteral("画像 外部エディタで編集"));
        QCOMPARE(action->shortcut(), QKeySequence(QStringLiteral("Ctrl+E")));
        int menus = 0;
        for (const QMenu* menu : window_->findChildren<QMenu*>()) {
            menus += menu->actions().contains(action);
        }
        QCOMPARE(menus, 1 + 4);  // the Edit menu and each page's picture menu
        QVERIFY(window_->findChild<QAction*>(QStringLiteral("meiExternalEditor")));
    }

    void eachSavedVersionComesBackInPlaceAndByRename() {
        const common::Bitmap& working = Unit().Working();
        WriteBytes(dir_->File("first.png"), Filled(working, 3));
        WriteBytes(dir_->File("second.png"), Filled(working, 5));
        QFile script(Dir("paint.sh"));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(kPaintScript);
        script.close();
        qputenv("DIR", dir_->File("").c_str());
        window_->Core().SetExternalEditor("/bin/sh \"" + dir_->File("paint.sh") + "\" %f");

        Trigger("actEditExternal");
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(Dir("given")), kWaitMs);
        QFile given(Dir("given"));
        QVERIFY(given.open(QIODevice::ReadOnly));
        const QString handed = QString::fromUtf8(given.readAll()).trimmed();
        QVERIFY(handed.endsWith(QStringLiteral(".png")));
        QVERIFY(QFile::exists(handed));
        QCOMPARE(Unit().State(), editor::PageState::kUnchanged);

        Touch("go1");
        QTRY_COMPARE_WITH_TIMEOUT(Unit().Working().PixelValue(0, 0), 3u, kWaitMs);
        QCOMPARE(Unit().Working().PixelValue(5, 7), 3u);
        QCOMPARE(Unit().State(), editor::PageState::kChanged);

        Touch("go2");
        QTRY_COMPARE_WITH_TIMEOUT(Unit().Working().PixelValue(0, 0), 5u, kWaitMs);
        QVERIFY(ui_->Messages().empty());

        // Another entry ends the link: a later save of the file changes nothing.
        window_->cboNumChange(1);
        const std::uint32_t entry1 = Unit().Working().PixelValue(0, 0);
        WriteBytes(handed.toStdString(), Filled(working, 9));
        QTest::qWait(3 * common::SettledFileWatcher::kSettleMilliseconds);
        QCOMPARE(Unit().Working().PixelValue(0, 0), entry1);
        window_->cboNumChange(0);
        QCOMPARE(Unit().Working().PixelValue(0, 0), 5u);

        // The private folder goes with the window.
        window_.reset();
        QVERIFY(!QFile::exists(handed));
    }
};

QTEST_MAIN(VorlakeExternalEditor)
#include "tst_VorlakeExternalEditor.moc"
