/*
 * Tests QtInteraction, the Qt form of the program's dialogs. It covers the conversion of
 * '|'-separated filter strings into Qt name filters, and the icons, buttons, defaults and answers
 * of message boxes of each kind. It also covers the save, open, folder and progress dialogs. Each
 * modal dialog is inspected through WhenModal, set up before the call that blocks until the dialog
 * closes. Flags such as inspected prove that the inspection ran at all.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "common/qt/QtFilters.h"
#include "common/qt/QtInteraction.h"
#include "tests/common/qt/QtTestHelpers.h"

namespace {

using qt_test::WhenModal;

// Names the standard buttons and sorts the names, so the comparison does not depend on the order
// in which the platform lays out the buttons.
QStringList ButtonsOf(QMessageBox* box) {
    QStringList names;
    for (QAbstractButton* button : box->buttons()) {
        switch (box->standardButton(button)) {
            case QMessageBox::Yes:
                names << "Yes";
                break;
            case QMessageBox::No:
                names << "No";
                break;
            case QMessageBox::Cancel:
                names << "Cancel";
                break;
            case QMessageBox::Ok:
                names << "Ok";
                break;
            // Any button other than these four shows as other, which no row expects.
            default:
                names << "other";
        }
    }
    names.sort();
    return names;
}

}  // namespace

class TestQtInteraction : public QObject {
    Q_OBJECT

private slots:
    // The input alternates description and pattern, with '|' between all parts. Each description
    // gains its patterns in parentheses unless it already shows some, and ';' between patterns
    // becomes a space. An empty pattern becomes *, and a description with nothing after it is
    // dropped.
    void filterConversion_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("one type") << QString::fromUtf8("ビットマップ|*.bmp")
                                  << QStringList{QString::fromUtf8("ビットマップ (*.bmp)")};
        QTest::newRow("two types") << QString::fromUtf8("RIFF パレット|*.pal|EDGE パレット|*.pal")
                                   << QStringList{QString::fromUtf8("RIFF パレット (*.pal)"),
                                                  QString::fromUtf8("EDGE パレット (*.pal)")};
        QTest::newRow("pattern already shown")
            << QString::fromUtf8("ビットマップファイル(*.bmp)|*.bmp|すべて (*.*)|*.*")
            << QStringList{QString::fromUtf8("ビットマップファイル(*.bmp)"),
                           QString::fromUtf8("すべて (*.*)")};
        QTest::newRow("several patterns")
            << QString("Pictures|*.bmp;*.dib|Shown (*.bmp;*.dib)|*.bmp;*.dib")
            << QStringList{"Pictures (*.bmp *.dib)", "Shown (*.bmp *.dib)"};
        QTest::newRow("empty") << QString() << QStringList{};
        QTest::newRow("empty pattern") << QString("All|") << QStringList{"All (*)"};
        QTest::newRow("description without pattern")
            << QString("Game|*.bin|Dangling") << QStringList{"Game (*.bin)"};
    }

    // ToQtNameFilters takes a std::string and returns a list of Qt filter strings.
    void filterConversion() {
        QFETCH(QString, filter);
        QFETCH(QStringList, expected);
        QCOMPARE(common::ToQtNameFilters(filter.toStdString()), expected);
    }

    // kind is the number passed to ShowMessageBox. 42 matches no kind and falls back to the look
    // of an error.
    void messageBoxLooks_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("defaultButton");
        QTest::newRow("save question")
            << 2 << QStringList{"Cancel", "No", "Yes"} << int(QMessageBox::Warning) << "Cancel";
        QTest::newRow("overwrite question")
            << 4 << QStringList{"No", "Yes"} << int(QMessageBox::Question) << "No";
        QTest::newRow("error") << 3 << QStringList{"Ok"} << int(QMessageBox::Critical) << "Ok";
        QTest::newRow("unknown kind")
            << 42 << QStringList{"Ok"} << int(QMessageBox::Critical) << "Ok";
        QTest::newRow("information")
            << 0 << QStringList{"Ok"} << int(QMessageBox::Information) << "Ok";
    }

    void messageBoxLooks() {
        QFETCH(int, kind);
        QFETCH(QStringList, buttons);
        QFETCH(int, icon);
        QFETCH(QString, defaultButton);
        common::QtInteraction ui("Vorlake");
        bool inspected = false;
        // If the modal is not a message box, QVERIFY leaves the lambda early, inspected stays
        // false, and the check after the call fails.
        WhenModal([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box);
            inspected = true;
            QCOMPARE(box->windowTitle(), QString("Vorlake"));
            QCOMPARE(box->text(), QString::fromUtf8("一行目\n二行目"));
            QCOMPARE(ButtonsOf(box), buttons);
            QCOMPARE(int(box->icon()), icon);
            QVERIFY(box->defaultButton());
            QCOMPARE(box->standardButton(box->defaultButton()),
                     defaultButton == "Cancel" ? QMessageBox::Cancel
                     : defaultButton == "No"   ? QMessageBox::No
                                               : QMessageBox::Ok);
            // Clicks Yes where the box has one and OK otherwise, which sets the expected answer
            // below: 6 for Yes, 1 for OK.
            box->button(buttons.contains("Yes") ? QMessageBox::Yes : QMessageBox::Ok)->click();
        });
        // The \r\n line break reaches the box as \n.
        const int answer = ui.ShowMessageBox("一行目\r\n二行目", kind);
        QVERIFY(inspected);
        QCOMPARE(answer, buttons.contains("Yes") ? 6 : 1);
    }

    // Escape gives the Cancel answer 2 where the box has Cancel. It gives 7 for the overwrite
    // question, whose box has only Yes and No, and 1 for a warning.
    void escapeAnswers_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("answer");
        QTest::newRow("save question: Cancel") << 2 << 2;
        QTest::newRow("Yes/No/Cancel: Cancel") << 5 << 2;
        QTest::newRow("overwrite question: No") << 4 << 7;
        QTest::newRow("warning: OK") << 1 << 1;
    }

    void escapeAnswers() {
        QFETCH(int, kind);
        QFETCH(int, answer);
        common::QtInteraction ui("Quindle");
        // Escape goes to whichever modal shows, and the answer is checked only through the return
        // value.
        WhenModal([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
        QCOMPARE(ui.ShowMessageBox("text", kind), answer);
    }

    void plainMessageHasNoIcon() {
        common::QtInteraction ui("Vorlake");
        bool inspected = false;
        WhenModal([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box);
            inspected = true;
            QCOMPARE(box->icon(), QMessageBox::NoIcon);
            QCOMPARE(box->text(), QString("E-R-R-O-R"));
            QCOMPARE(box->windowTitle(), QString("Vorlake"));
            box->button(QMessageBox::Ok)->click();
        });
        ui.ShowPlainMessage("E-R-R-O-R");
        QVERIFY(inspected);
    }

    // Each field of the request must reach the dialog: the filters, the chosen filter, the default
    // suffix, the folder and the file name.
    void saveDialogHonoursTheRequest() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        common::QtInteraction ui("Vorlake");
        common::FileDialogRequest request;
        // filterIndex counts from 1, so 2 picks the second filter, EDGE.
        request.filter = "RIFF|*.pal|EDGE|*.pal";
        request.filterIndex = 2;
        request.defaultExtension = "pal";
        request.initialDirectory = dir.path().toStdString();
        request.fileName = "colours";
        bool inspected = false;
        WhenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog);
            inspected = true;
            // With the native dialog off, the dialog is an ordinary widget that WhenModal can find
            // and drive.
            QVERIFY(dialog->testOption(QFileDialog::DontUseNativeDialog));
            QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
            QCOMPARE(dialog->nameFilters(), (QStringList{"RIFF (*.pal)", "EDGE (*.pal)"}));
            QCOMPARE(dialog->selectedNameFilter(), QString("EDGE (*.pal)"));
            QCOMPARE(dialog->defaultSuffix(), QString("pal"));
            static_cast<QDialog*>(dialog)->accept();  // as the Save button does
        });
        const auto choice = ui.ChooseFileToSave(request);
        QVERIFY(inspected);
        QVERIFY(choice.has_value());
        // The typed name colours gains the default suffix .pal, and the path comes back with
        // native separators.
        QCOMPARE(QString::fromStdString(choice->path),
                 QDir::toNativeSeparators(dir.filePath("colours.pal")));
        QCOMPARE(choice->filterIndex, 2);
    }

    void saveDialogTakesTheExtensionOfTheChosenType() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        common::QtInteraction ui("Vorlake");
        common::FileDialogRequest request;
        // These descriptions already show their patterns, so they are used unchanged as the filter
        // names.
        request.filter = "16色 ビットマップ (*.bmp)|*.bmp|16色 PNG (*.png)|*.png";
        request.defaultExtension = "bmp";
        request.initialDirectory = dir.path().toStdString();
        request.fileName = "face";
        WhenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog);
            QCOMPARE(dialog->defaultSuffix(), QString("bmp"));
            dialog->selectNameFilter("16色 PNG (*.png)");
            // The test sends filterSelected itself, as a user's choice would. The suffix then
            // follows the chosen type, so face becomes face.png.
            emit dialog->filterSelected("16色 PNG (*.png)");
            QCOMPARE(dialog->defaultSuffix(), QString("png"));
            static_cast<QDialog*>(dialog)->accept();
        });
        const auto choice = ui.ChooseFileToSave(request);
        QVERIFY(choice.has_value());
        QCOMPARE(QString::fromStdString(choice->path),
                 QDir::toNativeSeparators(dir.filePath("face.png")));
        QCOMPARE(choice->filterIndex, 2);
    }

    void openDialogWantsAnExistingFileAndShowsAPreview() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString picture = dir.filePath("face.bmp");
        // The same red picture is saved as BMP and as PNG. The PNG previews even though the filter
        // lists only *.bmp.
        QImage image(32, 48, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(picture, "BMP"));
        const QString png = dir.filePath("face.png");
        QVERIFY(image.save(png, "PNG"));
        common::QtInteraction ui("Vorlake");
        common::FileDialogRequest request;
        request.filter = "Bitmap|*.bmp";
        request.initialDirectory = dir.path().toStdString();
        request.previewPicture = true;
        bool inspected = false;
        WhenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog);
            inspected = true;
            QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);
            QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptOpen);
            // The preview is a QLabel named picturePreview, present when previewPicture is set.
            // Each currentChanged reloads its pixmap.
            auto* preview = dialog->findChild<QLabel*>("picturePreview");
            QVERIFY(preview);
            emit dialog->currentChanged(picture);
            QVERIFY(!preview->pixmap().isNull());
            emit dialog->currentChanged(png);
            QVERIFY(!preview->pixmap().isNull());
            // notes.txt does not exist, so the preview is cleared.
            emit dialog->currentChanged(dir.filePath("notes.txt"));
            QVERIFY(preview->pixmap().isNull());
            dialog->reject();
        });
        // Rejecting returns no file.
        QVERIFY(!ui.ChooseFileToOpen(request).has_value());
        QVERIFY(inspected);
    }

    void folderDialogOffersFoldersOnly() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QDir(dir.path()).mkdir("faces"));
        common::QtInteraction ui("Vorlake");
        bool inspected = false;
        WhenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog);
            inspected = true;
            QCOMPARE(dialog->windowTitle(), QString::fromUtf8("全画像 書き出し"));
            QCOMPARE(dialog->fileMode(), QFileDialog::Directory);
            QVERIFY(dialog->testOption(QFileDialog::ShowDirsOnly));
            QCOMPARE(dialog->directory().absolutePath(), QDir(dir.path()).absolutePath());
            dialog->selectFile(dir.filePath("faces"));
            static_cast<QDialog*>(dialog)->accept();
        });
        // The request holds a title and a starting folder, and can also hold a filter string, as
        // in the next test.
        const auto folder = ui.ChooseFolder({"全画像 書き出し", dir.path().toStdString()});
        QVERIFY(inspected);
        QVERIFY(folder.has_value());
        QCOMPARE(QString::fromStdString(folder->path),
                 QDir::toNativeSeparators(dir.filePath("faces")));
        // Without file types, the answer still carries filter index 1.
        QCOMPARE(folder->filterIndex, 1);
    }

    void folderDialogWithFileTypesAnswersTheChosenOne() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QDir(dir.path()).mkdir("faces"));
        common::QtInteraction ui("Vorlake");
        bool inspected = false;
        WhenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog);
            inspected = true;
            QCOMPARE(dialog->fileMode(), QFileDialog::Directory);
            // The directories-only option is off when file types are offered.
            QVERIFY(!dialog->testOption(QFileDialog::ShowDirsOnly));
            // The types combo is found by its object name, lists the two types, and starts on the
            // first.
            auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
            QVERIFY(types && types->isEnabled());
            QCOMPARE(types->count(), 2);
            QCOMPARE(dialog->selectedNameFilter(), QString::fromUtf8("16色 ビットマップ (*.bmp)"));
            // Combo index 1 is the second type, which is returned as filter index 2.
            types->setCurrentIndex(1);
            dialog->selectFile(dir.filePath("faces"));
            static_cast<QDialog*>(dialog)->accept();
        });
        const auto folder =
            ui.ChooseFolder({"全画像 書き出し", dir.path().toStdString(),
                             "16色 ビットマップ (*.bmp)|*.bmp|16色 PNG (*.png)|*.png"});
        QVERIFY(inspected);
        QVERIFY(folder.has_value());
        QCOMPARE(QString::fromStdString(folder->path),
                 QDir::toNativeSeparators(dir.filePath("faces")));
        QCOMPARE(folder->filterIndex, 2);
    }

    void progressShowsOnlyForLongOperationsAndItsCancelStopsThem() {
        QWidget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Passing the window as parent makes the progress dialog its child, which is where
        // dialogOf looks for it.
        common::QtInteraction ui("Vorlake", &window);
        const auto dialogOf = [&window] {
            return window.findChild<QProgressDialog*>("batchProgress");
        };
        {
            // A hundred steps done at once finish before the dialog would show. The dialog exists
            // as batchProgress but stays hidden, and leaving the block deletes it.
            const auto quick = ui.StartProgress("全画像を書き出しています...", 100);
            for (int done = 1; done <= 100; ++done) {
                QVERIFY(quick->Advance(done));
            }
            QVERIFY(dialogOf() && !dialogOf()->isVisible());
        }
        QVERIFY(!dialogOf());

        const auto slow = ui.StartProgress("全画像を書き出しています...", 100);
        QVERIFY(slow->Advance(1));
        // After 400 ms, the next step shows the dialog.
        QTest::qWait(400);
        QVERIFY(slow->Advance(2));
        QProgressDialog* dialog = dialogOf();
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(dialog->labelText(), QString::fromUtf8("全画像を書き出しています..."));
        QCOMPARE(dialog->windowTitle(), QString("Vorlake"));
        // The dialog's maximum is the total passed to StartProgress.
        QCOMPARE(dialog->maximum(), 100);
        auto* cancel = dialog->findChild<QPushButton*>();
        QVERIFY(cancel);
        QCOMPARE(cancel->text(), QString::fromUtf8("キャンセル"));
        cancel->click();
        // Once Cancel is clicked, Advance returns false, so the operation stops.
        QVERIFY(!slow->Advance(3));
    }
};

QTEST_MAIN(TestQtInteraction)
#include "tst_QtInteraction.moc"
