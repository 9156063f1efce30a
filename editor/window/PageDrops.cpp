/*
 * Works as an event filter for drag and drop on the active page. Each drag-enter, drag-move and
 * drop builds a Request from the mime data. Only a single local file is accepted, and only when
 * DropActionOf gives it an action other than kNone. On a drop, Run goes through the guarded runner
 * and sends the file to import, palette load or game-file open. All three drag events are consumed
 * here, even when refused.
 */
#include "editor/window/PageDrops.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include "common/DropAction.h"

namespace editor {

PageDrops::PageDrops(Editor& editor, GuardedRun run, QObject* parent)
    : QObject(parent), editor_(editor), run_(std::move(run)) {}

PageDrops::Request PageDrops::RequestOf(const QMimeData* data) const {
    const int kind = editor_.ActivePage();
    // No URL or more than one, or an active page outside 0 to kPageCount - 1, gives the empty
    // request, whose action is kNone.
    if (!data || !data->hasUrls() || data->urls().size() != 1 || kind < 0 || kind >= kPageCount) {
        return {};
    }
    const QUrl url = data->urls().front();
    const QFileInfo file(url.toLocalFile());
    // A URL that is not local gives an empty path, and isFile also turns away folders.
    if (!url.isLocalFile() || !file.isFile()) {
        return {};
    }
    const PageDescription& description = editor_.GetPage(kind).Description();
    // Palette files are offered only to a page that has palette items and a palette file offset.
    const common::DropAction action = common::DropActionOf(
        file.fileName().toStdString(), file.size(), description.facts.fileSize,
        !description.paletteItems.empty() && bool(description.paletteFileOffset));
    return {kind, file.filePath(), action};
}

bool PageDrops::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
        auto* drag = static_cast<QDropEvent*>(event);
        if (RequestOf(drag->mimeData()).action != common::DropAction::kNone) {
            drag->acceptProposedAction();
        } else {
            drag->ignore();
        }
        // Returning true consumes the event, so the watched window never handles drags itself.
        return true;
    }
    if (event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        // The request is built again at drop time, so it reflects the page that is active then.
        const Request request = RequestOf(drop->mimeData());
        if (request.action == common::DropAction::kNone) {
            drop->ignore();
            return true;
        }
        drop->acceptProposedAction();
        run_([this, &request] { Run(request); });
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void PageDrops::Run(const Request& request) {
    // request.kind was already checked against kPageCount in RequestOf.
    Page& page = editor_.GetPage(request.kind);
    const std::string path = request.path.toStdString();
    switch (request.action) {
        case common::DropAction::kImportPicture:
            page.ImportPicture(path);
            break;
        case common::DropAction::kLoadPalette:
            page.LoadPaletteFrom(path);
            break;
        case common::DropAction::kOpenGameFile:
            editor_.OpenGameFileAt(request.kind, path);
            break;
        case common::DropAction::kNone:
            break;
    }
}

}  // namespace editor
