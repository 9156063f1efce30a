/*
 * Holds the editor's run-time state and routes the window's actions to the four pages through one
 * active-page index. The constructor builds every page from a single context made of this editor's
 * members, so the pages share the status, options, dialogs, undo memory and backups. LoadSettings
 * fills the status, options, zoom window and active page from the settings file and records
 * whether that file was unreadable, which later makes SaveSettings leave it unwritten. Actions on
 * the active page do nothing, or show the internal-error text, while the index is outside the page
 * range. Opening a file sets a focus request that TakeFocusRequest hands out once.
 */
#include "editor/core/Editor.h"

#include <utility>

#include "common/MyIO.h"
#include "common/Paths.h"
#include "editor/core/EditorTexts.h"
#include "editor/core/EvtfPage.h"
#include "editor/core/FontPage.h"
#include "editor/core/UnitPage.h"
#include "editor/core/WldfPage.h"

namespace editor {

namespace {

// Page indices run from 0 to kPageCount - 1; the -1 that means "no page active" fails this test.
bool IsPageIndex(int index) {
    return index >= 0 && index < kPageCount;
}

}  // namespace

Editor::PageDescriptions Editor::StandardPages() {
    return {UnitPageDescription(), WldfPageDescription(), EvtfPageDescription(),
            FontPageDescription()};
}

Editor::Editor(common::UserInteraction& ui, PageDescriptions pages, std::size_t historyCap)
    : ui_(ui), editMemory_(historyCap) {
    // editMemory_ has already been built with `historyCap` in the initializer list, so every page
    // is given the same sized history.
    const PageContext context{ui_, status_, dialogs_, options_, editMemory_, backups_};
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        // Each description is moved out of the by-value argument into its page, in tab order.
        pages_[i] = std::make_unique<Page>(context, std::move(pages[i]));
    }
}

WindowPlacement Editor::LoadSettings(const std::string& iniFileName, const std::string& exeDir) {
    status_.IniFileName = iniFileName;
    status_.ExeDir = exeDir;
    const common::ReadStatus read = ini_.Load(iniFileName);
    // Only an unreadable or oversized file counts as unread; any other read status leaves the flag
    // false and the settings writable.
    options_.settingsUnread =
        read == common::ReadStatus::kCannotRead || read == common::ReadStatus::kTooLarge;
    if (options_.settingsUnread) {
        ui_.ShowMessageBox(common::FileNameOf(iniFileName) + kSettingsUnread, common::kWarning);
    }
    WindowPlacement placement;
    ControlSettings control;
    // Qualified so that it names the free function; unqualified, the name would find this member
    // function.
    editor::LoadSettings(ini_, status_, placement, control);
    zoomWindow_ = LoadZoomWindowSettings(ini_);
    // A stored index outside the page range, such as 7 with four pages, becomes -1, so no page
    // starts active.
    activePage_ = IsPageIndex(control.activePage) ? control.activePage : -1;
    options_.adjustAspect = control.adjustAspect;
    options_.fontExchange = control.fontExchange;
    options_.backup = control.backup;
    options_.keepStp = control.keepStp;
    options_.externalEditor = control.externalEditor;
    return placement;
}

bool Editor::SwapFileMenu(int tabIndex) {
    if (!IsPageIndex(tabIndex)) {
        activePage_ = -1;
        ui_.ShowPlainMessage(kInternalError);
        return false;
    }
    activePage_ = tabIndex;
    return true;
}

void Editor::StartPages() {
    for (auto& page : pages_) {
        page->Reset();
    }
}

// Stops at the first changed page whose SaveBin answers false; later pages are not asked.
// Unchanged pages are passed over.
bool Editor::CloseQuery() {
    bool mayClose = true;
    for (auto& page : pages_) {
        if (!mayClose) {
            break;
        }
        if (page->State() == PageState::kChanged) {
            mayClose = page->SaveBin(common::kAskOnClosing, *page->Paths().bin);
        }
    }
    return mayClose;
}

bool Editor::SaveSettings(const WindowPlacement& placement) {
    // Returns true without writing, so closing is not blocked and the unreadable file is left
    // untouched.
    if (options_.settingsUnread) {
        return true;
    }
    // Aggregate initialization fills ControlSettings in its declaration order, which is why
    // keepStp comes before backup here.
    const ControlSettings control{activePage_,      options_.adjustAspect, options_.fontExchange,
                                  options_.keepStp, options_.backup,       options_.externalEditor};
    editor::SaveSettings(ini_, status_, placement, control);
    SaveZoomWindowSettings(ini_, zoomWindow_);
    return ini_.SaveToFile(status_.IniFileName);
}

bool Editor::OpenGameFile(int kind) {
    if (!IsPageIndex(kind)) {
        ui_.ShowPlainMessage(kInternalError);
        return false;
    }
    // A load that fails leaves the active page and the focus request as they were.
    if (!GetPage(kind).LoadBinFile()) {
        return false;
    }
    activePage_ = kind;
    focusRequest_ = kind;
    return true;
}

bool Editor::OpenGameFileAt(int kind, const std::string& path) {
    if (!IsPageIndex(kind)) {
        ui_.ShowPlainMessage(kInternalError);
        return false;
    }
    // As in OpenGameFile, only a successful open moves the active page and asks for focus.
    if (!GetPage(kind).OpenBinFile(path)) {
        return false;
    }
    activePage_ = kind;
    focusRequest_ = kind;
    return true;
}

const Page* Editor::ActivePageOrNull() const {
    return IsPageIndex(activePage_) ? &GetPage(activePage_) : nullptr;
}

Page* Editor::EditablePage() {
    if (!IsPageIndex(activePage_)) {
        return nullptr;
    }
    Page& page = GetPage(activePage_);
    // Null both when no page is active and when the active page's EditLayout answers false.
    return page.EditLayout() ? &page : nullptr;
}

void Editor::Undo() {
    if (IsPageIndex(activePage_)) {
        GetPage(activePage_).Undo();
    }
}

void Editor::Redo() {
    if (IsPageIndex(activePage_)) {
        GetPage(activePage_).Redo();
    }
}

void Editor::SaveActivePage() {
    // A page whose SaveEnabled answers false is not saved.
    if (IsPageIndex(activePage_) && GetPage(activePage_).SaveEnabled()) {
        GetPage(activePage_).SaveBinFile();
    }
}

void Editor::SetKeepStp(bool on) {
    options_.keepStp = on;
}

void Editor::SetExternalEditor(const std::string& commandLine) {
    options_.externalEditor = commandLine;
}

void Editor::SetFontExchange(bool on) {
    options_.fontExchange = on;
    // LoadHint runs after the new value is stored, so the FONT page sees the changed option.
    GetPage(kFontPage).LoadHint();
}

// Reading clears the request to -1, so a second call without a new open answers -1.
int Editor::TakeFocusRequest() {
    const int page = focusRequest_;
    focusRequest_ = -1;
    return page;
}

}  // namespace editor
