#pragma once

#include <QWidget>
#include <functional>

#include "common/UserInteraction.h"
#include "viewer/core/QuindleCore.h"

class QAction;
class QCloseEvent;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace common {
class ZoomWindow;
}

namespace viewer {

class ZoomSheetEditing;

// The viewer's one window. It owns the core, forwards each event to it and then mirrors the
// core's controls; every dialog and message goes through the UserInteraction it is given.
class TfrmMain : public QWidget {
    Q_OBJECT

public:
    explicit TfrmMain(common::UserInteraction& ui, QWidget* parent = nullptr);

    QuindleCore& Core() { return core_; }
    QToolButton* EditButton() const { return btnEdit; }
    // The zoom window, once it has been opened: the sheet and the clip in two tabs.
    common::ZoomWindow* ZoomWindow() const { return zoom_; }

public slots:
    // The controls' handlers: each forwards to the core's operation.
    void Button1Click();
    void Button2Click();
    void cboBlock_NumChange(int itemIndex);
    void cboPal_NumChange(int itemIndex);
    void cboShp_NumChange(int itemIndex);
    void btnLoadBmpClick();
    void btnSaveBmpClick();
    void btnSaveAllBmpClick();
    void btnSaveBinClick();
    void actShowZoomExecute();

protected:
    // Offers to save the changed file; Cancel keeps the window open.
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
    // Runs a handler of the core; a failure that no operation handled ends the action with the
    // general error report and never reaches Qt's event loop.
    void Dispatch(const std::function<void()>& handler);
    void MirrorControls();
    void MirrorZoom();

    common::UserInteraction& ui_;
    QuindleCore core_;

    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QComboBox* cboBlock_Num = nullptr;
    QPushButton* btnSaveAllBmp = nullptr;
    QPushButton* btnSaveBin = nullptr;
    // The small Edit menu, whose items also answer Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z anywhere in
    // the window.
    QToolButton* btnEdit = nullptr;
    QAction* actUndo = nullptr;
    QAction* actRedo = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLabel* imgEVTCHR = nullptr;
    QComboBox* cboPal_Num = nullptr;
    QPushButton* btnLoadBmp = nullptr;
    QPushButton* btnSaveBmp = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QLabel* imgClip = nullptr;
    QComboBox* cboShp_Num = nullptr;
    QAction* actShowZoom_ = nullptr;
    common::ZoomWindow* zoom_ = nullptr;
    ZoomSheetEditing* zoomEditing_ = nullptr;
};

}  // namespace viewer
