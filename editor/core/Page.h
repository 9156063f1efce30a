#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/BatchOutcome.h"
#include "common/Bitmap.h"
#include "common/EditMemory.h"
#include "common/IndexedImport.h"
#include "common/IndexedPixels.h"
#include "common/OverwriteGuard.h"
#include "common/UndoableBuffer.h"
#include "common/UserInteraction.h"
#include "editor/core/AppliStatus.h"
#include "editor/core/PageDescription.h"
#include "editor/core/SharedDialogs.h"

namespace editor {

// The page state, which is also the image index of the page's tab.
enum class PageState : int { kNoFile = -1, kUnchanged = 0, kChanged = 1 };

// The options of the Options menu, and what the run learnt about the settings file.
struct EditorOptions {
    bool adjustAspect = false;
    bool fontExchange = false;
    // Palettes written from pictures and palette files keep each slot's bit 15 (STP).
    bool keepStp = true;
    bool backup = true;          // keep NAME.bak before the first overwrite of a file in a run
    std::string externalEditor;  // see ControlSettings
    // The settings file exists but could not be read: the font offsets are the built-in ones,
    // which the user confirms before they are written at.
    bool settingsUnread = false;
};

// What every page shares with the others for the whole run.
struct PageContext {
    common::UserInteraction& ui;
    TAppliStatus& status;
    SharedDialogs& dialogs;
    const EditorOptions& options;
    // The cap the four pages' histories share.
    common::EditMemory& editMemory;
    common::BackupKeeper& backups;
};

// One file page: the game file held in memory, the working bitmap holding the entry as last
// drawn, the entry list, the palette group, and the actions of the page's menus. What differs
// between pages comes from its PageDescription.
class Page {
public:
    Page(PageContext context, PageDescription description);
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;

    // The start-up state: no file, entry list filled but disabled, Save and the right-click
    // menus unavailable.
    void Reset();
    // Rebuilds the entry list from the hint file, keeping the selection while the list is
    // enabled.
    void LoadHint();

    // Opens a game file (after the save question when the page has changes); true when one was
    // opened, and the page then asks to become the active page.
    bool LoadBinFile();
    // The same for a file already chosen, as by a drop onto the page.
    bool OpenBinFile(const std::string& path);
    void SaveBinFile();
    void SaveAsBinFile();
    // Writes the whole buffer with the file service's save mode; true when written or when the
    // user answered No to the save question. The answer No leaves the page changed: the open or
    // close that asked may still be cancelled, and the buffer still differs from the file.
    bool SaveBin(int saveMode, const std::string& path);

    void SaveBmpFile();  // export the shown entry
    void LoadBmpFile();  // import a bitmap into the selected entry
    // The shown entry written to a picture file, BMP or PNG by its name, without a dialog;
    // false (with the message shown) when it could not be written.
    bool WritePicture(const std::string& path);
    // A picture file imported into the selected entry under the selected palette choice, as
    // LoadBmpFile does after its dialog; false when it was refused (with its message).
    bool ImportPicture(const std::string& path);
    void LoadPalFile();  // replace the selected palette from a palette file
    // The same for a palette file already chosen; false when it was refused (with its message).
    bool LoadPaletteFrom(const std::string& path);
    void SavePalFile();
    // Every entry under the selected palette choice to bitmaps in a folder the user chooses, and
    // back: the batch actions of the File menu, with their counts shown at the end.
    void SaveAllBmpFiles();
    void LoadAllBmpFiles();
    // Every present picture named after an entry, read from the folder as one undo step, taken
    // only when all were accepted and at least one was present; the STP bit as the options say.
    common::BatchOutcome ImportAllEntries(const std::string& folder, int palette,
                                          common::ProgressReport& progress);
    void RunCommand(int command);

    // The user chose an entry / a palette button.
    void ChooseEntry(int entry);
    void ChoosePalette(int palette);
    // The backups to keep before an overwrite, as the option says.
    common::BackupKeeper* Backups();

    // Palette choices for the selected entry, then the entry drawn.
    void NumChange();
    // The last change of the game file undone or redone; the entry it touched is then selected
    // under the palette choice it was made with, and drawn.
    void Undo();
    void Redo();
    bool CanUndo() const { return fileOpen_ && History().CanUndo(); }
    bool CanRedo() const { return fileOpen_ && History().CanRedo(); }
    // Draws entry N under palette choice P (nothing while no file is open).
    void ShowEntry(int entry, int palette);

    // Edits in place of the selected entry under the selected palette choice (PageEditing.cpp):
    // each is one undo step named after the edit and the entry, and draws the entry again.
    // The entry's pixels as the editing tools address them; nothing while no entry is shown.
    std::optional<common::PixelLayout> EditLayout() const;
    // The bytes a pixel tool answered for the entry. A byte outside the entry's pixels is a
    // mistake of the caller: nothing is written, and GeneralError says so.
    bool ApplyPixelWrites(const common::ByteWrites& writes, const char* stepAction);
    // The palette an import into the entry writes to, which the palette dialog edits; -1 for
    // none (the FONT page's fixed colours, or a palette choice that writes none).
    std::int64_t EditPaletteOffset() const;
    common::ConsolePalette EditPalette() const;
    // Slot 0-15 of that palette becomes `word`.
    bool SetPaletteWord(int slot, std::uint16_t word);
    // A picture from the clipboard into the entry by the import rules; a refusal shows its
    // message and changes nothing.
    bool PastePicture(const common::Bitmap& picture);
    // The entry as Shown() would hold it were the game file `bytes`: a stroke or a colour shown
    // before it is written.
    common::Bitmap ShownFrom(const GameBuffer& bytes) const;

    const PageDescription& Description() const { return description_; }
    PageKind Kind() const { return description_.kind; }
    // "Changed" is the game file held differing from the one last opened or saved.
    PageState State() const;
    const std::vector<std::string>& Labels() const { return labels_; }
    // Grows whenever the labels are rebuilt, so a view knows when to refill its list.
    int LabelsRevision() const { return labelsRevision_; }
    int SelectedEntry() const { return selected_; }
    bool ListEnabled() const { return listEnabled_; }
    const PaletteGroup& Palettes() const { return palettes_; }
    bool SaveEnabled() const { return saveEnabled_; }
    bool CommandsEnabled() const { return saveEnabled_ && bool(description_.runCommand); }
    bool ImageMenuActive() const;
    bool PaletteMenuActive() const;
    // "未選択" until the first open or save, then the game file's path.
    const std::string& FileLabel() const { return fileLabel_; }

    const common::Bitmap& Working() const { return working_; }
    // The image control's own copy of the working bitmap, and its revision.
    const common::Bitmap& Shown() const { return shown_; }
    int ShownRevision() const { return shownRevision_; }

    const GameBuffer& Buffer() const { return buffer_.Bytes(); }
    const common::EditHistory& History() const { return buffer_.History(); }
    // The game file's bytes as last opened or saved (empty before), so a view can tell which
    // entries have changed since.
    const GameBuffer& SavedBuffer() const { return saved_; }
    PagePaths Paths() { return description_.paths(context_.status); }
    PageContext& Context() { return context_; }
    const EditorOptions& Options() const { return context_.options; }

private:
    common::StpRule ImportStpRule() const;
    // The writes of an edit on the selected entry as one undo step, then the entry shown again.
    bool CommitWrites(const common::ByteWrites& writes, const char* stepAction);
    void ShowFileName();
    void MovePalIntoBmpFolder();
    void MoveBmpIntoPalFolder();
    bool EntryInRange(int entry) const;
    std::optional<common::FileChoice> RunPaletteDialog(DialogId id);
    std::string StepName(const char* action, int entry) const;
    bool ReadBinFile(const std::string& path);
    void ShowChange(std::optional<common::EditPlace> place);
    std::optional<std::string> RunFolderDialog(const char* title);

    PageContext context_;
    PageDescription description_;
    common::UndoableBuffer buffer_;
    GameBuffer saved_;
    common::Bitmap working_;
    common::Bitmap shown_;
    int shownRevision_ = 0;

    bool fileOpen_ = false;
    std::vector<std::string> labels_;
    int labelsRevision_ = 0;
    int selected_ = -1;
    bool listEnabled_ = false;
    PaletteGroup palettes_;
    bool saveEnabled_ = false;
    bool popupsActive_ = false;
    std::string fileLabel_;
    // The game file as last read or written, to notice another program's write.
    std::optional<common::os::FileStamp> diskStamp_;
};

}  // namespace editor
