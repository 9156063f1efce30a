#pragma once

#include <QObject>
#include <functional>
#include <optional>

#include "common/StrokeSession.h"
#include "viewer/core/QuindleCore.h"

namespace common {
class ZoomWindow;
}

namespace viewer {

// The editing in the zoom window on the shown sheet: each stroke of a pixel tool is shown while
// the button is held and written at its release as one undo step; a double-click on a palette
// slot opens the palette dialog, which previews each colour and writes the one chosen with OK as
// one undo step. The core decides what may change; this only routes.
class ZoomSheetEditing : public QObject {
    Q_OBJECT
public:
    // `run` runs a handler as the main window runs its own: a failure ends as the general error
    // report, and the window then mirrors the core.
    using Run = std::function<void(const std::function<void()>&)>;

    ZoomSheetEditing(QuindleCore& core, Run run, QObject* parent = nullptr);

    void Attach(common::ZoomWindow* zoom);

private:
    void StartStroke(common::PixelTool tool, common::ToolButton button, QPoint pixel);
    void MoveStroke(QPoint pixel);
    void EndStroke();
    void EditSlot(int slot);
    void ShowPreview(std::span<const std::uint8_t> bytes);
    // A preview changes nothing, so the window needs no mirroring after it; a failure still ends
    // as the general error report.
    template <typename Step>
    void Previewing(Step&& step);

    QuindleCore& core_;
    Run run_;
    common::ZoomWindow* zoom_ = nullptr;
    std::optional<common::StrokeSession> stroke_;
    std::int64_t strokeSheet_ = -1;
};

}  // namespace viewer
