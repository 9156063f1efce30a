/*
 * Checks that each letter shortcut and each action of the tool bar selects one tool and reports it
 * through toolChosen, and that SetTool checks an action without reporting.
 */
#include <QAction>
#include <QMainWindow>
#include <QSignalSpy>
#include <QtTest>

#include "common/qt/PixelToolBar.h"

// Lets the arguments stored by QSignalSpy be read back as PixelTool.
Q_DECLARE_METATYPE(common::PixelTool)

class tst_PixelToolBar : public QObject {
    Q_OBJECT
private slots:
    void keysAndClicksChooseOneToolAtATime() {
        QMainWindow window;
        auto* bar = new common::PixelToolBar(&window);
        window.addToolBar(bar);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QSignalSpy chosen(bar, &common::PixelToolBar::toolChosen);
        QCOMPARE(bar->Tool(), common::PixelTool::kPencil);

        const std::pair<Qt::Key, common::PixelTool> keys[] = {
            {Qt::Key_G, common::PixelTool::kFill},
            {Qt::Key_I, common::PixelTool::kEyedropper},
            {Qt::Key_R, common::PixelTool::kReplace},
            {Qt::Key_B, common::PixelTool::kPencil},
        };
        // Each key, sent to the window rather than to the bar, both sets Tool() and becomes the
        // latest toolChosen argument.
        for (const auto& [key, tool] : keys) {
            QTest::keyClick(&window, key);
            QCOMPARE(bar->Tool(), tool);
            QCOMPARE(chosen.last().at(0).value<common::PixelTool>(), tool);
        }
        bar->findChild<QAction*>("toolR")->trigger();
        QCOMPARE(bar->Tool(), common::PixelTool::kReplace);
        // The actions are exclusive: checking R unchecks B.
        QVERIFY(!bar->findChild<QAction*>("toolB")->isChecked());
        QCOMPARE(bar->findChild<QAction*>("toolR")->text(), QStringLiteral("この色を置き換え (R)"));

        bar->SetTool(common::PixelTool::kFill);
        QVERIFY(bar->findChild<QAction*>("toolG")->isChecked());
        // Four keys and one trigger make five emissions. SetTool checked G without adding a sixth.
        QCOMPARE(chosen.count(), 5);
    }
};

QTEST_MAIN(tst_PixelToolBar)
#include "tst_PixelToolBar.moc"
