/*
 * Loads Qt's Japanese translations once for the whole run, then opens a save question through
 * QtInteraction and reads its buttons while the box is still up. It checks that Qt's own Yes, No
 * and Cancel texts come out in Japanese.
 */
#include <QAbstractButton>
#include <QMessageBox>
#include <QtTest>

#include "common/qt/QtInteraction.h"
#include "common/qt/QtJapanese.h"
#include "tests/common/qt/QtTestHelpers.h"

// Qt's own texts in the windows read Japanese once its translations are loaded, as the
// programs do at start.
class TestQtJapanese : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(common::InstallQtJapanese(*QCoreApplication::instance())); }

    void saveQuestionButtonsReadJapanese() {
        common::QtInteraction ui("Vorlake");
        QStringList texts;
        // This is registered before ShowMessageBox because that call blocks while the box is
        // modal. The buttons are read in Yes, No, Cancel order, so texts[0] to texts[2] match the
        // checks below.
        qt_test::WhenModal([&texts](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box);
            for (const auto button : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}) {
                QVERIFY(box->button(button));
                texts << box->button(button)->text();
            }
        });
        ui.ShowMessageBox("変更を保存しますか?", 2);
        QCOMPARE(texts.size(), 3);
        // startsWith leaves room for anything Qt appends after the word on a button.
        QVERIFY2(texts[0].startsWith(QStringLiteral("はい")), qPrintable(texts[0]));
        QVERIFY2(texts[1].startsWith(QStringLiteral("いいえ")), qPrintable(texts[1]));
        QVERIFY2(texts[2].startsWith(QStringLiteral("キャンセル")), qPrintable(texts[2]));
    }
};

QTEST_MAIN(TestQtJapanese)
#include "tst_QtJapanese.moc"
