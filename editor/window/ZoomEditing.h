#pragma once

#include <QObject>
#include <optional>

#include "common/StrokeSession.h"
#include "editor/core/Editor.h"
#include "editor/window/GuardedRun.h"

namespace editor {

class EditorZoomWindow;

// The editing in the zoom window on the active page's entry: each stroke of a pixel tool is
// shown while the button is held and written at its release as one undo step; a double-click on
// a palette slot opens the palette dialog, which previews each colour and writes the one chosen
// with OK as one undo step. The page decides what may change; this only routes.
class ZoomEditing : public QObject {
    Q_OBJECT
public:
    ZoomEditing(Editor& editor, GuardedRun run, QObject* parent = nullptr);

    void Attach(EditorZoomWindow* zoom);

private:
    void StartStroke(common::PixelTool tool, common::ToolButton button, QPoint pixel);
    void MoveStroke(QPoint pixel);
    void EndStroke();
    void EditSlot(int slot);
    void PreviewWord(Page& page, std::int64_t offset, int slot, std::uint16_t word);
    void ShowPreview(const Page& page, const GameBuffer& bytes);
    // A preview changes nothing, so the windows need no refresh after it; a failure still ends
    // as the general error report.
    template <typename Step>
    void Previewing(Step&& step);

    Editor& editor_;
    GuardedRun run_;
    EditorZoomWindow* zoom_ = nullptr;
    // The stroke under way, on the page and entry it began on.
    std::optional<common::StrokeSession> stroke_;
    Page* strokePage_ = nullptr;
    int strokeEntry_ = -1;
};

}  // namespace editor
