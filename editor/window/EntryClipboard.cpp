/*
 * Creates the copy and paste actions under the given parent and runs each through the guarded
 * runner, so a failure ends in the general error report. Both act only on the editor's editable
 * page and do nothing when there is none.
 */
#include "editor/window/EntryClipboard.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeySequence>

#include "common/MyIO.h"
#include "common/qt/ClipboardPicture.h"

namespace editor {

namespace {

constexpr char kNoPicture[] = "クリップボードに画像がありません。";

}  // namespace

EntryClipboard::EntryClipboard(Editor& editor, GuardedRun run, QObject* parent)
    : QObject(parent), editor_(editor), run_(std::move(run)) {
    copy_ = new QAction(QStringLiteral("コピー(&C)"), parent);
    copy_->setObjectName(QStringLiteral("actCopyEntry"));
    copy_->setShortcut(QKeySequence::Copy);
    paste_ = new QAction(QStringLiteral("貼り付け(&P)"), parent);
    paste_->setObjectName(QStringLiteral("actPasteEntry"));
    paste_->setShortcut(QKeySequence::Paste);
    connect(copy_, &QAction::triggered, this, [this] { run_([this] { Copy(); }); });
    connect(paste_, &QAction::triggered, this, [this] { run_([this] { Paste(); }); });
}

void EntryClipboard::Copy() {
    if (const Page* page = editor_.EditablePage()) {
        // release() hands the mime data to the clipboard, which takes ownership of it.
        QApplication::clipboard()->setMimeData(common::PictureMimeData(page->Working()).release());
    }
}

void EntryClipboard::Paste() {
    Page* page = editor_.EditablePage();
    if (!page) {
        return;
    }
    const QMimeData* data = QApplication::clipboard()->mimeData();
    // A clipboard with no data and one with no readable picture both lead to the error box, and
    // the page is left unchanged.
    const auto picture = data ? common::PictureFromMimeData(*data) : std::nullopt;
    if (!picture) {
        common::ShowMessageBox(page->Context().ui, kNoPicture, common::kError);
        return;
    }
    page->PastePicture(*picture);
}

}  // namespace editor
