/*
 * Page carries the editing of one game file: its bytes in an undoable buffer, the chosen entry and
 * palette, and the working bitmap drawn for that entry. It also holds the bin, bitmap and palette
 * paths, kept in the shared status through the description's paths function. The PageDescription
 * supplies per-kind behaviour such as drawing, importing, palette offsets, the reset hook and
 * commands. Page runs the dialogs, reads, saves, undo steps and menu states. Opening a file fills
 * the buffer and enables the list, palettes and popups. Each change of choice goes through
 * NumChange, which checks the palette choices and redraws through ShowEntry.
 */
#include "editor/core/Page.h"

#include <utility>

#include "common/EditCaptions.h"
#include "common/GameBmp.h"
#include "common/ImportBitmap16.h"
#include "common/IndexedImport.h"
#include "common/MyIO.h"
#include "common/MyIOBmp.h"
#include "common/Paths.h"
#include "editor/core/EditorTexts.h"
#include "editor/core/EntryImage.h"
#include "editor/core/EntryLabel.h"
#include "editor/core/HintList.h"

namespace editor {

namespace {

// Results of the file service from -9 to -1 have been explained to the user already.
bool IsShownFailure(int result) {
    // Other negative results are unexpected; SaveBin reports them as an internal error.
    return result >= -9 && result <= -1;
}

}  // namespace

Page::Page(PageContext context, PageDescription description)
    : context_(context),
      description_(std::move(description)),
      buffer_(static_cast<std::size_t>(description_.facts.fileSize), context_.editMemory),
      fileLabel_(kNoFileLabel) {
    palettes_.itemCount = static_cast<int>(description_.paletteItems.size());
    // Pages without a bitmap size keep an empty working bitmap.
    if (description_.bitmapWidth > 0 && description_.bitmapHeight > 0) {
        SizeWorkingBitmap(working_, description_.bitmapWidth, description_.bitmapHeight);
    }
}

void Page::Reset() {
    // The hook runs before the flags are cleared and the hints reloaded, so the hints see the
    // reset state.
    if (description_.onReset) {
        description_.onReset(*this);
    }
    const PagePaths paths = Paths();
    // On each reset the palette path starts as the bitmap path; pages without a palette path skip
    // this.
    if (paths.pal) {
        *paths.pal = *paths.bmp;
    }
    listEnabled_ = false;
    palettes_.enabled = false;
    saveEnabled_ = false;
    popupsActive_ = false;
    fileOpen_ = false;
    // listEnabled_ is false by now, so LoadHint sets the selection to -1.
    LoadHint();
}

void Page::LoadHint() {
    // The old selection survives only while the list is enabled and the entry still exists among
    // the new labels; a failed load changes nothing.
    const int remembered = selected_;
    auto labels = LoadHintList(context_.ui, description_.kind, context_.status.ExeDir,
                               context_.options.fontExchange);
    if (!labels) {
        return;
    }
    labels_ = std::move(*labels);
    ++labelsRevision_;
    selected_ = -1;
    if (listEnabled_ && remembered >= 0 && remembered < static_cast<int>(labels_.size())) {
        selected_ = remembered;
    }
}

bool Page::LoadBinFile() {
    const PagePaths paths = Paths();
    // With unsaved changes the user is first offered a save; SaveBin answering false stops the
    // open.
    if (State() == PageState::kChanged && !SaveBin(common::kAskBeforeOpening, *paths.bin)) {
        return false;
    }
    const std::string filter = std::string(description_.facts.tabCaption) + " (*.bin)|*.bin";
    const auto choice =
        context_.dialogs.Run(context_.ui, DialogId::kOpen, {filter, 1, "bin", ".bin"}, *paths.bin);
    return choice && ReadBinFile(choice->path);
}

bool Page::OpenBinFile(const std::string& path) {
    if (State() == PageState::kChanged && !SaveBin(common::kAskBeforeOpening, *Paths().bin)) {
        return false;
    }
    return ReadBinFile(path);
}

bool Page::ReadBinFile(const std::string& path) {
    const PagePaths paths = Paths();
    // Open fills the buffer through the callback, which succeeds only when exactly fileSize bytes
    // were read.
    const bool read = buffer_.Open([&](std::span<std::uint8_t> bytes) {
        return common::LoadFileExact(context_.ui, path, bytes.data(),
                                     description_.facts.fileSize) >= 0;
    });
    if (!read) {
        return false;
    }
    // saved_ and diskStamp_ record the file as read; SaveBin passes the stamp when saving back to
    // the same path.
    saved_ = buffer_.Bytes();
    diskStamp_ = common::StampOfFile(path);
    *paths.bin = path;
    saveEnabled_ = true;
    popupsActive_ = true;
    // The first open selects entry 0, or -1 with no labels; later opens keep the current entry.
    if (!listEnabled_) {
        selected_ = labels_.empty() ? -1 : 0;
        listEnabled_ = true;
    }
    if (palettes_.itemCount > 0) {
        if (description_.firstPaletteOnOpen) {
            palettes_.selected = 0;
        }
        palettes_.enabled = true;
    }
    fileOpen_ = true;
    ShowFileName();
    NumChange();
    return true;
}

void Page::SaveBinFile() {
    SaveBin(common::kWriteSilently, *Paths().bin);
}

void Page::SaveAsBinFile() {
    const std::string filter = std::string(description_.facts.tabCaption) + " (*.bin)|*.bin";
    const auto choice = context_.dialogs.Run(context_.ui, DialogId::kSave,
                                             {filter, 1, "bin", ".bin"}, *Paths().bin);
    if (choice) {
        SaveBin(common::kWriteSilently, choice->path);
    }
}

bool Page::SaveBin(int saveMode, const std::string& path) {
    common::OverwriteChecks checks;
    // The known stamp is given only when saving over the open file; a save to any other path goes
    // without it.
    if (fileOpen_ && path == *Paths().bin) {
        checks.known = diskStamp_;
    }
    checks.backups = Backups();
    const int result = common::SaveFileWithPrompt(
        context_.ui, saveMode, path, buffer_.Bytes().data(), description_.facts.fileSize, checks);
    if (IsShownFailure(result)) {
        return false;
    }
    // Result 1 returns true but leaves the saved point, stamp and path as they were.
    if (result == 1) {
        return true;
    }
    if (result == 0) {
        // The saved point moves here, so State reports kUnchanged until the next edit.
        buffer_.MarkSaved();
        saved_ = buffer_.Bytes();
        diskStamp_ = common::StampOfFile(path);
        *Paths().bin = path;
        ShowFileName();
        return true;
    }
    context_.ui.ShowPlainMessage(kInternalError);
    return false;
}

void Page::SaveBmpFile() {
    // Inactive without an open file, or without both draw and import functions.
    if (!ImageMenuActive()) {
        return;
    }
    const PagePaths paths = Paths();
    const auto choice =
        context_.dialogs.Run(context_.ui, DialogId::kSavePicture,
                             {PictureFilter(""), 1, "bmp", kPictureExtensions}, *paths.bmp);
    if (!choice) {
        return;
    }
    // The bitmap written is the one ShowEntry last drew.
    if (common::SaveBitmapFile(context_.ui, choice->path, working_, false) >= 0) {
        *paths.bmp = choice->path;
        // The palette path follows the bitmap into its folder but keeps its own file name.
        MovePalIntoBmpFolder();
    }
}

void Page::LoadBmpFile() {
    if (!ImageMenuActive()) {
        return;
    }
    const PagePaths paths = Paths();
    const std::string prefix =
        description_.importPrefix ? description_.importPrefix(working_) : std::string();
    const auto choice =
        context_.dialogs.Run(context_.ui, DialogId::kOpenPicture,
                             {PictureFilter(prefix), 1, "bmp", kPictureExtensions}, *paths.bmp);
    // The bitmap path changes only after a successful import.
    if (!choice || !ImportPicture(choice->path)) {
        return;
    }
    *paths.bmp = choice->path;
    MovePalIntoBmpFolder();
}

bool Page::WritePicture(const std::string& path) {
    return ImageMenuActive() && common::SaveBitmapFile(context_.ui, path, working_, false) >= 0;
}

bool Page::ImportPicture(const std::string& path) {
    if (!ImageMenuActive()) {
        return false;
    }
    // Entry and palette are taken before the import, then used for the write and as the undo
    // step's place.
    const int entry = selected_;
    const int palette = palettes_.selected;
    // The colours the entry shows decide where a picture of direct colour goes.
    common::ConsolePalette shown{};
    // The working bitmap's colours are those of the entry on display.
    common::BitmapToPalette(common::kDepth4Bit, working_, shown.data());
    common::Bitmap picture;
    if (common::ImportBitmap16(context_.ui, path, working_.Width(), working_.Height(), shown,
                               picture) < 0) {
        return false;
    }
    // The entry's bytes change inside one transaction, committed as a single undo step named after
    // the entry.
    common::BufferTransaction transaction(buffer_);
    description_.importEntry(picture, transaction, entry, palette, ImportStpRule());
    transaction.Commit(StepName(common::kImageImportStep, entry), {entry, palette});
    ShowEntry(entry, palette);
    return true;
}

std::optional<common::FileChoice> Page::RunPaletteDialog(DialogId id) {
    const auto choice = context_.dialogs.Run(
        context_.ui, id, {kPaletteFilter, context_.status.PaletteIndex, "pal", ".pal"},
        *Paths().pal);
    if (choice) {
        // The chosen filter index is kept in the status and used again to read and write palette
        // files.
        context_.status.PaletteIndex = choice->filterIndex;
    }
    return choice;
}

void Page::LoadPalFile() {
    if (!PaletteMenuActive()) {
        return;
    }
    if (const auto choice = RunPaletteDialog(DialogId::kOpen)) {
        LoadPaletteFrom(choice->path);
    }
}

bool Page::LoadPaletteFrom(const std::string& path) {
    if (!PaletteMenuActive()) {
        return false;
    }
    // A negative offset means the palette has no place in the file: the colours are still read and
    // the path kept, but the buffer is left alone.
    const std::int32_t offset = description_.paletteFileOffset(selected_, palettes_.selected);
    common::ConsolePalette colors{};
    if (common::LoadPaletteFile(context_.ui, path, context_.status.PaletteIndex, kPaletteColors,
                                colors.data()) < 0) {
        return false;
    }
    if (offset >= 0) {
        common::ConsolePalette current{};
        ReadBufferPalette(buffer_.Bytes(), offset, current.data());
        // The loaded colours are merged with the current ones under the keep or clear rule from
        // the options.
        const auto palette = common::ApplyStpRule(colors, current, ImportStpRule());
        common::BufferTransaction transaction(buffer_);
        WriteBufferPalette(transaction, offset, palette.data());
        transaction.Commit(StepName(common::kPaletteLoadStep, selected_),
                           {selected_, palettes_.selected});
    }
    *Paths().pal = path;
    // The bitmap path follows into the palette's folder.
    MoveBmpIntoPalFolder();
    NumChange();
    return true;
}

void Page::SavePalFile() {
    if (!PaletteMenuActive()) {
        return;
    }
    const std::int32_t offset = description_.paletteFileOffset(selected_, palettes_.selected);
    // With no place in the file there is nothing to save, and no dialog is shown.
    if (offset < 0) {
        return;
    }
    const auto choice = RunPaletteDialog(DialogId::kSave);
    if (!choice) {
        return;
    }
    std::uint16_t palette[kPaletteColors] = {};
    ReadBufferPalette(buffer_.Bytes(), offset, palette);
    if (common::SavePaletteFile(context_.ui, choice->path, context_.status.PaletteIndex,
                                kPaletteColors, palette) >= 0) {
        *Paths().pal = choice->path;
        MoveBmpIntoPalFolder();
    }
}

void Page::RunCommand(int command) {
    // Ignored while commands are disabled or for an index past the captions.
    if (CommandsEnabled() && command >= 0 &&
        command < static_cast<int>(description_.commandCaptions.size())) {
        description_.runCommand(*this, command);
    }
}

common::BackupKeeper* Page::Backups() {
    // Null when the backup option is off, so saves then keep no backup.
    return context_.options.backup ? &context_.backups : nullptr;
}

void Page::ChooseEntry(int entry) {
    // Ignored before a file has been opened, and for an entry outside the facts' entry count.
    if (!listEnabled_ || !EntryInRange(entry)) {
        return;
    }
    selected_ = entry;
    NumChange();
}

void Page::ChoosePalette(int palette) {
    // A palette item that is disabled for the current entry cannot be chosen.
    if (!palettes_.enabled || palette < 0 || palette >= palettes_.itemCount ||
        !palettes_.itemEnabled[static_cast<std::size_t>(palette)]) {
        return;
    }
    palettes_.selected = palette;
    ShowEntry(selected_, palette);
}

void Page::NumChange() {
    // A false answer only shows a message; the entry is still drawn.
    if (description_.setPaletteChoices && !description_.setPaletteChoices(selected_, palettes_)) {
        context_.ui.ShowPlainMessage(kPaletteRuleError);
    }
    ShowEntry(selected_, palettes_.selected);
}

PageState Page::State() const {
    if (!fileOpen_) {
        return PageState::kNoFile;
    }
    return buffer_.AtSavedPoint() ? PageState::kUnchanged : PageState::kChanged;
}

void Page::Undo() {
    if (CanUndo()) {
        ShowChange(buffer_.Undo());
    }
}

void Page::Redo() {
    if (CanRedo()) {
        ShowChange(buffer_.Redo());
    }
}

void Page::ShowChange(std::optional<common::EditPlace> place) {
    // A place outside the entries neither moves the selection nor redraws.
    if (!place || !EntryInRange(place->entry)) {
        return;
    }
    selected_ = place->entry;
    // A palette outside the items is ignored, while the entry still changes.
    if (place->palette >= 0 && place->palette < palettes_.itemCount) {
        palettes_.selected = place->palette;
    }
    NumChange();
}

std::string Page::StepName(const char* action, int entry) const {
    return common::StepName(action, EntryLabel(entry, description_.kind));
}

void Page::ShowEntry(int entry, int palette) {
    // Nothing is drawn without an open file, a draw function or a valid entry, so the last picture
    // stays.
    if (!fileOpen_ || !description_.drawEntry || !EntryInRange(entry)) {
        return;
    }
    description_.drawEntry(buffer_.Bytes(), entry, palette, working_);
    common::ShowBitmapCopy(common::kDepth4Bit, working_, shown_);
    ++shownRevision_;
}

bool Page::ImageMenuActive() const {
    return popupsActive_ && description_.drawEntry && description_.importEntry;
}

bool Page::PaletteMenuActive() const {
    return popupsActive_ && palettes_.itemCount > 0 && bool(description_.paletteFileOffset);
}

common::StpRule Page::ImportStpRule() const {
    return context_.options.keepStp ? common::StpRule::kKeep : common::StpRule::kClear;
}

void Page::ShowFileName() {
    // Reads the path from the status, so it also shows paths set elsewhere.
    fileLabel_ = *description_.paths(context_.status).bin;
}

void Page::MovePalIntoBmpFolder() {
    const PagePaths paths = Paths();
    // Pages without a palette path skip this.
    if (paths.pal) {
        *paths.pal = common::DirectoryPart(*paths.bmp) + common::FileNameOf(*paths.pal);
    }
}

void Page::MoveBmpIntoPalFolder() {
    const PagePaths paths = Paths();
    *paths.bmp = common::DirectoryPart(*paths.pal) + common::FileNameOf(*paths.bmp);
}

bool Page::EntryInRange(int entry) const {
    return entry >= 0 && entry < description_.facts.entryCount;
}

}  // namespace editor
