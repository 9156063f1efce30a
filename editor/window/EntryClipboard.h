#pragma once

#include <QObject>

#include "editor/core/Editor.h"
#include "editor/window/GuardedRun.h"

class QAction;

namespace editor {

// "コピー" (Ctrl+C) puts the active page's shown entry on the clipboard as a 16-colour picture;
// "貼り付け" (Ctrl+V) brings the clipboard's picture into the selected entry by the import rules,
// as one undo step.
class EntryClipboard : public QObject {
    Q_OBJECT
public:
    EntryClipboard(Editor& editor, GuardedRun run, QObject* parent);

    QAction* CopyAction() const { return copy_; }
    QAction* PasteAction() const { return paste_; }

private:
    void Copy();
    void Paste();

    Editor& editor_;
    GuardedRun run_;
    QAction* copy_ = nullptr;
    QAction* paste_ = nullptr;
};

}  // namespace editor
