#pragma once

#include <QToolBar>

#include "common/ToolStroke.h"

class QActionGroup;

namespace common {

// The zoom window's tools, one chosen at a time: pencil, fill, eyedropper and "この色を置き換え",
// each also on its key (B, G, I, R) while the window has the focus.
class PixelToolBar : public QToolBar {
    Q_OBJECT
public:
    explicit PixelToolBar(QWidget* parent = nullptr);

    PixelTool Tool() const { return tool_; }
    void SetTool(PixelTool tool);

signals:
    void toolChosen(common::PixelTool tool);

private:
    QActionGroup* group_ = nullptr;
    PixelTool tool_ = PixelTool::kPencil;
};

}  // namespace common
