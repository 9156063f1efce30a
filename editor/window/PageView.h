#pragma once

#include <QWidget>
#include <vector>

#include "editor/core/Page.h"

class QAction;
class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QRadioButton;

namespace editor {

class EntryFinder;
class ImageControl;

// The actions of one page, owned by the main window; the palette ones only on pages with a
// palette group.
struct PageActions {
    QAction* loadBin = nullptr;
    QAction* saveBin = nullptr;
    QAction* saveAsBin = nullptr;
    QAction* loadBmp = nullptr;
    QAction* saveBmp = nullptr;
    QAction* editExternal = nullptr;  // one action for every page
    QAction* loadPal = nullptr;
    QAction* savePal = nullptr;
    std::vector<QAction*> commands;
};

// The controls of one tab page, laid out in pixels as the page was designed: the file group,
// the entry list, the palette group (where the page has one) and the image in its group box.
// It shows what its Page says and reports the user's choices; it decides nothing itself.
class PageView : public QWidget {
    Q_OBJECT
public:
    PageView(const PageDescription& description, const PageActions& actions,
             QWidget* parent = nullptr);

    void SyncFrom(const Page& page);
    void FocusEntryList();

    QComboBox* EntryList() const { return entryList_; }
    ImageControl* Image() const { return image_; }
    EntryFinder* Finder() const { return finder_; }

signals:
    void entryChosen(int entry);
    void paletteChosen(int palette);

private:
    void BuildPaletteGroup(const PageDescription& description);
    void ShowFileLabel(const std::string& text);

    const Page* page_ = nullptr;
    QLabel* fileLabel_ = nullptr;
    QComboBox* entryList_ = nullptr;
    QGroupBox* paletteGroup_ = nullptr;
    QButtonGroup* paletteButtons_ = nullptr;
    std::vector<QRadioButton*> paletteItems_;
    QGroupBox* imageGroup_ = nullptr;
    ImageControl* image_ = nullptr;
    EntryFinder* finder_ = nullptr;
    QMenu* imageMenu_ = nullptr;
    QMenu* paletteMenu_ = nullptr;
    int labelsRevision_ = -1;
    int shownRevision_ = -1;
};

}  // namespace editor
