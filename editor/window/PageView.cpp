/*
 * Builds one tab page's widgets at fixed pixel positions from a PageDescription and keeps them in
 * step with a Page. The constructor lays out the file label, the entry combo box with its
 * EntryFinder, the optional palette radio group and the image control. It also hooks the context
 * menus to actions the caller supplies. SyncFrom is the only way data comes in: it stores the Page
 * pointer that the menu lambdas later read, and reloads the list and picture only when the page's
 * revision counters change. It blocks signals while it sets values, so only user input emits
 * entryChosen and paletteChosen.
 */
#include "editor/window/PageView.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QSignalBlocker>
#include <algorithm>

#include "editor/core/PathEllipsis.h"
#include "editor/window/EntryFinder.h"
#include "editor/window/ImageControl.h"
#include "editor/window/ImagePlacement.h"

namespace editor {

namespace {

// Width of the file label in pixels, used both for its geometry and as the fit test in
// ShowFileLabel, so the label and the shortening always agree.
constexpr int kFileLabelWidth = 329;
constexpr int kVisibleRows = 12;

// Converts through fromStdString, so the bytes are read as UTF-8.
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// The names the image and its group box carry on each page.
struct ImageNames {
    const char* image;
    const char* group;
};

// Any kind other than the three listed, including the FONT page, falls to the default and gets the
// FONT names.
ImageNames ImageNamesOf(PageKind kind) {
    switch (kind) {
        case kUnitPage:
            return {"imgUNIT_Body", "grpUNIT_Body"};
        case kWldfPage:
            return {"imgWLDF_Face", "grpWLDF_Face"};
        case kEvtfPage:
            return {"imgEVTF_Face", "grpEVTF_Face"};
        default:
            return {"imgFONT", "grpFONT_Body"};
    }
}

// Builds a menu owned by the widget with the two actions split by a separator. It switches the
// widget to CustomContextMenu so right clicks arrive as customContextMenuRequested instead of
// opening a default menu; the caller must connect that signal and decide when to exec the menu.
QMenu* PopupMenu(QWidget* owner, QAction* first, QAction* second) {
    auto* menu = new QMenu(owner);
    menu->addAction(first);
    menu->addSeparator();
    menu->addAction(second);
    owner->setContextMenuPolicy(Qt::CustomContextMenu);
    return menu;
}

}  // namespace

PageView::PageView(const PageDescription& description, const PageActions& actions, QWidget* parent)
    : QWidget(parent) {
    // shortName is read as Latin-1 and prefixes every object name built on this page, such as
    // "lbl" + name + "_FileName".
    const QString name = QString::fromLatin1(description.facts.shortName);
    setObjectName(QStringLiteral("tab") + name);

    auto* fileGroup = new QGroupBox(QStringLiteral(" ファイル "), this);
    fileGroup->setGeometry(0, 0, 353, 41);
    fileLabel_ = new QLabel(fileGroup);
    fileLabel_->setObjectName(QStringLiteral("lbl") + name + QStringLiteral("_FileName"));
    fileLabel_->setGeometry(16, 16, kFileLabelWidth, 17);

    auto* entryGroup = new QGroupBox(QStringLiteral(" キャラクタ "), this);
    entryGroup->setGeometry(0, 48, 249, 49);
    entryList_ = new QComboBox(entryGroup);
    entryList_->setObjectName(QStringLiteral("cbo") + name + QStringLiteral("_Num"));
    entryList_->setGeometry(16, 16, 225, 22);
    entryList_->setMaxVisibleItems(kVisibleRows);
    // This signal also fires on programmatic changes; SyncFrom wraps its updates in a
    // QSignalBlocker so only user choices reach entryChosen.
    connect(entryList_, &QComboBox::currentIndexChanged, this, &PageView::entryChosen);
    finder_ = new EntryFinder(entryList_);

    // Must run before the menus are wired below: paletteGroup_ stays null when the description has
    // no palette items, and the palette menu is then skipped.
    BuildPaletteGroup(description);

    const ImageNames names = ImageNamesOf(description.kind);
    imageGroup_ = new QGroupBox(QStringLiteral(" 画像 "), this);
    imageGroup_->setObjectName(QString::fromLatin1(names.group));
    imageGroup_->setGeometry(360, 48, kImageGroupSize, kImageGroupSize);
    image_ = new ImageControl(imageGroup_);
    image_->setObjectName(QString::fromLatin1(names.image));

    // The image menu always holds load and save, plus the external edit action when one is set.
    imageMenu_ = PopupMenu(image_, actions.loadBmp, actions.saveBmp);
    if (actions.editExternal) {
        imageMenu_->addSeparator();
        imageMenu_->addAction(actions.editExternal);
    }
    // The menu opens only after SyncFrom has supplied a Page and that page reports its image menu
    // active; before the first sync page_ is null and a right click does nothing. The point is
    // mapped to global coordinates because exec takes screen positions.
    connect(image_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (page_ && page_->ImageMenuActive()) {
            imageMenu_->exec(image_->mapToGlobal(at));
        }
    });
    // Both palette actions must be set; otherwise paletteMenu_ stays null and the group gets no
    // context menu.
    if (paletteGroup_ && actions.loadPal && actions.savePal) {
        paletteMenu_ = PopupMenu(paletteGroup_, actions.loadPal, actions.savePal);
        connect(paletteGroup_, &QWidget::customContextMenuRequested, this,
                [this](const QPoint& at) {
                    if (page_ && page_->PaletteMenuActive()) {
                        paletteMenu_->exec(paletteGroup_->mapToGlobal(at));
                    }
                });
    }
}

// Places radio buttons two per row, even indexes on the left and odd on the right, and gives each
// button its index as QButtonGroup id so idClicked reports the palette index directly. Example:
// five items give rows = (5 + 1) / 2 = 3 and a group height of 24 + 3 * 20 = 84; item 3 goes to
// column 1, row 1, at (128, 38).
void PageView::BuildPaletteGroup(const PageDescription& description) {
    if (description.paletteItems.empty()) {
        return;
    }
    paletteGroup_ = new QGroupBox(QStringLiteral(" パレット "), this);
    paletteGroup_->setObjectName(QStringLiteral("rdg") +
                                 QString::fromLatin1(description.facts.shortName) +
                                 QStringLiteral("_Pal"));
    paletteButtons_ = new QButtonGroup(paletteGroup_);
    // Two columns, rows 20 pixels apart.
    const int rows = (static_cast<int>(description.paletteItems.size()) + 1) / 2;
    paletteGroup_->setGeometry(0, 104, 249, 24 + rows * 20);
    for (std::size_t i = 0; i < description.paletteItems.size(); ++i) {
        auto* item = new QRadioButton(Q(description.paletteItems[i]), paletteGroup_);
        const int column = static_cast<int>(i % 2);
        const int row = static_cast<int>(i / 2);
        item->setGeometry(16 + column * 112, 18 + row * 20, 104, 18);
        paletteButtons_->addButton(item, static_cast<int>(i));
        paletteItems_.push_back(item);
    }
    // idClicked comes from user clicks, not from setChecked, so the checks SyncFrom sets do not
    // echo back as paletteChosen.
    connect(paletteButtons_, &QButtonGroup::idClicked, this, &PageView::paletteChosen);
}

// Keeps a pointer to the page for the context menu checks, so the Page must outlive this view's
// use of it.
void PageView::SyncFrom(const Page& page) {
    page_ = &page;
    ShowFileLabel(page.FileLabel());

    {
        const QSignalBlocker blocker(entryList_);
        // Both revisions start at -1, so the first sync always fills the list; after that the
        // items are rebuilt only when the page reports a new labels revision, not on every
        // refresh.
        if (labelsRevision_ != page.LabelsRevision()) {
            labelsRevision_ = page.LabelsRevision();
            entryList_->clear();
            QStringList labels;
            labels.reserve(static_cast<qsizetype>(page.Labels().size()));
            for (const auto& label : page.Labels()) {
                labels.push_back(Q(label));
            }
            entryList_->addItems(labels);
        }
        // Selection and enabled state are set on every call, whether or not the labels were
        // rebuilt.
        entryList_->setCurrentIndex(page.SelectedEntry());
        entryList_->setEnabled(page.ListEnabled());
    }

    if (paletteGroup_) {
        const PaletteGroup& group = page.Palettes();
        paletteGroup_->setEnabled(group.enabled);
        // Each button is blocked while its state is set; only the button whose index equals
        // group.selected is checked.
        for (std::size_t i = 0; i < paletteItems_.size(); ++i) {
            const QSignalBlocker blocker(paletteItems_[i]);
            paletteItems_[i]->setEnabled(group.itemEnabled[i]);
            paletteItems_[i]->setChecked(static_cast<int>(i) == group.selected);
        }
    }

    // Placement depends on the page kind, the shown picture and the aspect option, so it is worked
    // out again on every sync.
    const ImagePlacement place =
        ImagePlacementOf(page.Kind(), page.Shown(), page.Options().adjustAspect);
    // The group box's caption, in the window's Japanese font, sets the frame's top line lower
    // than the placements count on (the FONT picture's top of 16 would cross it): the picture
    // goes no higher than the inside of the frame.
    const int top = std::max(place.top, imageGroup_->contentsRect().top());
    image_->setGeometry(place.left, top, place.width, place.height);
    // The geometry is applied each time, but the picture is handed to the control only when its
    // revision changes.
    if (shownRevision_ != page.ShownRevision()) {
        shownRevision_ = page.ShownRevision();
        image_->SetPicture(page.Shown());
    }
}

// ShortenPath gets a test that measures each candidate in the label's font and accepts it if it
// fits kFileLabelWidth. The tooltip carries the full text only when it was shortened; otherwise an
// empty QString clears any earlier tooltip.
void PageView::ShowFileLabel(const std::string& text) {
    const QFontMetrics metrics(fileLabel_->font());
    const std::string shown = ShortenPath(text, [&metrics](const std::string& candidate) {
        return metrics.horizontalAdvance(Q(candidate)) <= kFileLabelWidth;
    });
    fileLabel_->setText(Q(shown));
    fileLabel_->setToolTip(shown == text ? QString() : Q(text));
}

void PageView::FocusEntryList() {
    entryList_->setFocus();
}

}  // namespace editor
