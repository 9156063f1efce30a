/*
 * Tests the editor's main window, TfrmMain, as a user would drive it: menus, shortcuts, page tabs,
 * opening and importing files, undo and redo, saving, the save questions at close, and the
 * settings file. EditorWindowFixture supplies the window, a folder for files, the settings paths
 * and a scripted interaction. Answers to file dialogs and message boxes are queued on that
 * interaction before the action that asks for them, and the messages and open requests it records
 * are checked afterwards. Each slot sets the fixture up in init and tears it down in cleanup. A
 * tab's image compared with DocumentSymbol(true) or DocumentSymbol(false) shows whether that page
 * holds unsaved changes.
 */
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>
#include <memory>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "common/IniFile.h"
#include "common/UserInteraction.h"
#include "editor/window/Appearance.h"
#include "editor/window/ImageControl.h"
#include "editor/window/TfrmAbout.h"
#include "editor/window/TfrmMain.h"
#include "tests/editor/core/SyntheticFiles.h"
#include "tests/editor/window/EditorWindowFixture.h"
#include "tests/support/ScriptedInteraction.h"

using editor::TfrmMain;
using testing_support::ReadBytes;
using testing_support::ScriptedInteraction;
using testing_support::WriteBytes;

namespace {

// Lists a menu's entries as they read, with "-" for each separator, so a whole menu layout
// compares as one string list.
QStringList MenuTexts(const QMenu* menu) {
    QStringList texts;
    for (const QAction* action : menu->actions()) {
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    return texts;
}

// Chooses the first enabled item of a menu with the keys, as the user would after opening it.
void ChooseFirstEnabledItem(QMenu* menu) {
    // The menu is opened at 0,0 and waited for, so the keys reach a shown menu. Down from no
    // highlight lands on the first enabled item, and Return triggers it, which must close the
    // menu.
    menu->popup(QPoint(0, 0));
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    QTRY_VERIFY(!menu->isVisible());
}

// Answers the next pop-up menu or modal box that opens by closing it, noting that it opened.
void CloseNextPopup(bool* opened) {
    // A zero timer fires only when control returns to the event loop, for example in QTest::qWait,
    // QTRY_VERIFY or a modal exec. By then the caller's emit has had its chance to open a popup;
    // if none is open, opened stays false.
    QTimer::singleShot(0, [opened] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            *opened = true;
            popup->close();
        }
    });
}

}  // namespace

// Inherits the fixture privately, which gives the slots window_, ui_, dir_ and the helpers that
// start the window, find children and queue answers.
class VorlakeWindow : public QObject, private editor_test::EditorWindowFixture {
    Q_OBJECT

private slots:
    void init() { SetUpFixture(); }
    void cleanup() { TearDownFixture(); }

    // Starts with no settings file and no open file.
    void startsWithNoFileAtItsFixedSize() {
        Start();
        QCOMPARE(window_->windowTitle(), QStringLiteral("Vorlake"));
        // Equal minimum and maximum sizes make the window fixed-size.
        QCOMPARE(window_->minimumSize(), window_->maximumSize());
        QCOMPARE(window_->centralWidget()->width(), 521);
        QCOMPARE(window_->PageControl()->geometry(), QRect(8, 8, 505, 265));
        QCOMPARE(window_->PageControl()->count(), 4);
        QCOMPARE(window_->PageControl()->tabText(2), QStringLiteral("EVTFACE.BIN"));
        // No tab carries a document symbol while no file is open.
        for (int i = 0; i < 4; ++i) {
            QVERIFY(window_->PageControl()->tabIcon(i).isNull());
        }
        QCOMPARE(Child<QLabel>("lblUNIT_FileName")->text(), QStringLiteral("未選択"));
        QCOMPARE(Child<QLabel>("lblFONT_FileName")->text(), QStringLiteral("未選択"));
        auto* combo = Child<QComboBox>("cboUNIT_Num");
        QVERIFY(!combo->isEnabled());
        // The UNIT list holds its 82 entries even while it is disabled.
        QCOMPARE(combo->count(), 82);
        QCOMPARE(combo->maxVisibleItems(), 12);
        QCOMPARE(Child<QComboBox>("cboEVTF_Num")->itemText(9), QStringLiteral("01-02"));
        QVERIFY(!Child<QGroupBox>("rdgUNIT_Pal")->isEnabled());
        QVERIFY(!Child<QAction>("actUNIT_SaveBinFile")->isEnabled());
        QCOMPARE(Child<QAction>("actEVTF_LoadBinFile")->shortcut(),
                 QKeySequence(QStringLiteral("Ctrl+3")));
        // Page 0 is active at start, so the File menu carries UNIT's items.
        QCOMPARE(MenuTexts(window_->FileMenu()),
                 (QStringList{"UNIT 開く(&O)...", "-", "UNIT 上書き保存(&S)",
                              "UNIT 名前を付けて保存(&A)...", "-", "全画像 書き出し...",
                              "全画像 読み込み...", "-", "終了(&X)"}));
        QVERIFY(!Child<QAction>("actSaveAllBmpFiles")->isEnabled());
        QVERIFY(!Child<QAction>("actLoadAllBmpFiles")->isEnabled());

        // The image's right-click menu stays closed while no file is open.
        bool opened = false;
        CloseNextPopup(&opened);
        // Emits the right-click signal directly. qWait(10) lets CloseNextPopup's timer run, and
        // opened stays false because no menu was shown.
        emit Child<editor::ImageControl>("imgUNIT_Body")->customContextMenuRequested(QPoint(2, 2));
        QTest::qWait(10);
        QVERIFY(!opened);
        QVERIFY(ui_->Messages().empty());
    }

    // Opens UNIT.BIN with Ctrl+1 from the FONT page, then changes entry, palette and aspect. It
    // imports and saves a bitmap, and finally closes with a second import unsaved.
    void editsUnitBinEndToEnd() {
        const std::string unit = dir_->File("UNIT.BIN");
        WriteBytes(unit, editor_test::SyntheticUnitBin());
        Start();
        window_->PageControl()->setCurrentIndex(3);  // the shortcut works from any page
        // The queued path answers the open dialog that Ctrl+1 raises, and exactly one dialog must
        // be requested.
        QueueOpen(unit);
        QTest::keyClick(window_.get(), Qt::Key_1, Qt::ControlModifier);
        QCOMPARE(ui_->OpenRequests().size(), std::size_t{1});
        // Filters are written as "description (pattern)|pattern" pairs.
        QCOMPARE(ui_->OpenRequests()[0].filter, std::string("UNIT.BIN (*.bin)|*.bin"));

        // The page opened, became the active one, and shows entry 0.
        QCOMPARE(window_->PageControl()->currentIndex(), 0);
        QCOMPARE(window_->FileMenu()->actions().first()->text(),
                 QStringLiteral("UNIT 開く(&O)..."));
        // Symbol false: a file is open with no unsaved changes.
        QCOMPARE(TabImage(0), editor::DocumentSymbol(false).toImage());
        auto* combo = Child<QComboBox>("cboUNIT_Num");
        QVERIFY(combo->isEnabled());
        QCOMPARE(combo->currentIndex(), 0);
        QVERIFY(Child<QAction>("actUNIT_SaveBinFile")->isEnabled());
        QVERIFY(Child<QLabel>("lblUNIT_FileName")->text().endsWith(QStringLiteral("UNIT.BIN")));
        auto* image = Child<editor::ImageControl>("imgUNIT_Body");
        QCOMPARE(image->Picture().size(), QSize(24, 40));
        QCOMPARE(image->geometry(), QRect(44, 32, 48, 80));

        // Entry 70 under "パレット3".
        combo->setCurrentIndex(70);
        QCOMPARE(image->Picture().size(), QSize(48, 48));
        // The picture is shown at twice its size and centred on 68,72. For 24x40 that gives
        // 44+48/2 = 68 and 32+80/2 = 72; for 48x48 it gives 20+96/2 = 68 and 24+96/2 = 72.
        QCOMPARE(image->geometry(), QRect(20, 24, 96, 96));
        auto* group = Child<QGroupBox>("rdgUNIT_Pal");
        const auto buttons = group->findChildren<QRadioButton*>();
        // For entry 70, button 2 is usable and button 3 is not. Clicking button 2 makes the page
        // record palette 2.
        QCOMPARE(buttons.size(), 4);
        QVERIFY(buttons[2]->isEnabled());
        QVERIFY(!buttons[3]->isEnabled());
        buttons[2]->click();
        QCOMPARE(window_->Core().GetPage(editor::kUnitPage).Palettes().selected, 2);

        // The aspect option widens the image.
        Trigger("meiChangeAspect");
        // The width grows from 96 to 120 and stays centred: 8+120/2 = 68.
        QCOMPARE(image->geometry(), QRect(8, 24, 120, 96));
        // The second trigger turns the option back off for the rest of the test.
        Trigger("meiChangeAspect");

        // The right-click menu opens now.
        bool opened = false;
        CloseNextPopup(&opened);
        emit image->customContextMenuRequested(QPoint(2, 2));
        // The menu opens and is closed through the event loop, so the check is retried until it
        // holds.
        QTRY_VERIFY(opened);

        // Import a bitmap: the tab shows the exclamation mark.
        const std::string bmp = dir_->File("face.bmp");
        editor_test::WriteTestBmp(bmp, 48, 48);
        QueueOpen(bmp);
        // Imports into entry 70, which is 48x48 like the bitmap.
        Trigger("actUNIT_LoadBmpFile");
        QCOMPARE(ui_->OpenRequests().back().filter,
                 std::string("48x48 16色 ビットマップ (*.bmp)|*.bmp|48x48 16色 PNG (*.png)|*.png"));
        QVERIFY(ui_->Messages().empty());
        QCOMPARE(TabImage(0), editor::DocumentSymbol(true).toImage());
        // The expected colour converts the test bitmap's console colour at 5,3 to RGB, and the
        // page's picture must hold exactly that.
        std::uint8_t red = 0, green = 0, blue = 0;
        common::ConsoleColorToRgb(editor_test::TestColor(editor_test::TestPixel(5, 3)), red, green,
                                  blue);
        QCOMPARE(image->Picture().pixel(5, 3), qRgb(red, green, blue));
        QCOMPARE(combo->currentIndex(), 70);

        // Save: the whole buffer on disk, the mark gone.
        Trigger("actUNIT_SaveBinFile");
        const auto& buffer = window_->Core().GetPage(editor::kUnitPage).Buffer();
        // The saved file must equal the page's whole buffer, byte for byte.
        QVERIFY(ReadBytes(unit) == buffer);
        QCOMPARE(TabImage(0), editor::DocumentSymbol(false).toImage());

        // Another import, then closing: the save question, Yes writes it.
        combo->setCurrentIndex(3);
        // Entry 3 is 24x40, so the bitmap is rewritten at that size before the import.
        editor_test::WriteTestBmp(bmp, 24, 40);
        QueueOpen(bmp);
        Trigger("actUNIT_LoadBmpFile");
        QCOMPARE(TabImage(0), editor::DocumentSymbol(true).toImage());
        // buffer refers to the live page, so a copy is taken as the reference for what Yes must
        // write.
        const auto edited = buffer;
        // The answer is queued before close so the save question receives Yes.
        ui_->QueueAnswer(common::kIdYes);
        // Yes saves and lets the close go ahead, so close returns true.
        QVERIFY(window_->close());
        QCOMPARE(ui_->Messages().back().text, std::string("UNIT.BIN への変更を保存しますか？"));
        QCOMPARE(ui_->Messages().back().kind, int{common::kSaveQuestion});
        QVERIFY(ReadBytes(unit) == edited);

        // Closing wrote the settings: folders only.
        common::IniFile settings;
        // BIN_PATH holds the folder in the form dir_->File("") gives it.
        QVERIFY(settings.LoadFromFile(Paths().iniFileName));
        QCOMPARE(settings.ReadString("USER_DATA_UNIT", "BIN_PATH", "?"), dir_->File(""));
        // Default 9 makes a missing key fail the check.
        QCOMPARE(settings.ReadInteger("CONTROL", "ACTIVE_PAGE", 9), 0);
    }

    // Checks the menu bar and the Edit menu. An import is then undone and redone with Ctrl+Z,
    // Ctrl+Y, the Edit menu and Ctrl+Shift+Z, across a save.
    void editMenuUndoesAndRedoesWithItsKeys() {
        const std::string unit = dir_->File("UNIT.BIN");
        const auto original = editor_test::SyntheticUnitBin();
        WriteBytes(unit, original);
        Start();
        QStringList bar;
        for (const QAction* menu : window_->menuBar()->actions()) {
            bar << menu->text();
        }
        QCOMPARE(bar, (QStringList{"ファイル(&F)", "編集(&E)", "表示(&V)", "オプション(&O)",
                                   "ヘルプ(&H)"}));
        QCOMPARE(MenuTexts(window_->EditMenu()),
                 (QStringList{"元に戻す(&U)", "やり直し(&R)", "-", "コピー(&C)", "貼り付け(&P)",
                              "-", "上書き保存(&S)", "画像 外部エディタで編集"}));
        auto* undo = Child<QAction>("actUndo");
        auto* redo = Child<QAction>("actRedo");
        auto* save = Child<QAction>("actSaveActivePage");
        // With no file open, nothing can be undone, redone or saved.
        QVERIFY(!undo->isEnabled() && !redo->isEnabled() && !save->isEnabled());
        QCOMPARE(redo->shortcuts(),
                 (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Y")),
                                      QKeySequence(QStringLiteral("Ctrl+Shift+Z"))}));

        QueueOpen(unit);
        Trigger("actUNIT_LoadBinFile");
        auto* combo = Child<QComboBox>("cboUNIT_Num");
        combo->setCurrentIndex(70);
        const std::string bmp = dir_->File("face.bmp");
        editor_test::WriteTestBmp(bmp, 48, 48);
        QueueOpen(bmp);
        Trigger("actUNIT_LoadBmpFile");
        const auto& buffer = window_->Core().GetPage(editor::kUnitPage).Buffer();
        // A copy of the buffer just after the import, compared with the live buffer after each
        // redo.
        const auto imported = buffer;
        // The undo text names the step and the entry in hexadecimal: 70 is 0x46.
        QCOMPARE(undo->text(), QStringLiteral("元に戻す: 画像の読み込み 46"));
        QVERIFY(undo->isEnabled() && !redo->isEnabled() && save->isEnabled());

        // Ctrl+Z from another entry: the import's entry comes back, as it was in the file.
        combo->setCurrentIndex(3);
        // Undo from entry 3 moves the selection back to entry 70, where the import happened. The
        // buffer matches the file again, so the tab loses its mark.
        QTest::keyClick(window_.get(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(buffer == original);
        QCOMPARE(combo->currentIndex(), 70);
        QCOMPARE(TabImage(0), editor::DocumentSymbol(false).toImage());
        QCOMPARE(redo->text(), QStringLiteral("やり直し: 画像の読み込み 46"));
        QVERIFY(!undo->isEnabled() && redo->isEnabled());

        // Ctrl+Y redoes the import, and the buffer is marked unsaved again.
        QTest::keyClick(window_.get(), Qt::Key_Y, Qt::ControlModifier);
        QVERIFY(buffer == imported);
        QCOMPARE(TabImage(0), editor::DocumentSymbol(true).toImage());

        // Ctrl+S saves the active page; undoing past the save changes the page again.
        QTest::keyClick(window_.get(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(ReadBytes(unit) == imported);
        QCOMPARE(TabImage(0), editor::DocumentSymbol(false).toImage());
        // After the save the file holds the imported bytes. Undoing to the original bytes
        // therefore marks the page as changed.
        ChooseFirstEnabledItem(window_->EditMenu());  // 元に戻す
        QVERIFY(buffer == original);
        QCOMPARE(TabImage(0), editor::DocumentSymbol(true).toImage());
        // Ctrl+Shift+Z is the second redo shortcut. It returns the buffer to the saved bytes, so
        // the mark goes away.
        QTest::keyClick(window_.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(buffer == imported);
        QCOMPARE(TabImage(0), editor::DocumentSymbol(false).toImage());

        // Back at the saved bytes, closing asks nothing.
        QVERIFY(window_->close());
        QVERIFY(ui_->Messages().empty());
    }

    // Imports into UNIT.BIN, then answers the save question first with Cancel and then with No.
    void cancelAtTheSaveQuestionKeepsTheWindowOpen() {
        const std::string unit = dir_->File("UNIT.BIN");
        WriteBytes(unit, editor_test::SyntheticUnitBin());
        Start();
        QueueOpen(unit);
        Trigger("actUNIT_LoadBinFile");
        const std::string bmp = dir_->File("face.bmp");
        editor_test::WriteTestBmp(bmp, 24, 40);
        QueueOpen(bmp);
        Trigger("actUNIT_LoadBmpFile");

        ui_->QueueAnswer(common::kIdCancel);
        // Cancel makes close return false. The window stays, the file is untouched and no settings
        // file is written.
        QVERIFY(!window_->close());
        QVERIFY(window_->isVisible());
        QVERIFY(ReadBytes(unit) == editor_test::SyntheticUnitBin());
        QVERIFY(!QFileInfo::exists(QString::fromStdString(Paths().iniFileName)));
        // No closes the window without saving.
        ui_->QueueAnswer(common::kIdNo);
        QVERIFY(window_->close());
        QVERIFY(ReadBytes(unit) == editor_test::SyntheticUnitBin());
    }

    // Both UNIT.BIN and EVTFACE.BIN get an unsaved import. The queued answers are taken in the
    // order the questions are asked.
    void aPageAnsweredNoKeepsItsMarkWhenALaterPageCancelsTheClose() {
        const std::string unit = dir_->File("UNIT.BIN");
        const std::string evtf = dir_->File("EVTFACE.BIN");
        WriteBytes(unit, editor_test::SyntheticUnitBin());
        WriteBytes(evtf, editor_test::PatternedBytes(65536, 3));
        Start();
        const std::string bmp = dir_->File("face.bmp");
        // The same 32x48 bitmap is imported into both pages.
        editor_test::WriteTestBmp(bmp, 32, 48);
        QueueOpen(unit);
        Trigger("actUNIT_LoadBinFile");
        QueueOpen(bmp);
        Trigger("actUNIT_LoadBmpFile");
        QueueOpen(evtf);
        Trigger("actEVTF_LoadBinFile");
        QueueOpen(bmp);
        Trigger("actEVTF_LoadBmpFile");

        ui_->QueueAnswer(common::kIdNo);      // UNIT.BIN
        ui_->QueueAnswer(common::kIdCancel);  // EVTFACE.BIN
        // Cancel on the second question stops the whole close. The first page's No must not have
        // cleared its mark.
        QVERIFY(!window_->close());
        QCOMPARE(TabImage(0), editor::DocumentSymbol(true).toImage());
        QCOMPARE(TabImage(2), editor::DocumentSymbol(true).toImage());

        // The next close asks about UNIT.BIN again.
        ui_->ClearMessages();
        // Two Nos for two questions: UNIT.BIN is asked about again first, and neither file is
        // written.
        ui_->QueueAnswer(common::kIdNo);
        ui_->QueueAnswer(common::kIdNo);
        QVERIFY(window_->close());
        QCOMPARE(ui_->Messages().size(), std::size_t{2});
        QCOMPARE(ui_->Messages()[0].text, std::string("UNIT.BIN への変更を保存しますか？"));
        QVERIFY(ReadBytes(unit) == editor_test::SyntheticUnitBin());
    }

    // The option is checked at start and reflected in the core's options. A trigger unchecks it,
    // and it is stored as KEEP_STP=0.
    void keepingStpIsAnOptionCheckedByDefaultAndRemembered() {
        Start();
        auto* keep = Child<QAction>("meiKeepStp");
        QCOMPARE(keep->text(), QStringLiteral("STPビットを保持する"));
        QVERIFY(keep->isCheckable());
        QVERIFY(keep->isChecked());
        QVERIFY(window_->Core().Options().keepStp);
        // The Options menu is found by its title among the menu bar's actions.
        const QMenu* options = nullptr;
        for (const QAction* menu : window_->menuBar()->actions()) {
            if (menu->text() == QStringLiteral("オプション(&O)")) {
                options = menu->menu();
            }
        }
        QVERIFY(options);
        QVERIFY(MenuTexts(options).contains(QStringLiteral("STPビットを保持する")));

        // trigger toggles a checkable action, and the core's option follows at once.
        keep->trigger();
        QVERIFY(!keep->isChecked());
        QVERIFY(!window_->Core().Options().keepStp);
        QVERIFY(window_->close());
        common::IniFile settings;
        QVERIFY(settings.LoadFromFile(Paths().iniFileName));
        // Default 9 makes a missing key fail the check.
        QCOMPARE(settings.ReadInteger("CONTROL", "KEEP_STP", 9), 0);

        // Start builds a new window that reads the settings file just written.
        Start();
        QVERIFY(!Child<QAction>("meiKeepStp")->isChecked());
        QVERIFY(!window_->Core().Options().keepStp);
    }

    // Switches pages and checks that the File menu is rebuilt for each one. FONT gets three extra
    // rewrite items, and WLDFACE and EVTFACE get their own open items.
    void fileMenuFollowsThePage() {
        Start();
        window_->PageControl()->setCurrentIndex(3);
        QCOMPARE(MenuTexts(window_->FileMenu()),
                 (QStringList{"FONT 開く(&O)...", "-", "FONT 上書き保存(&S)",
                              "FONT 名前を付けて保存(&A)...", "-", "全画像 書き出し...",
                              "全画像 読み込み...", "-", "FONT [PS1]WORLD.BINの書き換え(&W)...",
                              "FONT [PS1]BATTLE.BINの書き換え(&B)...",
                              "FONT [PSP]BOOT.BINの書き換え(&E)...", "-", "終了(&X)"}));
        // The rewrite item is disabled while no FONT file is open.
        QVERIFY(!Child<QAction>("actFONT_SaveBinWFile")->isEnabled());
        window_->PageControl()->setCurrentIndex(1);
        QCOMPARE(window_->FileMenu()->actions().first()->text(),
                 QStringLiteral("WLDFACE 開く(&O)..."));

        // Ctrl+3 on another page opens the EVTFACE dialog and then that page.
        const std::string evtf = dir_->File("EVTFACE.BIN");
        // An EVTFACE.BIN of 65536 bytes, the size the other EVTFACE test uses.
        WriteBytes(evtf, std::vector<std::uint8_t>(65536, 0x11));
        QueueOpen(evtf);
        // Ctrl+3 from the WLDFACE page asks for EVTFACE.BIN first, then makes page 2 active and
        // marks only that page's tab.
        QTest::keyClick(window_.get(), Qt::Key_3, Qt::ControlModifier);
        QCOMPARE(ui_->OpenRequests().back().filter, std::string("EVTFACE.BIN (*.bin)|*.bin"));
        QCOMPARE(window_->PageControl()->currentIndex(), 2);
        QCOMPARE(MenuTexts(window_->FileMenu()).first(), QStringLiteral("EVTFACE 開く(&O)..."));
        QCOMPARE(TabImage(2), editor::DocumentSymbol(false).toImage());
        QVERIFY(window_->PageControl()->tabIcon(0).isNull());
    }

    // ACTIVE_PAGE=9 lies outside the four pages.
    void activePageOutsideThePagesShowsTheInternalError() {
        const std::string text = "[CONTROL]\nACTIVE_PAGE=9\n";
        WriteBytes(Paths().iniFileName, {text.begin(), text.end()});
        // Start reports one plain message. It leaves the File menu empty and the core with no
        // active page, shown as -1.
        Start();
        QCOMPARE(ui_->Messages().size(), std::size_t{1});
        QCOMPARE(ui_->Messages()[0].text, std::string("E-R-R-O-R"));
        QCOMPARE(ui_->Messages()[0].kind, ScriptedInteraction::kPlain);
        QVERIFY(window_->FileMenu()->actions().isEmpty());
        QCOMPARE(window_->Core().ActivePage(), -1);

        // Choosing the shown tab gives it its File menu.
        emit window_->PageControl()->tabBarClicked(window_->PageControl()->currentIndex());
        // A click on the shown tab makes that page active and fills the File menu.
        QCOMPARE(window_->FileMenu()->actions().first()->text(),
                 QStringLiteral("UNIT 開く(&O)..."));
    }

    // A 4-byte file that starts with BM cannot be read as a bitmap. The failure is reported once
    // as a general error, and the page stays unmarked.
    void failuresEndAsTheGeneralErrorReport() {
        const std::string unit = dir_->File("UNIT.BIN");
        WriteBytes(unit, editor_test::SyntheticUnitBin());
        Start();
        QueueOpen(unit);
        Trigger("actUNIT_LoadBinFile");
        const std::string damaged = dir_->File("damaged.bmp");
        WriteBytes(damaged, {'B', 'M', 0, 0});
        QueueOpen(damaged);
        Trigger("actUNIT_LoadBmpFile");
        QCOMPARE(ui_->Messages().size(), std::size_t{1});
        QCOMPARE(ui_->Messages()[0].kind, ScriptedInteraction::kGeneralError);
        QCOMPARE(TabImage(0), editor::DocumentSymbol(false).toImage());
    }

    // The window is built directly with a settings path under dir_'s "gone" subfolder, which the
    // test never creates, so writing the settings on close fails.
    void aSettingsFileThatCannotBeWrittenIsReportedOnceAndTheWindowCloses() {
        window_ = std::make_unique<TfrmMain>(
            *ui_, editor::EditorPaths{dir_->File("gone/Vorlake.ini"), dir_->File("")});
        window_->show();
        // close still returns true: the write failure is reported but does not keep the window
        // open.
        QVERIFY(window_->close());
        // Destroying the window must not add a second report.
        window_.reset();
        QCOMPARE(ui_->Messages().size(), std::size_t{1});
        QCOMPARE(ui_->Messages()[0].kind, ScriptedInteraction::kGeneralError);
        QCOMPARE(ui_->Messages()[0].text, std::string("Vorlake.ini への書込に失敗しました。"));
    }

    // The option is on by default, so the first save leaves the file's previous bytes in
    // UNIT.BIN.bak.
    void theBackupOptionIsOnUntilSwitchedOffAndKeptInTheSettings() {
        const std::string unit = dir_->File("UNIT.BIN");
        WriteBytes(unit, editor_test::SyntheticUnitBin());
        Start();
        auto* backup = Child<QAction>("meiBackup");
        QCOMPARE(backup->text(), QStringLiteral("上書き前にバックアップを作る"));
        QVERIFY(backup->isCheckable() && backup->isChecked());
        QueueOpen(unit);
        Trigger("actUNIT_LoadBinFile");
        Trigger("actUNIT_SaveBinFile");
        // The save wrote back the bytes it read, so the backup equals the synthetic file.
        QVERIFY(ReadBytes(unit + ".bak") == editor_test::SyntheticUnitBin());

        backup->trigger();
        QVERIFY(!backup->isChecked());
        QVERIFY(window_->close());
        common::IniFile settings;
        QVERIFY(settings.LoadFromFile(Paths().iniFileName));
        // The option is stored as the string "0".
        QCOMPARE(settings.ReadString("CONTROL", "BACKUP", "?"), std::string("0"));
        // A fresh window reads the option back as unchecked.
        Start();
        QVERIFY(!Child<QAction>("meiBackup")->isChecked());
    }

    void unreadableSettingsAreWarnedAboutAtStartAndLeftAsTheyAre() {
#ifdef _WIN32
        QSKIP("a FIFO in the settings file's place is a POSIX matter");
#else
        // A FIFO in the settings file's place makes reading the settings fail at start.
        QVERIFY(::mkfifo(Paths().iniFileName.c_str(), 0644) == 0);
        Start();
        // The warning comes once at start. Closing adds no message, and the FIFO is still a FIFO
        // afterwards, so nothing was written over it.
        QCOMPARE(ui_->Messages().size(), std::size_t{1});
        QCOMPARE(ui_->Messages()[0].kind, int{common::kWarning});
        QCOMPARE(ui_->Messages()[0].text,
                 std::string("Vorlake.ini を読み込めませんでした。設定は既定値を使い、"
                             "このファイルには書き戻しません。"));
        QVERIFY(window_->close());
        QCOMPARE(ui_->Messages().size(), std::size_t{1});
        struct stat info {};
        QVERIFY(::stat(Paths().iniFileName.c_str(), &info) == 0 && S_ISFIFO(info.st_mode));
#endif
    }

    // The settings give an outer rectangle from 10,20 to 2000,900. Only the position is taken, and
    // the width stays at the fixed 521.
    void placementComesFromTheSettingsButTheSizeStaysFixed() {
        const std::string text =
            "[WINDOW]\nMAIN_TOP=20\nMAIN_LEFT=10\nMAIN_RIGHT=2000\nMAIN_BOTTOM=900\n";
        WriteBytes(Paths().iniFileName, {text.begin(), text.end()});
        Start();
        const QSize fixed = window_->size();
        QCOMPARE(window_->minimumSize(), fixed);
        QCOMPARE(window_->width(), 521);
        QCOMPARE(window_->pos(), QPoint(10, 20));
        // The outer rectangle is stored, frame included.
        const int outerWidth = window_->frameGeometry().width();
        QVERIFY(window_->close());
        common::IniFile settings;
        QVERIFY(settings.LoadFromFile(Paths().iniFileName));
        QCOMPARE(settings.ReadInteger("WINDOW", "MAIN_LEFT", -1), 10);
        // MAIN_RIGHT is written as the left edge plus the frame's width, not as the 2000 that was
        // read.
        QCOMPARE(settings.ReadInteger("WINDOW", "MAIN_RIGHT", -1), 10 + outerWidth);
    }

    // The about box exists from the start but stays hidden until actShowAbout runs it.
    void aboutBoxClosesWithEscape() {
        Start();
        editor::TfrmAbout* about = window_->About();
        QCOMPARE(about->windowTitle(), QStringLiteral("バージョン情報"));
        QCOMPARE(about->size(), QSize(160, 128));
        QVERIFY(!about->isVisible());
        // The timer is queued before the trigger, so Escape reaches the dialog once its modal loop
        // is running. The result must then be Accepted.
        QTimer::singleShot(0, about, [about] { QTest::keyClick(about, Qt::Key_Escape); });
        Trigger("actShowAbout");
        QCOMPARE(about->result(), int{QDialog::Accepted});
        QVERIFY(!about->isVisible());
        QCOMPARE(about->findChild<QLabel*>(QStringLiteral("lblTitle"))->text(),
                 QStringLiteral("Vorlake v2.1"));
    }
};

// Generates main(), which creates the application and runs every private slot of VorlakeWindow.
QTEST_MAIN(VorlakeWindow)
#include "tst_VorlakeWindow.moc"
