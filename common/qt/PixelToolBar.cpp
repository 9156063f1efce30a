/*
 * Builds one checkable action per entry of kPixelTools, labelled with its caption and key and
 * triggered by that key while the window has focus. The exclusive action group keeps one tool
 * checked; a user's choice stores the tool and emits toolChosen, while SetTool only moves the
 * check mark.
 */
#include "common/qt/PixelToolBar.h"

#include <QAction>
#include <QActionGroup>

#include "common/StrokeSession.h"

namespace common {

namespace {

// A tool that changes pixels is called as its undo step is; the eyedropper makes no step.
QString Caption(PixelTool tool) {
    // A null step name marks the tool that changes no pixels.
    if (const char* step = StrokeStepName(tool)) {
        return QString::fromUtf8(step);
    }
    return QStringLiteral("スポイト");
}

}  // namespace

PixelToolBar::PixelToolBar(QWidget* parent) : QToolBar(parent), group_(new QActionGroup(this)) {
    setObjectName("pixelToolBar");
    group_->setExclusive(true);
    for (const PixelTool tool : kPixelTools) {
        const QString key(QChar::fromLatin1(ToolKey(tool)));
        QAction* action = addAction(Caption(tool) + " (" + key + ")");
        action->setObjectName("tool" + key);
        action->setCheckable(true);
        action->setChecked(tool == tool_);
        action->setShortcut(QKeySequence(key));
        action->setShortcutContext(Qt::WindowShortcut);
        // The tool's enum value rides on the action, so the triggered handler and SetTool can map
        // an action back to its tool.
        action->setData(static_cast<int>(tool));
        group_->addAction(action);
    }
    connect(group_, &QActionGroup::triggered, this, [this](QAction* action) {
        tool_ = static_cast<PixelTool>(action->data().toInt());
        emit toolChosen(tool_);
    });
}

void PixelToolBar::SetTool(PixelTool tool) {
    for (QAction* action : group_->actions()) {
        if (static_cast<PixelTool>(action->data().toInt()) == tool) {
            // setChecked does not emit QActionGroup::triggered, so setting the tool from code
            // sends no toolChosen.
            action->setChecked(true);
        }
    }
    tool_ = tool;
}

}  // namespace common
