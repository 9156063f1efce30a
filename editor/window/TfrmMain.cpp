/*
 * Main window: builds one set of actions and one PageView per page kind, places them in a
 * fixed-size tab widget, and passes every user action to the editor core. Almost every handler
 * runs its work through Guarded, which turns exceptions into error messages and then calls
 * RefreshFromCore. That refresh is where the views, tab icons, action states, Edit menu and any
 * open zoom and overview windows are brought up to date from the core. It also links the selected
 * picture to an external editor through a temporary file whose saves are imported back.
 */
#include "editor/window/TfrmMain.h"

#include <QAction>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFile>
#include <QGuiApplication>
#include <QInputDialog>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QUrl>
#include <exception>
#include <functional>

#include "common/EditCaptions.h"
#include "common/MyIO.h"
#include "common/Paths.h"
#include "common/qt/WindowFont.h"
#include "editor/core/ExternalCommand.h"
#include "editor/window/Appearance.h"
#include "editor/window/EditorZoomWindow.h"
#include "editor/window/EntryClipboard.h"
#include "editor/window/OverviewWindow.h"
#include "editor/window/PageDrops.h"
#include "editor/window/TfrmAbout.h"
#include "editor/window/ZoomEditing.h"

namespace editor {

namespace {

// The page control sits 8 pixels in from every edge of the client area below the menu bar.
constexpr int kPageControlWidth = 505;
constexpr int kPageControlHeight = 265;
constexpr int kMargin = 8;

// Converts through fromStdString, so the bytes are read as UTF-8.
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// The core's active page can lie outside the pages, for example when settings hold another value;
// only 0 to kPageCount - 1 counts.
bool IsPageIndex(int index) {
    return index >= 0 && index < kPageCount;
}

// Messages of the external editor link, after the program's or the file's name.
constexpr char kCannotStart[] = " を起動できません。";
constexpr char kNoProgram[] = " を開くプログラムがありません。";

// The object names of the FONT page's transfer actions, in menu order.
constexpr const char* kFontCommandNames[] = {"actFONT_SaveBinWFile", "actFONT_SaveBinBFile",
                                             "actFONT_SaveBinPFile"};

}  // namespace

TfrmMain::TfrmMain(common::UserInteraction& ui, const EditorPaths& paths, QWidget* parent)
    : QMainWindow(parent), ui_(ui), editor_(ui) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Vorlake"));
    setWindowIcon(ProgramIcon());
    setFont(common::JapaneseWindowFont());
    unchangedImage_ = QIcon(DocumentSymbol(false));
    changedImage_ = QIcon(DocumentSymbol(true));
    // A single border with the system menu and a minimize box; no maximize box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    // The helpers get this wrapper, so their work also ends in a refresh and their exceptions
    // become messages.
    const GuardedRun run = [this](const std::function<void()>& action) { Guarded(action); };
    zoomEditing_ = new ZoomEditing(editor_, run, this);
    clipboard_ = new EntryClipboard(editor_, run, this);
    drops_ = new PageDrops(editor_, run, this);
    setAcceptDrops(true);
    installEventFilter(drops_);
    // Actions must exist before CreateMenus and CreatePages add them; CreateMenus also needs
    // clipboard_ from above.
    CreateActions();
    CreateMenus();
    CreatePages();
    // The page control sits in the central widget below the menu bar, so the bar's height is
    // added: the width is 505 + 16 = 521.
    setFixedSize(kPageControlWidth + 2 * kMargin,
                 kPageControlHeight + 2 * kMargin + menuBar()->sizeHint().height());
    // Created hidden once and reused by every exec.
    about_ = new TfrmAbout(this);
    // Runs last, since it loads settings into the actions and tabs built above and then triggers
    // the first refresh.
    FormCreate(paths);
}

// WriteSettings writes at most once, so a close that already saved does not save again here.
TfrmMain::~TfrmMain() {
    WriteSettings();
}

// Runs the action and reports any exception, with a fixed text for one that is not a
// std::exception. It then refreshes even after a failure, so the widgets show whatever state the
// core was left in; errors from the refresh are reported separately.
template <typename Action>
void TfrmMain::Guarded(Action&& action) {
    try {
        action();
    } catch (const std::exception& error) {
        ui_.ShowGeneralError(error.what());
    } catch (...) {
        ui_.ShowGeneralError("unexpected failure");
    }
    try {
        RefreshFromCore();
    } catch (const std::exception& error) {
        ui_.ShowGeneralError(error.what());
    }
}

// Does nothing when no page is active. std::invoke lets the operation be either a member pointer
// such as &Page::SaveBinFile or a lambda taking Page&.
template <typename Operation>
void TfrmMain::OnActivePage(Operation&& operation) {
    const int kind = editor_.ActivePage();
    if (IsPageIndex(kind)) {
        Guarded([this, kind, &operation] { std::invoke(operation, editor_.GetPage(kind)); });
    }
}

// Per page, the object names come from the short name and loadBin gets Ctrl plus a digit by kind:
// kind 0 gets Ctrl+1, kind 2 gets Ctrl+3.
void TfrmMain::CreateActions() {
    const auto make = [this](const std::string& caption, const QString& name) {
        auto* action = new QAction(Q(caption), this);
        action->setObjectName(name);
        return action;
    };
    for (int kind = 0; kind < kPageCount; ++kind) {
        const PageDescription& description = editor_.GetPage(kind).Description();
        const std::string menu = description.facts.menuName;
        const QString act =
            QStringLiteral("act") + QString::fromLatin1(description.facts.shortName);
        PageActions& a = actions_[static_cast<std::size_t>(kind)];
        a.loadBin = make(menu + " 開く(&O)...", act + QStringLiteral("_LoadBinFile"));
        a.loadBin->setShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_1 + kind)));
        // The shortcuts open a game file from any page, whichever File menu is shown.
        addAction(a.loadBin);
        a.saveBin = make(menu + " 上書き保存(&S)", act + QStringLiteral("_SaveBinFile"));
        a.saveAsBin =
            make(menu + " 名前を付けて保存(&A)...", act + QStringLiteral("_SaveAsBinFile"));
        a.loadBmp = make("画像 開く(&O)...", act + QStringLiteral("_LoadBmpFile"));
        a.saveBmp = make("画像 名前を付けて保存(&A)...", act + QStringLiteral("_SaveBmpFile"));
        // Palette actions exist only for pages with palette items, the same test PageView uses to
        // build its palette group; elsewhere both stay null.
        if (!description.paletteItems.empty()) {
            a.loadPal = make("選択パレット 開く(&O)...", act + QStringLiteral("_LoadPalFile"));
            a.savePal =
                make("選択パレット 名前を付けて保存(&A)...", act + QStringLiteral("_SavePalFile"));
        }
        for (std::size_t i = 0; i < description.commandCaptions.size(); ++i) {
            // The FONT page's first commands take the fixed names; every other command is named by
            // index, so a page's first command becomes act + shortName + "_Command0".
            const QString name = kind == kFontPage && i < std::size(kFontCommandNames)
                                     ? QString::fromLatin1(kFontCommandNames[i])
                                     : act + QStringLiteral("_Command") + QString::number(i);
            a.commands.push_back(make(description.commandCaptions[i], name));
        }
    }
    actExitApp_ = make("終了(&X)", QStringLiteral("actExitApp"));
    actShowAbout_ = make("バージョン情報(&V)", QStringLiteral("actShowAbout"));
    actSaveAllBmpFiles_ = make("全画像 書き出し...", QStringLiteral("actSaveAllBmpFiles"));
    actLoadAllBmpFiles_ = make("全画像 読み込み...", QStringLiteral("actLoadAllBmpFiles"));
    meiChangeAspect_ = make("縦横比を調整して表示(&A)", QStringLiteral("meiChangeAspect"));
    meiChangeAspect_->setCheckable(true);
    meiFONT_ExchangeItem_ =
        make("FONT 文字コードと文字の表示順を入替(&E)", QStringLiteral("meiFONT_ExchangeItem"));
    meiFONT_ExchangeItem_->setCheckable(true);
    meiKeepStp_ = make("STPビットを保持する", QStringLiteral("meiKeepStp"));
    meiKeepStp_->setCheckable(true);
    // Captions start empty; RefreshEditMenu sets them from the active page's history.
    actUndo_ = make("", QStringLiteral("actUndo"));
    actUndo_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    actRedo_ = make("", QStringLiteral("actRedo"));
    actRedo_->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    actSaveActivePage_ = make("上書き保存(&S)", QStringLiteral("actSaveActivePage"));
    actSaveActivePage_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    actEditExternal_ = make("画像 外部エディタで編集", QStringLiteral("actEditExternal"));
    actEditExternal_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    // Added to the window so Ctrl+E works without opening a menu.
    addAction(actEditExternal_);
    meiExternalEditor_ = make("外部エディタ...", QStringLiteral("meiExternalEditor"));
    // Every page's image menu shares this one action, which acts on whichever page is active.
    for (PageActions& a : actions_) {
        a.editExternal = actEditExternal_;
    }
    actShowZoom_ = make("拡大表示", QStringLiteral("actShowZoom"));
    actShowZoom_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    actShowOverview_ = make("一覧", QStringLiteral("actShowOverview"));
    actShowOverview_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    meiBackup_ = make("上書き前にバックアップを作る", QStringLiteral("meiBackup"));
    meiBackup_->setCheckable(true);

    // Connects to a slot with no parameters; the checked flag from triggered is dropped. The
    // checkable items are connected directly because their slots take that flag.
    const auto bind = [this](QAction* action, void (TfrmMain::*slot)()) {
        connect(action, &QAction::triggered, this, slot);
    };
    for (int kind = 0; kind < kPageCount; ++kind) {
        const PageActions& a = actions_[static_cast<std::size_t>(kind)];
        // kind is captured, so Ctrl+number opens a file for that page even while another tab is
        // shown; the other per-page actions go through OnActivePage.
        connect(a.loadBin, &QAction::triggered, this,
                [this, kind] { actLoadBinFileExecute(kind); });
        bind(a.saveBin, &TfrmMain::actSaveBinFileExecute);
        bind(a.saveAsBin, &TfrmMain::actSaveAsBinFileExecute);
        bind(a.loadBmp, &TfrmMain::actLoadBmpFileExecute);
        bind(a.saveBmp, &TfrmMain::actSaveBmpFileExecute);
        if (a.loadPal && a.savePal) {
            bind(a.loadPal, &TfrmMain::actLoadPalFileExecute);
            bind(a.savePal, &TfrmMain::actSavePalFileExecute);
        }
        for (std::size_t i = 0; i < a.commands.size(); ++i) {
            connect(a.commands[i], &QAction::triggered, this,
                    [this, command = static_cast<int>(i)] { actRunCommandExecute(command); });
        }
    }
    bind(actUndo_, &TfrmMain::actUndoExecute);
    bind(actRedo_, &TfrmMain::actRedoExecute);
    bind(actSaveActivePage_, &TfrmMain::actSaveActivePageExecute);
    bind(actExitApp_, &TfrmMain::actExitAppExecute);
    bind(actShowAbout_, &TfrmMain::actShowAboutExecute);
    bind(actSaveAllBmpFiles_, &TfrmMain::actSaveAllBmpFilesExecute);
    bind(actLoadAllBmpFiles_, &TfrmMain::actLoadAllBmpFilesExecute);
    bind(actShowZoom_, &TfrmMain::actShowZoomExecute);
    bind(actShowOverview_, &TfrmMain::actShowOverviewExecute);
    connect(meiChangeAspect_, &QAction::triggered, this, &TfrmMain::meiChangeAspectClick);
    connect(meiFONT_ExchangeItem_, &QAction::triggered, this, &TfrmMain::meiFONT_ExchangeItemClick);
    connect(meiKeepStp_, &QAction::triggered, this, &TfrmMain::meiKeepStpClick);
    bind(actEditExternal_, &TfrmMain::actEditExternalExecute);
    bind(meiExternalEditor_, &TfrmMain::meiExternalEditorClick);
    connect(meiBackup_, &QAction::triggered, this, &TfrmMain::meiBackupClick);
}

// The File menu stays empty here until FillFileMenu fills it for a page. RefreshEditMenu gives
// undo and redo their captions before the first refresh.
void TfrmMain::CreateMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenuMain"));
    fileMenu_ = bar->addMenu(QStringLiteral("ファイル(&F)"));
    fileMenu_->setObjectName(QStringLiteral("mnuFile"));
    editMenu_ = bar->addMenu(QStringLiteral("編集(&E)"));
    editMenu_->setObjectName(QStringLiteral("mnuEdit"));
    editMenu_->addAction(actUndo_);
    editMenu_->addAction(actRedo_);
    editMenu_->addSeparator();
    editMenu_->addAction(clipboard_->CopyAction());
    editMenu_->addAction(clipboard_->PasteAction());
    editMenu_->addSeparator();
    editMenu_->addAction(actSaveActivePage_);
    editMenu_->addAction(actEditExternal_);
    RefreshEditMenu();
    QMenu* view = bar->addMenu(QStringLiteral("表示(&V)"));
    view->setObjectName(QStringLiteral("mnuView"));
    view->addAction(actShowZoom_);
    view->addAction(actShowOverview_);
    QMenu* options = bar->addMenu(QStringLiteral("オプション(&O)"));
    options->addAction(meiChangeAspect_);
    options->addAction(meiFONT_ExchangeItem_);
    options->addAction(meiKeepStp_);
    options->addAction(meiExternalEditor_);
    options->addAction(meiBackup_);
    QMenu* help = bar->addMenu(QStringLiteral("ヘルプ(&H)"));
    help->addAction(actShowAbout_);
}

// The views are made without a parent and addTab reparents them. Their entry and palette signals
// go to handlers that act on the active page.
void TfrmMain::CreatePages() {
    auto* client = new QWidget(this);
    setCentralWidget(client);
    pgcMain_ = new QTabWidget(client);
    pgcMain_->setObjectName(QStringLiteral("pgcMain"));
    pgcMain_->setGeometry(kMargin, kMargin, kPageControlWidth, kPageControlHeight);
    pgcMain_->setIconSize(QSize(16, 16));
    for (int kind = 0; kind < kPageCount; ++kind) {
        const PageDescription& description = editor_.GetPage(kind).Description();
        auto* view = new PageView(description, actions_[static_cast<std::size_t>(kind)]);
        views_[static_cast<std::size_t>(kind)] = view;
        pgcMain_->addTab(view, QString::fromLatin1(description.facts.tabCaption));
        connect(view, &PageView::entryChosen, this, &TfrmMain::cboNumChange);
        connect(view, &PageView::paletteChosen, this, &TfrmMain::rdgPalClick);
    }

    connect(pgcMain_, &QTabWidget::currentChanged, this, &TfrmMain::pgcMainChange);
    // With no page active (a settings value outside the pages) the shown tab still counts as
    // chosen when the user clicks it.
    connect(pgcMain_, &QTabWidget::tabBarClicked, this, [this](int index) {
        // index == currentIndex picks out a click on the tab already shown, which emits no
        // currentChanged; the ActivePage check skips it when the core already has that page.
        if (IsPageIndex(index) && editor_.ActivePage() != index &&
            index == pgcMain_->currentIndex()) {
            pgcMainChange(index);
        }
    });
}

// The tab is set with signals blocked so pgcMainChange runs exactly once, explicitly below, even
// when the active page lies outside the pages. StartPages comes last, after the File menu is set
// up.
void TfrmMain::FormCreate(const EditorPaths& paths) {
    Guarded([this, &paths] {
        placement_ = editor_.LoadSettings(paths.iniFileName, paths.exeDir);
        ApplyPlacement(placement_);
        if (IsPageIndex(editor_.ActivePage())) {
            const QSignalBlocker blocker(pgcMain_);
            pgcMain_->setCurrentIndex(editor_.ActivePage());
        }
        meiChangeAspect_->setChecked(editor_.Options().adjustAspect);
        meiFONT_ExchangeItem_->setChecked(editor_.Options().fontExchange);
        meiKeepStp_->setChecked(editor_.Options().keepStp);
        meiBackup_->setChecked(editor_.Options().backup);
    });
    pgcMainChange(editor_.ActivePage());
    Guarded([this] { editor_.StartPages(); });
}

// 1 and 2 are the values CurrentPlacement writes for minimized and maximized; any other value
// shows the window normally.
void TfrmMain::ShowAsPlaced() {
    switch (placement_.showState) {
        case 1:
            showMinimized();
            break;
        case 2:
            showMaximized();
            break;
        default:
            show();
            break;
    }
}

void TfrmMain::ApplyPlacement(const WindowPlacement& placement) {
    const QPoint topLeft(placement.left, placement.top);
    // A place on a screen that is no longer there would hide the window.
    if (QGuiApplication::screenAt(topLeft)) {
        move(topLeft);
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().topLeft());
    }
    // Recorded at once, so CurrentPlacement has a frame even if the window is never shown in the
    // normal state.
    normalFrame_ = QRect(pos(), size());
}

// The live frame is used only when the window is visible and neither minimized nor maximized;
// otherwise the last normal frame is saved. right and bottom are x + width and y + height: a frame
// at (100, 50) that is 521 wide gives right = 621.
WindowPlacement TfrmMain::CurrentPlacement() const {
    QRect frame = normalFrame_;
    if (windowState() == Qt::WindowNoState && isVisible()) {
        frame = frameGeometry();
    }
    WindowPlacement placement;
    placement.left = frame.x();
    placement.top = frame.y();
    placement.right = frame.x() + frame.width();
    placement.bottom = frame.y() + frame.height();
    placement.showState = isMinimized() ? 1 : (isMaximized() ? 2 : 0);
    return placement;
}

void TfrmMain::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    // Only moves in the normal state update the remembered frame, so minimizing or maximizing does
    // not overwrite it.
    if (windowState() == Qt::WindowNoState) {
        normalFrame_ = frameGeometry();
    }
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    bool mayClose = false;
    // If CloseQuery throws, mayClose stays false and the window stays open.
    Guarded([this, &mayClose] { mayClose = editor_.CloseQuery(); });
    if (!mayClose) {
        event->ignore();
        return;
    }
    WriteSettings();
    event->accept();
}

// The flag is set before writing, so a failed write is not retried from the destructor. A visible
// zoom window stores its own settings first.
void TfrmMain::WriteSettings() {
    if (settingsWritten_) {
        return;
    }
    settingsWritten_ = true;
    try {
        if (zoom_ && zoom_->isVisible()) {
            zoom_->KeepSettings();
        }
        if (!editor_.SaveSettings(CurrentPlacement())) {
            ui_.ShowGeneralError(common::FileNameOf(editor_.Status().IniFileName) +
                                 " への書込に失敗しました。");
        }
    } catch (const std::exception& error) {
        ui_.ShowGeneralError(error.what());
    }
}

// The menu is rebuilt from scratch; the commands get their trailing separator only when the page
// has any.
void TfrmMain::FillFileMenu(int kind) {
    const PageActions& a = actions_[static_cast<std::size_t>(kind)];
    fileMenu_->clear();
    fileMenu_->addAction(a.loadBin);
    fileMenu_->addSeparator();
    fileMenu_->addAction(a.saveBin);
    fileMenu_->addAction(a.saveAsBin);
    fileMenu_->addSeparator();
    fileMenu_->addAction(actSaveAllBmpFiles_);
    fileMenu_->addAction(actLoadAllBmpFiles_);
    fileMenu_->addSeparator();
    if (!a.commands.empty()) {
        for (QAction* command : a.commands) {
            fileMenu_->addAction(command);
        }
        fileMenu_->addSeparator();
    }
    fileMenu_->addAction(actExitApp_);
}

void TfrmMain::RefreshFromCore() {
    // The link ends as soon as a refresh finds that the page, entry, palette or file it was made
    // for no longer matches.
    if (externalWatch_ && !ExternalLinkHolds()) {
        EndExternalLink();
    }
    for (int kind = 0; kind < kPageCount; ++kind) {
        const Page& page = editor_.GetPage(kind);
        const auto index = static_cast<std::size_t>(kind);
        views_[index]->SyncFrom(page);
        const PageState state = page.State();
        // No icon when the page has no file; otherwise the changed or unchanged document symbol.
        pgcMain_->setTabIcon(
            kind, state == PageState::kNoFile
                      ? QIcon()
                      : (state == PageState::kChanged ? changedImage_ : unchangedImage_));
        const PageActions& a = actions_[index];
        a.saveBin->setEnabled(page.SaveEnabled());
        a.saveAsBin->setEnabled(page.SaveEnabled());
        for (QAction* command : a.commands) {
            command->setEnabled(page.CommandsEnabled());
        }
    }
    // A page that opened a file becomes the active page, and its File menu follows.
    const int active = editor_.ActivePage();
    // The batch image actions need an active page whose image menu is active.
    const bool batchReady = IsPageIndex(active) && editor_.GetPage(active).ImageMenuActive();
    actSaveAllBmpFiles_->setEnabled(batchReady);
    actLoadAllBmpFiles_->setEnabled(batchReady);
    if (IsPageIndex(active) && active != pgcMain_->currentIndex()) {
        // This emits currentChanged, so pgcMainChange and a nested refresh run here; in that
        // nested pass the indexes already agree, which ends the recursion.
        pgcMain_->setCurrentIndex(active);
    }
    FollowActivePage();
    const int focus = editor_.TakeFocusRequest();
    // Only a page index moves the focus.
    if (IsPageIndex(focus)) {
        views_[static_cast<std::size_t>(focus)]->FocusEntryList();
    }
    RefreshEditMenu();
}

// With no active page the captions are fixed and undo, redo and save are all disabled.
void TfrmMain::RefreshEditMenu() {
    const Page* page = editor_.ActivePageOrNull();
    const common::EditHistory* history = page ? &page->History() : nullptr;
    actUndo_->setText(Q(history ? common::UndoCaption(*history) : "元に戻す(&U)"));
    actRedo_->setText(Q(history ? common::RedoCaption(*history) : "やり直し(&R)"));
    actUndo_->setEnabled(page && page->CanUndo());
    actRedo_->setEnabled(page && page->CanRedo());
    actSaveActivePage_->setEnabled(page && page->SaveEnabled());
}

void TfrmMain::FollowActivePage() {
    const int active = editor_.ActivePage();
    if (!IsPageIndex(active)) {
        return;
    }
    const Page& page = editor_.GetPage(active);
    // Only windows that exist and are visible are updated.
    if (zoom_ && zoom_->isVisible()) {
        zoom_->ShowPage(page);
    }
    if (overview_ && overview_->isVisible()) {
        overview_->SyncFrom(page);
    }
}

void TfrmMain::pgcMainChange(int index) {
    Guarded([this, index] {
        // The File menu is refilled only when the core reports a swap.
        if (editor_.SwapFileMenu(index)) {
            FillFileMenu(index);
        }
    });
}

void TfrmMain::actUndoExecute() {
    Guarded([this] { editor_.Undo(); });
}

void TfrmMain::actRedoExecute() {
    Guarded([this] { editor_.Redo(); });
}

void TfrmMain::actSaveActivePageExecute() {
    Guarded([this] { editor_.SaveActivePage(); });
}

void TfrmMain::actExitAppExecute() {
    // close() passes through closeEvent, so Exit asks the same questions as the window's close
    // box.
    close();
}

void TfrmMain::actShowAboutExecute() {
    about_->exec();
}

// Both windows are made when first asked for; the refresh after the action fills them.
void TfrmMain::actShowZoomExecute() {
    // The zoom window gets undo, redo, copy and paste so their shortcuts also work while it has
    // focus.
    Guarded([this] {
        if (!zoom_) {
            zoom_ = new EditorZoomWindow(editor_.ZoomWindow(), this);
            zoom_->setFont(font());
            zoom_->addActions(
                {actUndo_, actRedo_, clipboard_->CopyAction(), clipboard_->PasteAction()});
            zoomEditing_->Attach(zoom_);
        }
        zoom_->show();
        zoom_->raise();
    });
}

void TfrmMain::actShowOverviewExecute() {
    Guarded([this] {
        if (!overview_) {
            overview_ = new OverviewWindow(this);
            overview_->setFont(font());
            // Entries chosen in the overview go to the same handler as the page's combo box, so
            // they act on the active page.
            connect(overview_, &OverviewWindow::entryChosen, this, &TfrmMain::cboNumChange);
        }
        overview_->show();
        overview_->raise();
    });
}

void TfrmMain::meiChangeAspectClick(bool checked) {
    Guarded([this, checked] { editor_.SetAdjustAspect(checked); });
}

void TfrmMain::meiBackupClick(bool checked) {
    // Unlike the other option handlers this runs outside Guarded, so no refresh follows and
    // exceptions are not caught here.
    editor_.SetBackup(checked);
}

void TfrmMain::meiFONT_ExchangeItemClick(bool checked) {
    Guarded([this, checked] { editor_.SetFontExchange(checked); });
}

void TfrmMain::actSaveAllBmpFilesExecute() {
    OnActivePage(&Page::SaveAllBmpFiles);
}

void TfrmMain::actLoadAllBmpFilesExecute() {
    OnActivePage(&Page::LoadAllBmpFiles);
}

// Ends any earlier link, writes the selected picture as a PNG into a temporary folder made once
// and reused, and watches that file. An empty editor program opens the file with the desktop's
// default program; otherwise the program starts detached with the built arguments. If nothing
// starts, the link ends and a message names the file or program.
void TfrmMain::actEditExternalExecute() {
    Guarded([this] {
        const int kind = editor_.ActivePage();
        if (!IsPageIndex(kind) || !editor_.GetPage(kind).ImageMenuActive()) {
            return;
        }
        Page& page = editor_.GetPage(kind);
        EndExternalLink();
        if (!externalFolder_) {
            externalFolder_ = std::make_unique<QTemporaryDir>();
        }
        const QString name = QString::fromLatin1(page.Description().facts.shortName) +
                             QLatin1Char('_') + QString::number(page.SelectedEntry()) +
                             QStringLiteral(".png");
        const QString path = externalFolder_->filePath(name);
        // If the folder is unusable or the write fails, nothing is launched and the link ended
        // above stays ended.
        if (!externalFolder_->isValid() || !page.WritePicture(path.toStdString())) {
            return;
        }
        QFile written(path);
        written.open(QIODevice::ReadOnly);
        // Records what the file was made for; for example entry 3 with palette 1 of the opened
        // file, and the link holds only while those stay the same.
        externalTarget_ = {kind, page.SelectedEntry(), page.Palettes().selected, page.FileLabel()};
        externalWatch_ = std::make_unique<common::SettledFileWatcher>(path, written.readAll());
        connect(externalWatch_.get(), &common::SettledFileWatcher::settled, this,
                &TfrmMain::ExternalVersionSaved);
        const ExternalCommand command =
            MakeExternalCommand(editor_.Options().externalEditor, path.toStdString());
        bool started = false;
        if (command.program.empty()) {
            started = QDesktopServices::openUrl(QUrl::fromLocalFile(path));
        } else {
            QStringList arguments;
            for (const std::string& argument : command.arguments) {
                arguments << Q(argument);
            }
            started = QProcess::startDetached(Q(command.program), arguments);
        }
        if (!started) {
            EndExternalLink();
            common::ShowMessageBox(ui_,
                                   command.program.empty() ? name.toStdString() + kNoProgram
                                                           : command.program + kCannotStart,
                                   common::kError);
        }
    });
}

// The link fails once another page is active, the page has no file, or its entry, palette or file
// label differs from what was recorded.
bool TfrmMain::ExternalLinkHolds() const {
    const ExternalTarget& target = externalTarget_;
    if (!IsPageIndex(target.kind) || editor_.ActivePage() != target.kind) {
        return false;
    }
    const Page& page = editor_.GetPage(target.kind);
    return page.State() != PageState::kNoFile && page.SelectedEntry() == target.entry &&
           page.Palettes().selected == target.palette && page.FileLabel() == target.gameFile;
}

void TfrmMain::EndExternalLink() {
    // Destroying the watcher also drops its connection to ExternalVersionSaved.
    externalWatch_.reset();
    externalTarget_ = {};
}

void TfrmMain::ExternalVersionSaved() {
    // A save arriving after the link no longer holds ends the link instead of importing; an import
    // goes through Guarded, so a refresh follows.
    Guarded([this] {
        if (!externalWatch_ || !ExternalLinkHolds()) {
            EndExternalLink();
            return;
        }
        editor_.GetPage(externalTarget_.kind).ImportPicture(externalWatch_->Path().toStdString());
    });
}

void TfrmMain::meiExternalEditorClick() {
    Guarded([this] {
        bool accepted = false;
        const QString commandLine = QInputDialog::getText(
            this, QStringLiteral("外部エディタ"),
            QStringLiteral("外部エディタのコマンドライン（%f がファイル名、空欄なら PNG "
                           "の既定のプログラム）:"),
            QLineEdit::Normal, Q(editor_.Options().externalEditor), &accepted);
        // Cancel leaves the setting as it was; accepted text is trimmed, so input of only spaces
        // stores an empty line.
        if (accepted) {
            editor_.SetExternalEditor(commandLine.trimmed().toStdString());
        }
    });
}

void TfrmMain::meiKeepStpClick(bool checked) {
    Guarded([this, checked] { editor_.SetKeepStp(checked); });
}

void TfrmMain::actLoadBinFileExecute(int kind) {
    // Uses the kind bound to the action, not the active page.
    Guarded([this, kind] { editor_.OpenGameFile(kind); });
}

void TfrmMain::actSaveBinFileExecute() {
    OnActivePage(&Page::SaveBinFile);
}

void TfrmMain::actSaveAsBinFileExecute() {
    OnActivePage(&Page::SaveAsBinFile);
}

void TfrmMain::actLoadBmpFileExecute() {
    OnActivePage(&Page::LoadBmpFile);
}

void TfrmMain::actSaveBmpFileExecute() {
    OnActivePage(&Page::SaveBmpFile);
}

void TfrmMain::actLoadPalFileExecute() {
    OnActivePage(&Page::LoadPalFile);
}

void TfrmMain::actSavePalFileExecute() {
    OnActivePage(&Page::SavePalFile);
}

void TfrmMain::actRunCommandExecute(int command) {
    // Runs the command by its index on the active page.
    OnActivePage([command](Page& page) { page.RunCommand(command); });
}

void TfrmMain::cboNumChange(int entry) {
    // Called both from the page views and from the overview window.
    OnActivePage([entry](Page& page) { page.ChooseEntry(entry); });
}

void TfrmMain::rdgPalClick(int palette) {
    OnActivePage([palette](Page& page) { page.ChoosePalette(palette); });
}

}  // namespace editor
