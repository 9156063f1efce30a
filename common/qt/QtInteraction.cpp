/*
 * Puts the UserInteraction calls on Qt widgets. Message boxes take their icon and buttons from a
 * table keyed by kind, and the button clicked is turned back into the kIdYes, kIdNo, kIdCancel or
 * kIdOk code. File and folder dialogs convert the request's filter string through ToQtNameFilters
 * and return the native path with the 1-based index of the filter left selected. Every box and
 * dialog is parented to parent_, a QPointer that reads null once that widget is destroyed.
 * Progress is a QProgressDialog wrapped in a ProgressReport that the caller owns and advances.
 */
#include "common/qt/QtInteraction.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QProgressDialog>
#include <utility>

#include "common/qt/QtFilters.h"

namespace common {

namespace {

struct BoxLook {
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton;
    QMessageBox::StandardButton escapeButton;  // what closing the box counts as
};

BoxLook LookOf(int kind) {
    using B = QMessageBox;
    switch (kind) {
        case kInformation:
            return {B::Information, B::Ok, B::Ok, B::Ok};
        case kWarning:
            return {B::Warning, B::Ok, B::Ok, B::Ok};
        case kSaveQuestion:
            // The three-button question defaults to Cancel, so Enter or closing the box never
            // picks Yes or No by accident.
            return {B::Warning, B::Yes | B::No | B::Cancel, B::Cancel, B::Cancel};
        case kYesNoQuestion:
            return {B::Question, B::Yes | B::No, B::No, B::No};
        case kYesNoCancelQuestion:
            return {B::Question, B::Yes | B::No | B::Cancel, B::Cancel, B::Cancel};
        // Any kind the table does not name shows as an error box with only OK.
        default:
            return {B::Critical, B::Ok, B::Ok, B::Ok};
    }
}

int ResultOf(QMessageBox::StandardButton button) {
    switch (button) {
        case QMessageBox::Yes:
            return kIdYes;
        case QMessageBox::No:
            return kIdNo;
        case QMessageBox::Cancel:
            return kIdCancel;
        default:
            // Ok and any button outside Yes, No and Cancel report kIdOk.
            return kIdOk;
    }
}

// Texts are phrased with CR LF between lines, as the message boxes of the original platform
// expect; a Qt label wants a bare line feed.
QString BoxText(const std::string& text) {
    return QString::fromStdString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QMessageBox::StandardButton RunBox(QMessageBox& box, QMessageBox::StandardButton escape) {
    box.setTextFormat(Qt::PlainText);
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    // A box closed without a button being clicked leaves clickedButton null and counts as the
    // escape button.
    return clicked ? box.standardButton(clicked) : escape;
}

// A small picture beside the file list showing the selected bitmap.
void AddPicturePreview(QFileDialog& dialog) {
    constexpr int kPreviewSize = 128;
    // The preview goes into the dialog's grid layout; when the layout is not a grid, the dialog
    // opens without one.
    auto* layout = qobject_cast<QGridLayout*>(dialog.layout());
    if (!layout) {
        return;
    }
    auto* preview = new QLabel(&dialog);
    preview->setObjectName(QStringLiteral("picturePreview"));
    preview->setFixedSize(kPreviewSize, kPreviewSize);
    preview->setAlignment(Qt::AlignCenter);
    preview->setFrameShape(QFrame::StyledPanel);
    // A new column to the right of everything, spanning all rows, so the file list keeps its
    // place.
    layout->addWidget(preview, 0, layout->columnCount(), layout->rowCount(), 1);
    QObject::connect(
        &dialog, &QFileDialog::currentChanged, preview, [preview](const QString& path) {
            QPixmap picture;
            // Only .bmp and .png files are loaded; any other selection, or a file that fails to
            // load, empties the preview.
            const bool known = path.endsWith(QStringLiteral(".bmp"), Qt::CaseInsensitive) ||
                               path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive);
            if (known && picture.load(path)) {
                // Game pictures are small: enlarge them without smoothing.
                preview->setPixmap(
                    picture.scaled(preview->size(), Qt::KeepAspectRatio, Qt::FastTransformation));
            } else {
                preview->clear();
            }
        });
}

// Shorter operations pass without a dialog flashing up.
constexpr int kProgressDelayMs = 300;

class ProgressDialogReport : public ProgressReport {
public:
    ProgressDialogReport(const QString& caption, const QString& label, int total, QWidget* parent)
        : dialog_(label, QString::fromUtf8("キャンセル"), 0, total, parent) {
        dialog_.setObjectName(QStringLiteral("batchProgress"));
        dialog_.setWindowTitle(caption);
        dialog_.setWindowModality(Qt::WindowModal);
        dialog_.setMinimumDuration(kProgressDelayMs);
        // Without auto-reset the dialog does not reset when the value reaches total, so a cancel
        // pressed near the end stays visible to wasCanceled until the report is destroyed.
        dialog_.setAutoReset(false);
        dialog_.setValue(0);
    }
    // A shown modal dialog handles its events, and so its Cancel button, in each setValue.
    bool Advance(int done) override {
        dialog_.setValue(done);
        return !dialog_.wasCanceled();
    }

private:
    QProgressDialog dialog_;
};

}  // namespace

QtInteraction::QtInteraction(QString caption, QWidget* parent)
    : caption_(std::move(caption)), parent_(parent) {}

int QtInteraction::ShowMessageBox(const std::string& text, int kind) {
    const BoxLook look = LookOf(kind);
    QMessageBox box(look.icon, caption_, BoxText(text), look.buttons, parent_);
    box.setDefaultButton(look.defaultButton);
    box.setEscapeButton(look.escapeButton);
    // The escape button is handed on as well, because RunBox returns it when no button was
    // clicked.
    return ResultOf(RunBox(box, look.escapeButton));
}

void QtInteraction::ShowPlainMessage(const std::string& text) {
    QMessageBox box(QMessageBox::NoIcon, caption_, BoxText(text), QMessageBox::Ok, parent_);
    RunBox(box, QMessageBox::Ok);
}

void QtInteraction::ShowGeneralError(const std::string& text) {
    QMessageBox box(QMessageBox::Critical, caption_, BoxText(text), QMessageBox::Ok, parent_);
    RunBox(box, QMessageBox::Ok);
}

std::optional<FileChoice> QtInteraction::ChooseFileToOpen(const FileDialogRequest& request) {
    return ChooseFile(request, false);
}

std::optional<FileChoice> QtInteraction::ChooseFileToSave(const FileDialogRequest& request) {
    return ChooseFile(request, true);
}

std::optional<FolderChoice> QtInteraction::ChooseFolder(const FolderDialogRequest& request) {
    QFileDialog dialog(parent_, QString::fromStdString(request.title));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    const QStringList filters = ToQtNameFilters(request.filter);
    if (filters.isEmpty()) {
        dialog.setOption(QFileDialog::ShowDirsOnly);
    } else {
        // The files of the chosen type show beside the folders, greyed: the ones a batch
        // would replace.
        dialog.setNameFilters(filters);
        // filterIndex is 1-based; an index out of range leaves Qt's first filter selected.
        if (request.filterIndex >= 1 && request.filterIndex <= filters.size()) {
            dialog.selectNameFilter(filters[request.filterIndex - 1]);
        }
        // A folder dialog disables its file-type box, which here is the batch's choice.
        if (auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))) {
            types->setEnabled(true);
        }
    }
    if (!request.initialDirectory.empty()) {
        dialog.setDirectory(QString::fromStdString(request.initialDirectory));
    }
    // A cancelled dialog or an empty selection yields no choice.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    // A folder dialog without filters finds no match, and index 1 is returned.
    const auto chosen = static_cast<int>(filters.indexOf(dialog.selectedNameFilter()));
    return FolderChoice{QDir::toNativeSeparators(dialog.selectedFiles().constFirst()).toStdString(),
                        chosen < 0 ? 1 : chosen + 1};
}

std::unique_ptr<ProgressReport> QtInteraction::StartProgress(const std::string& caption,
                                                             int total) {
    // The application caption titles the dialog, and the caption passed in becomes the label above
    // the bar.
    return std::make_unique<ProgressDialogReport>(caption_, QString::fromStdString(caption), total,
                                                  parent_);
}

std::optional<FileChoice> QtInteraction::ChooseFile(const FileDialogRequest& request, bool save) {
    QFileDialog dialog(parent_,
                       save ? QString::fromUtf8("名前を付けて保存") : QString::fromUtf8("開く"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // The save dialog keeps Qt's question before overwriting an existing file.
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);

    const QStringList filters = ToQtNameFilters(request.filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        if (request.filterIndex >= 1 && request.filterIndex <= filters.size()) {
            dialog.selectNameFilter(filters[request.filterIndex - 1]);
        }
    }
    if (!request.defaultExtension.empty()) {
        const QString fallback = QString::fromStdString(request.defaultExtension);
        // The request's extension is the fallback for file types that name no single "*.ext"
        // pattern.
        dialog.setDefaultSuffix(fallback);
        // A name typed without an extension takes the one of the file type chosen, so choosing
        // "16色 PNG (*.png)" writes a PNG.
        const auto followType = [&dialog, fallback](const QString& nameFilter) {
            const QString extension = FirstExtensionOf(nameFilter);
            dialog.setDefaultSuffix(extension.isEmpty() ? fallback : extension);
        };
        if (!filters.isEmpty()) {
            // Sets the suffix for the filter selected before the dialog opens; later changes
            // arrive through filterSelected.
            followType(dialog.selectedNameFilter());
        }
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, followType);
    }
    if (!request.initialDirectory.empty()) {
        dialog.setDirectory(QString::fromStdString(request.initialDirectory));
    }
    if (!request.fileName.empty()) {
        dialog.selectFile(QString::fromStdString(request.fileName));
    }
    if (request.previewPicture) {
        AddPicturePreview(dialog);
    }

    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    FileChoice choice;
    choice.path = QDir::toNativeSeparators(dialog.selectedFiles().constFirst()).toStdString();
    const auto chosen = filters.indexOf(dialog.selectedNameFilter());
    // When the selected filter is not in the list, the request's own index is returned unchanged.
    choice.filterIndex = chosen >= 0 ? static_cast<int>(chosen) + 1 : request.filterIndex;
    return choice;
}

}  // namespace common
