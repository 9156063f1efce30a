#pragma once

// Everything the viewer's main window does, without the window: the EVTCHR.BIN buffer, the
// BATTLE.BIN tables, the three working bitmaps, the state the window mirrors and the operations
// its controls ask for. The user is reached through the UserInteraction only, so the window stays a
// thin mirror and tests can script every dialog.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "common/Bitmap.h"
#include "common/EditMemory.h"
#include "common/IndexedImport.h"
#include "common/IndexedPixels.h"
#include "common/OverwriteGuard.h"
#include "common/UndoableBuffer.h"
#include "common/UserInteraction.h"
#include "viewer/core/AppliStatus.h"
#include "viewer/core/EvtChrFile.h"
#include "viewer/core/GameShp.h"
#include "viewer/core/ViewerState.h"

namespace viewer {

class QuindleCore {
public:
    // The shape's origin in the clip.
    static constexpr int kClipOriginX = 37;
    static constexpr int kClipOriginY = 47;
    static constexpr int kClipSize = 80;

    explicit QuindleCore(common::UserInteraction& ui);

    const TAppliStatus& Status() const { return status_; }
    const ViewerState& State() const { return state_; }
    const BattleTables& Tables() const { return tables_; }
    std::span<const std::uint8_t> Buffer() const { return buffer_.Bytes(); }
    const common::EditHistory& History() const { return buffer_.History(); }
    // The file read differs from the bytes held: changes not saved, or not undone.
    bool Changed() const { return status_.ChrFileLoaded && !buffer_.AtSavedPoint(); }
    const common::Bitmap& SheetBitmap() const { return sheetBitmap_; }
    const common::Bitmap& ViewBitmap() const { return viewBitmap_; }
    const common::Bitmap& ClipBitmap() const { return clipBitmap_; }
    // The rectangles of the shape last drawn, as framed on the sheet's view; none without one.
    const std::vector<TShpRect>& ShownFrames() const { return shownFrames_; }
    // The console words of the palette the sheet is shown with; empty before a sheet is shown.
    const std::vector<std::uint16_t>& ShownPalette() const { return shownPalette_; }

    // What the window's controls ask for. The choices take the item the user picked; an
    // operation whose control is disabled does nothing, as the window does not offer it.
    // The shape tables of BATTLE.BIN, from the open dialog.
    void OpenBattleBin();
    // EVTCHR.BIN read whole, after the question about unsaved changes.
    void OpenEvtChr();
    void ChooseBlock(int itemIndex);
    void ChoosePalette(int itemIndex);
    void ChooseShape(int itemIndex);
    // A picture into the shown block's sheet and the selected palette, as one undo step.
    void ImportSheet();
    // The shown sheet into a picture file.
    void ExportSheet();
    // "全シート 書き出し...": every block's sheet under the selected palette, one file each.
    void ExportAllSheets();
    // The buffer back over the EVTCHR.BIN it was read from.
    void SaveEvtChr();
    // Offers to save the changed sheets and palettes before the window closes: the file name +
    // " への変更を保存しますか？", Yes/No/Cancel. False keeps the window open.
    bool CloseQuery();
    // Palettes written from pictures keep each slot's bit 15 (STP), or have it cleared.
    void SetStpRule(common::StpRule rule) { stpRule_ = rule; }
    // Ctrl+Z and Ctrl+Y: the last change of the buffer undone or redone, then its block shown
    // under the palette it was made with.
    void Undo();
    void Redo();
    bool CanUndo() const { return status_.ChrFileLoaded && History().CanUndo(); }
    bool CanRedo() const { return status_.ChrFileLoaded && History().CanRedo(); }
    // Edits in place of the shown sheet under the shown palette (SheetEditing.cpp), each one
    // undo step named after the edit and the block, after which the block is drawn again.
    // The sheet's pixels as the editing tools address them; nothing while no sheet is shown.
    std::optional<common::PixelLayout> EditLayout() const;
    // The bytes a pixel tool answered for the sheet. A byte outside the sheet is a mistake of
    // the caller: nothing is written, and GeneralError says so.
    bool ApplySheetWrites(const common::ByteWrites& writes, const char* stepAction);
    // The shown palette, which the palette dialog edits; -1 while no sheet is shown.
    std::int64_t EditPaletteOffset() const;
    common::ConsolePalette EditPalette() const;
    bool SetPaletteWord(int slot, std::uint16_t word);
    // The sheet as SheetBitmap() would hold it were EVTCHR.BIN `bytes`: a stroke or a colour
    // shown before it is written.
    common::Bitmap SheetFrom(std::span<const std::uint8_t> bytes) const;

    // Tables that come from elsewhere than the BATTLE.BIN dialog, taken as if that file had been
    // read: the command-line tool works on sheets without one, whose shapes then draw nothing.
    void UseBattleTables(const BattleTables& tables);

    // Whether EVTCHR.BIN's old version is kept as EVTCHR.BIN.bak before its first overwrite in a
    // run; on unless switched off (the viewer keeps no settings).
    void SetBackup(bool on) { backup_ = on; }
    common::BackupKeeper* Backups() { return backup_ ? &backups_ : nullptr; }

    // The file dialogs; nothing when the user cancels. Each of the three kinds (the open dialog
    // of both game files, the bitmap open and the bitmap save dialog) starts in the folder where
    // it was last closed with OK during this run, at first where the program was started.
    std::optional<std::string> OpenBinDialog(const std::string& fileName);
    std::optional<std::string> OpenBmpDialog(const std::string& prefix);
    std::optional<std::string> SaveBmpDialog();

    void UpdateBlockList();
    void UpdateShapeList();
    void ShowBlock();
    void ShowShape();

private:
    enum class DialogKind { kOpenBin, kOpenBmp, kSaveBmp, kCount };
    std::optional<std::string> RunDialog(common::FileDialogRequest request, DialogKind kind);
    bool Loaded() const { return status_.BattleLoaded && status_.ChrFileLoaded; }
    void EnableFileActions(bool enabled);
    // The loaded file's bytes: the records of the shapes may point anywhere inside it, never past.
    std::span<const std::uint8_t> LoadedFile() const;
    int LoadedBlockCount() const { return static_cast<int>(LoadedFile().size() / kBlockSize); }
    // True when there is nothing to save or the question was answered Yes (and the file
    // written) or No.
    bool SaveChanges(int saveMode);
    // SaveFileWithPrompt on the open file; a written file has no changes left.
    int SaveChrFile(int saveMode);
    void ShowChange(std::optional<common::EditPlace> place);
    // The block and palette of the sheet shown, when one is.
    std::optional<std::pair<int, int>> ShownSheet() const;
    // Writes sorted bytes as one undo step of the shown block.
    bool CommitWrites(const common::ByteWrites& writes, const char* stepAction);

    common::UserInteraction& ui_;
    TAppliStatus status_;
    ViewerState state_;
    BattleTables tables_;
    common::EditMemory editMemory_;
    common::UndoableBuffer buffer_;
    // EVTCHR.BIN as last read or written, to notice another program's write.
    std::optional<common::os::FileStamp> diskStamp_;
    bool backup_ = true;
    common::BackupKeeper backups_;
    common::Bitmap sheetBitmap_;
    common::Bitmap viewBitmap_;
    common::Bitmap clipBitmap_;
    common::StpRule stpRule_ = common::StpRule::kKeep;
    std::array<std::string, static_cast<std::size_t>(DialogKind::kCount)> lastFolders_;
    std::vector<TShpRect> shownFrames_;
    std::vector<std::uint16_t> shownPalette_;
};

}  // namespace viewer
