#pragma once

#include <QObject>
#include <QString>

#include "common/DropAction.h"
#include "editor/core/Editor.h"
#include "editor/window/GuardedRun.h"

class QMimeData;

namespace editor {

// Files dropped onto the main window, for the active page: a picture is imported into the
// selected entry as "画像 開く" would, a palette file loaded as "選択パレット 開く" would, and a
// game file of the page's size opened, after the save question when the page has changes.
// DropActionOf decides; this only routes. Installed as the main window's event filter.
class PageDrops : public QObject {
    Q_OBJECT
public:
    PageDrops(Editor& editor, GuardedRun run, QObject* parent = nullptr);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The dropped file and what it asks of the active page; nothing for anything else.
    struct Request {
        int kind = -1;
        QString path;
        common::DropAction action = common::DropAction::kNone;
    };
    Request RequestOf(const QMimeData* data) const;
    void Run(const Request& request);

    Editor& editor_;
    GuardedRun run_;
};

}  // namespace editor
