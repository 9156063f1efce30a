#pragma once

#include <array>
#include <memory>
#include <string>

#include "common/EditMemory.h"
#include "common/IniFile.h"
#include "common/UserInteraction.h"
#include "editor/core/AppliStatus.h"
#include "editor/core/Page.h"
#include "editor/core/PageKind.h"
#include "editor/core/Settings.h"
#include "editor/core/SharedDialogs.h"

namespace editor {

// The editor without its window: the run-time state, the settings file, the shared dialogs and
// the four pages, in tab order. The window shows what it holds and forwards the user's actions.
class Editor {
public:
    using PageDescriptions = std::array<PageDescription, kPageCount>;
    // The four pages' own descriptions, in tab order.
    static PageDescriptions StandardPages();

    // `historyCap` is the memory the four pages' undo steps share; the command-line tool, which
    // undoes nothing, gives 0.
    explicit Editor(common::UserInteraction& ui, PageDescriptions pages = StandardPages(),
                    std::size_t historyCap = common::EditMemory::kProgramCap);
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    // Reads the settings file (a missing one gives the defaults) into the run-time state and
    // answers the window placement to apply. The active page and the options are taken too.
    // A settings file that exists but cannot be read is warned about here, once.
    WindowPlacement LoadSettings(const std::string& iniFileName, const std::string& exeDir);
    // The window's File menu follows page `tabIndex`; any index outside 0-3 means no page is
    // active, which shows "E-R-R-O-R" and answers false (the menu then stays as it is).
    bool SwapFileMenu(int tabIndex);
    // Resets the four pages, in tab order.
    void StartPages();

    // Offers to save every changed page, in tab order; false keeps the window open.
    bool CloseQuery();
    // Writes every setting into the settings held since start-up and the file; false when the
    // file could not be written. A settings file that could not be read at start-up is left
    // as it is (the user was told then), which answers true.
    bool SaveSettings(const WindowPlacement& placement);

    // Opens a game file on page `kind`; a page that opened one becomes the active page and asks
    // for the keyboard focus in its entry list.
    bool OpenGameFile(int kind);
    // The same for a file already chosen, as one dropped onto the page.
    bool OpenGameFileAt(int kind, const std::string& path);
    // The Edit menu: undo, redo and save on the active page; nothing while no page is active.
    void Undo();
    void Redo();
    void SaveActivePage();
    // The active page, or null.
    const Page* ActivePageOrNull() const;
    // The active page when its selected entry can be edited in place; null otherwise.
    Page* EditablePage();

    // "縦横比を調整して表示": the windows show the pictures a quarter wider.
    void SetAdjustAspect(bool on) { options_.adjustAspect = on; }
    void SetFontExchange(bool on);
    void SetBackup(bool on) { options_.backup = on; }
    // "STPビットを保持する": palettes written from pictures and palette files keep bit 15.
    void SetKeepStp(bool on);
    void SetExternalEditor(const std::string& commandLine);

    // -1 while no page is active.
    int ActivePage() const { return activePage_; }
    // The page whose entry list wants the focus, once; -1 when none.
    int TakeFocusRequest();

    Page& GetPage(int kind) { return *pages_.at(static_cast<std::size_t>(kind)); }
    const Page& GetPage(int kind) const { return *pages_.at(static_cast<std::size_t>(kind)); }
    TAppliStatus& Status() { return status_; }
    const EditorOptions& Options() const { return options_; }
    // The zoom window's place and zoom: read with the settings, written with them.
    ZoomWindowSettings& ZoomWindow() { return zoomWindow_; }
    const SharedDialogs& Dialogs() const { return dialogs_; }
    const common::IniFile& Settings() const { return ini_; }

private:
    common::UserInteraction& ui_;
    TAppliStatus status_;
    EditorOptions options_;
    ZoomWindowSettings zoomWindow_;
    common::BackupKeeper backups_;
    SharedDialogs dialogs_;
    common::IniFile ini_;
    common::EditMemory editMemory_;
    int activePage_ = 0;
    int focusRequest_ = -1;
    std::array<std::unique_ptr<Page>, kPageCount> pages_;
};

}  // namespace editor
