/*
 * Builds the viewer's fixed-size main window and routes each control's signal through Dispatch to
 * the core. After every handler, the core's ViewerState is mirrored back into the controls. Lists
 * are refilled only when their items differ, with signals blocked, and images are redrawn scaled
 * without smoothing. The zoom window is made on first request. It shares the undo and redo actions
 * and Dispatch with its editing helper. Closing asks the core's CloseQuery first.
 */
#include "viewer/window/MainWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <exception>

#include "common/EditCaptions.h"
#include "common/qt/BitmapToQImage.h"
#include "common/qt/WindowFont.h"
#include "common/qt/ZoomWindow.h"
#include "viewer/window/ZoomSheetEditing.h"

namespace viewer {

namespace {

// The client area is fixed at 624 x 304, and the window is placed at (kLeft, kTop) when built.
constexpr int kClientWidth = 624;
constexpr int kClientHeight = 304;
constexpr int kLeft = 190;
constexpr int kTop = 136;
constexpr int kItemHeight = 12;

// Rows of the drop-down lists are 12 pixels high.
class FixedHeightDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Only the height is forced; the width stays as the style computes it.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), kItemHeight};
    }
};

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, QRect place) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(place);
    return button;
}

QComboBox* MakeList(QWidget* parent, const char* name, QRect place) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setGeometry(place);
    list->setEditable(false);
    // The delegate is parented to the list, so it goes away with it.
    list->setItemDelegate(new FixedHeightDelegate(list));
    return list;
}

QLabel* MakeImage(QWidget* parent, const char* name, QRect place) {
    auto* image = new QLabel(parent);
    image->setObjectName(QString::fromLatin1(name));
    image->setGeometry(place);
    image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return image;
}

// Mirrors one choice list into a combo box. The blocker keeps clear, addItems and setCurrentIndex
// from emitting signals back into the handlers.
void MirrorList(QComboBox* combo, const ChoiceList& list) {
    const QSignalBlocker blocker(combo);
    QStringList items;
    for (const std::string& item : list.items) {
        items.append(QString::fromStdString(item));
    }
    QStringList shown;
    for (int i = 0; i < combo->count(); ++i) {
        shown.append(combo->itemText(i));
    }
    // Refilling only on a difference leaves an unchanged list as it is.
    if (shown != items) {
        combo->clear();
        combo->addItems(items);
    }
    // A selection outside the items shows no choice: selected 5 with 3 items sets index -1.
    combo->setCurrentIndex(list.HasSelection() ? list.selected : -1);
    combo->setEnabled(list.enabled);
}

// Without a bitmap the label is emptied, so a closed file leaves no stale picture.
void MirrorImage(QLabel* label, const std::optional<common::Bitmap>& bitmap) {
    if (!bitmap) {
        label->clear();
        return;
    }
    // Stretched to the control's size, pixel for pixel: no smoothing.
    const QImage image = common::BitmapToQImage(*bitmap).scaled(
        label->size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    label->setPixmap(QPixmap::fromImage(image));
}

}  // namespace

// The flags give a title bar, a system menu, minimize and close buttons, and no maximize button.
// ui_ is set before core_, which is built with the same interaction.
TfrmMain::TfrmMain(common::UserInteraction& ui, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      ui_(ui),
      core_(ui) {
    setObjectName(QStringLiteral("frmMain"));
    // The title marks unsaved changes with an asterisk after the name.
    setWindowTitle(QStringLiteral("Quindle[*]"));
    setFont(common::JapaneseWindowFont());
    setFixedSize(kClientWidth, kClientHeight);
    move(kLeft, kTop);
    CreateControls();
    // Mirroring once here makes the controls show the core's starting state before any event.
    MirrorControls();
}

void TfrmMain::CreateControls() {
    Button1 = MakeButton(this, "Button1", QStringLiteral("BATTLE.BIN 開く..."), {8, 8, 145, 25});
    Button2 = MakeButton(this, "Button2", QStringLiteral("EVTCHR.BIN 開く..."), {8, 40, 145, 25});
    cboBlock_Num = MakeList(this, "cboBlock_Num", {8, 72, 145, 20});
    btnSaveAllBmp = MakeButton(this, "btnSaveAllBmp", QStringLiteral("全シート 書き出し..."),
                               {8, 232, 145, 25});
    btnSaveBin =
        MakeButton(this, "btnSaveBin", QStringLiteral("EVTCHR.BIN 上書き保存"), {8, 264, 145, 25});

    btnEdit = new QToolButton(this);
    btnEdit->setObjectName(QStringLiteral("btnEdit"));
    btnEdit->setText(QStringLiteral("編集"));
    btnEdit->setGeometry(8, 232, 145, 25);
    btnEdit->setPopupMode(QToolButton::InstantPopup);
    auto* editMenu = new QMenu(QStringLiteral("編集"), btnEdit);
    editMenu->setObjectName(QStringLiteral("mnuEdit"));
    // The undo and redo texts start empty; MirrorControls sets them from the history's captions.
    actUndo = editMenu->addAction(QString());
    actUndo->setObjectName(QStringLiteral("actUndo"));
    actUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    actRedo = editMenu->addAction(QString());
    actRedo->setObjectName(QStringLiteral("actRedo"));
    actRedo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    btnEdit->setMenu(editMenu);
    // On the window too, so that the keys work while the menu is closed.
    addAction(actUndo);
    addAction(actRedo);

    GroupBox1 = new QGroupBox(QStringLiteral(" 画像 "), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(160, 8, 273, 289);
    imgEVTCHR = MakeImage(GroupBox1, "imgEVTCHR", {8, 16, 256, 200});
    cboPal_Num = MakeList(GroupBox1, "cboPal_Num", {8, 224, 81, 20});
    btnLoadBmp = MakeButton(GroupBox1, "btnLoadBmp", QStringLiteral("ビットマップ 開く..."),
                            {144, 224, 121, 25});
    btnSaveBmp = MakeButton(GroupBox1, "btnSaveBmp", QStringLiteral("ビットマップ 保存..."),
                            {144, 256, 121, 25});

    GroupBox2 = new QGroupBox(QStringLiteral(" クリップ "), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    GroupBox2->setGeometry(440, 8, 177, 257);
    imgClip = MakeImage(GroupBox2, "imgClip", {8, 16, 160, 160});
    cboShp_Num = MakeList(GroupBox2, "cboShp_Num", {8, 224, 81, 20});

    // The window has no menu bar; the View menu opens from a right click anywhere on it, and
    // its shortcut works everywhere in it.
    auto* view = new QMenu(QStringLiteral("表示(&V)"), this);
    view->setObjectName(QStringLiteral("mnuView"));
    actShowZoom_ = view->addAction(QStringLiteral("拡大表示"));
    actShowZoom_->setObjectName(QStringLiteral("actShowZoom"));
    actShowZoom_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    // Added to the window so Ctrl+W works anywhere in it. With ActionsContextMenu, the right-click
    // menu lists every action added to the window, undo and redo included.
    addAction(actShowZoom_);
    addAction(view->menuAction());
    setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(actShowZoom_, &QAction::triggered, this, &TfrmMain::actShowZoomExecute);

    connect(Button1, &QPushButton::clicked, this, &TfrmMain::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TfrmMain::Button2Click);
    connect(btnSaveBin, &QPushButton::clicked, this, &TfrmMain::btnSaveBinClick);
    connect(btnSaveAllBmp, &QPushButton::clicked, this, &TfrmMain::btnSaveAllBmpClick);
    connect(btnLoadBmp, &QPushButton::clicked, this, &TfrmMain::btnLoadBmpClick);
    connect(btnSaveBmp, &QPushButton::clicked, this, &TfrmMain::btnSaveBmpClick);
    // Undo and redo go through Dispatch like the buttons, so their failures are reported and the
    // controls mirrored.
    connect(actUndo, &QAction::triggered, this, [this] { Dispatch([this] { core_.Undo(); }); });
    connect(actRedo, &QAction::triggered, this, [this] { Dispatch([this] { core_.Redo(); }); });
    // activated: only the user's choices, not the lists' refills.
    connect(cboBlock_Num, &QComboBox::activated, this, &TfrmMain::cboBlock_NumChange);
    connect(cboPal_Num, &QComboBox::activated, this, &TfrmMain::cboPal_NumChange);
    connect(cboShp_Num, &QComboBox::activated, this, &TfrmMain::cboShp_NumChange);
}

void TfrmMain::Button1Click() {
    Dispatch([this] { core_.OpenBattleBin(); });
}

void TfrmMain::Button2Click() {
    Dispatch([this] { core_.OpenEvtChr(); });
}

void TfrmMain::cboBlock_NumChange(int itemIndex) {
    Dispatch([this, itemIndex] { core_.ChooseBlock(itemIndex); });
}

void TfrmMain::cboPal_NumChange(int itemIndex) {
    Dispatch([this, itemIndex] { core_.ChoosePalette(itemIndex); });
}

void TfrmMain::cboShp_NumChange(int itemIndex) {
    Dispatch([this, itemIndex] { core_.ChooseShape(itemIndex); });
}

void TfrmMain::btnLoadBmpClick() {
    Dispatch([this] { core_.ImportSheet(); });
}

void TfrmMain::btnSaveBmpClick() {
    Dispatch([this] { core_.ExportSheet(); });
}

void TfrmMain::btnSaveAllBmpClick() {
    Dispatch([this] { core_.ExportAllSheets(); });
}

void TfrmMain::btnSaveBinClick() {
    Dispatch([this] { core_.SaveEvtChr(); });
}

// Runs a core handler, reports any failure, and then always mirrors the controls. The window
// therefore shows whatever state the core was left in, even after an exception. A std::exception
// from the mirroring is reported on its own.
void TfrmMain::Dispatch(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        ui_.ShowGeneralError(error.what());
    } catch (...) {
        ui_.ShowGeneralError("unexpected failure");
    }
    try {
        MirrorControls();
    } catch (const std::exception& error) {
        ui_.ShowGeneralError(error.what());
    }
}

// If CloseQuery throws, mayClose stays false, so the window stays open after the error report.
void TfrmMain::closeEvent(QCloseEvent* event) {
    bool mayClose = false;
    try {
        mayClose = core_.CloseQuery();
    } catch (const std::exception& error) {
        ui_.ShowGeneralError(error.what());
    }
    MirrorControls();
    if (mayClose) {
        event->accept();
    } else {
        event->ignore();
    }
}

void TfrmMain::MirrorControls() {
    // Marks the title's [*] with an asterisk while the core has unsaved changes.
    setWindowModified(core_.Changed());
    const ViewerState& state = core_.State();
    MirrorList(cboBlock_Num, state.blocks);
    MirrorList(cboPal_Num, state.palettes);
    MirrorList(cboShp_Num, state.shapes);
    btnSaveBin->setEnabled(state.saveBinEnabled);
    btnLoadBmp->setEnabled(state.loadBmpEnabled);
    btnSaveBmp->setEnabled(state.saveBmpEnabled);
    btnSaveAllBmp->setEnabled(state.saveAllBmpEnabled);
    MirrorImage(imgEVTCHR, state.shownSheet);
    MirrorImage(imgClip, state.shownClip);
    // Captions come from the history, so the menu names the step that undo or redo would act on.
    actUndo->setText(QString::fromStdString(common::UndoCaption(core_.History())));
    actRedo->setText(QString::fromStdString(common::RedoCaption(core_.History())));
    actUndo->setEnabled(core_.CanUndo());
    actRedo->setEnabled(core_.CanRedo());
    // The zoom window is mirrored last, from the same core state as the main controls.
    MirrorZoom();
}

// The zoom window is made once, as a child of this window; later calls only show and raise it. The
// undo and redo actions are added to it so their shortcuts also work there.
void TfrmMain::actShowZoomExecute() {
    if (!zoom_) {
        zoom_ =
            new common::ZoomWindow({QStringLiteral("シート"), QStringLiteral("クリップ")}, this);
        zoom_->setFont(font());
        zoom_->addActions({actUndo, actRedo});
        zoomEditing_ = new ZoomSheetEditing(
            core_, [this](const std::function<void()>& handler) { Dispatch(handler); }, this);
        zoomEditing_->Attach(zoom_);
    }
    zoom_->show();
    zoom_->raise();
    MirrorZoom();
}

void TfrmMain::MirrorZoom() {
    // A hidden zoom window is not updated; actShowZoomExecute mirrors it each time it is shown.
    if (!zoom_ || !zoom_->isVisible()) {
        return;
    }
    const ViewerState& state = core_.State();
    // Editing is on only while the core gives an edit layout, that is, while a sheet is shown
    // under a valid block and palette.
    zoom_->SetEditable(core_.EditLayout().has_value());
    if (!state.shownSheet) {
        zoom_->View(0)->SetPicture(QImage());
        zoom_->View(1)->SetPicture(QImage());
        zoom_->SetPalette({});
        return;
    }
    // The sheet without the main view's white frames: the zoom view draws its own, which show
    // on any colour.
    zoom_->View(0)->SetPicture(common::BitmapToQImage(core_.SheetBitmap()));
    std::vector<QRect> frames;
    for (const TShpRect& rect : core_.ShownFrames()) {
        // Each shape rectangle becomes a frame at (SrcX, SrcY) with its own width and height.
        frames.emplace_back(rect.SrcX, rect.SrcY, rect.Width, rect.Height);
    }
    zoom_->View(0)->SetFrames(std::move(frames));
    zoom_->View(1)->SetPicture(state.shownClip ? common::BitmapToQImage(*state.shownClip)
                                               : QImage());
    // The palette strip shows the colours of the shown sheet.
    zoom_->SetPalette(core_.ShownPalette());
}

}  // namespace viewer
