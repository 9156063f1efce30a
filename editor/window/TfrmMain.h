#pragma once

#include <QIcon>
#include <QMainWindow>
#include <QRect>
#include <QTemporaryDir>
#include <array>
#include <memory>

#include "common/UserInteraction.h"
#include "common/qt/SettledFileWatcher.h"
#include "editor/core/Editor.h"
#include "editor/window/EditorPaths.h"
#include "editor/window/PageView.h"

class QAction;
class QMenu;
class QTabWidget;

namespace editor {

class EditorZoomWindow;
class EntryClipboard;
class OverviewWindow;
class PageDrops;
class TfrmAbout;
class ZoomEditing;

// The editor's main window: menus, the page control with its four pages, and the About box. It
// holds the editor core, forwards every user action to it and then shows what the core says.
// No exception of an action crosses into Qt's event loop: it ends as the general error report.
class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    TfrmMain(common::UserInteraction& ui, const EditorPaths& paths, QWidget* parent = nullptr);
    ~TfrmMain() override;

    // Shows the window normally, minimized or maximized, as the settings say.
    void ShowAsPlaced();

    Editor& Core() { return editor_; }
    QMenu* FileMenu() const { return fileMenu_; }
    QMenu* EditMenu() const { return editMenu_; }
    QTabWidget* PageControl() const { return pgcMain_; }
    PageView* View(int kind) const { return views_.at(static_cast<std::size_t>(kind)); }
    TfrmAbout* About() const { return about_; }
    // The zoom window and the overview, once they have been opened.
    EditorZoomWindow* ZoomWindow() const { return zoom_; }
    OverviewWindow* Overview() const { return overview_; }

public slots:
    void pgcMainChange(int index);
    void actExitAppExecute();
    void actShowAboutExecute();
    void meiChangeAspectClick(bool checked);
    void meiFONT_ExchangeItemClick(bool checked);
    // The batch actions serve whichever page is active.
    void actSaveAllBmpFilesExecute();
    void actLoadAllBmpFilesExecute();
    void meiKeepStpClick(bool checked);
    // The Edit menu, on the active page.
    void actUndoExecute();
    void actRedoExecute();
    void actSaveActivePageExecute();
    void actEditExternalExecute();
    void meiExternalEditorClick();
    // The View menu's windows, each on the active page.
    void actShowZoomExecute();
    void actShowOverviewExecute();
    void meiBackupClick(bool checked);

    // The page actions. Ctrl+1 ... Ctrl+4 open a game file on the page they name, from any
    // page; the others sit in the active page's File menu and pop-up menus and act on it.
    void actLoadBinFileExecute(int kind);
    void actSaveBinFileExecute();
    void actSaveAsBinFileExecute();
    void actLoadBmpFileExecute();
    void actSaveBmpFileExecute();
    void actLoadPalFileExecute();
    void actSavePalFileExecute();
    // The page's own commands (FONT: the transfers into the game executables), by menu order.
    void actRunCommandExecute(int command);
    // An entry chosen in the active page's list or in the overview.
    void cboNumChange(int entry);
    void rdgPalClick(int palette);

protected:
    // FormCloseQuery; an accepted close writes the settings.
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    template <typename Action>
    void Guarded(Action&& action);
    // A Page member function or a callable on Page&, run guarded on the active page, if any.
    template <typename Operation>
    void OnActivePage(Operation&& operation);

    void CreateActions();
    void CreateMenus();
    void CreatePages();
    void FormCreate(const EditorPaths& paths);
    // FormDestroy's part: the settings, written once.
    void WriteSettings();
    void ApplyPlacement(const WindowPlacement& placement);
    WindowPlacement CurrentPlacement() const;
    void FillFileMenu(int kind);
    void RefreshFromCore();
    void RefreshEditMenu();
    // The link to the paint program: the entry it edits, and each saved version coming back.
    bool ExternalLinkHolds() const;
    void EndExternalLink();
    void ExternalVersionSaved();
    // The zoom window and the overview show the active page, when they are open.
    void FollowActivePage();

    common::UserInteraction& ui_;
    Editor editor_;
    std::array<PageActions, kPageCount> actions_;
    std::array<PageView*, kPageCount> views_{};
    QTabWidget* pgcMain_ = nullptr;
    QMenu* fileMenu_ = nullptr;
    QMenu* editMenu_ = nullptr;
    QAction* actUndo_ = nullptr;
    QAction* actRedo_ = nullptr;
    QAction* actSaveActivePage_ = nullptr;
    QAction* actExitApp_ = nullptr;
    QAction* actShowAbout_ = nullptr;
    QAction* actSaveAllBmpFiles_ = nullptr;
    QAction* actLoadAllBmpFiles_ = nullptr;
    QAction* meiChangeAspect_ = nullptr;
    QAction* meiFONT_ExchangeItem_ = nullptr;
    QAction* meiKeepStp_ = nullptr;
    QAction* actEditExternal_ = nullptr;
    QAction* meiExternalEditor_ = nullptr;
    QAction* actShowZoom_ = nullptr;
    QAction* actShowOverview_ = nullptr;
    QAction* meiBackup_ = nullptr;
    TfrmAbout* about_ = nullptr;
    EditorZoomWindow* zoom_ = nullptr;
    OverviewWindow* overview_ = nullptr;
    // The edits in place: the zoom window's tools, the clipboard and files dropped on the window.
    ZoomEditing* zoomEditing_ = nullptr;
    EntryClipboard* clipboard_ = nullptr;
    PageDrops* drops_ = nullptr;
    QIcon unchangedImage_;
    QIcon changedImage_;
    WindowPlacement placement_;
    QRect normalFrame_;
    bool settingsWritten_ = false;

    // The entry a paint program edits, under the palette choice it was started with, in the file
    // the page held then.
    struct ExternalTarget {
        int kind = -1;
        int entry = -1;
        int palette = -1;
        std::string gameFile;
    };
    ExternalTarget externalTarget_;
    // The private folder of the files handed to the paint program, removed at exit.
    std::unique_ptr<QTemporaryDir> externalFolder_;
    std::unique_ptr<common::SettledFileWatcher> externalWatch_;
};

}  // namespace editor
