/*
 * Carries out the viewer's operations on an EVTCHR.BIN held in an undoable buffer, using the
 * BATTLE.BIN shape tables. Opening a file fills the block list, and choosing a block fills the
 * shape list. ShowBlock draws the block's 4-bit sheet under the selected palette, turns it into
 * the 32-bit view and composes the selected shape into the clip before the shape's rectangles are
 * framed on the view. Imports write sheet and palette bytes through one BufferTransaction, so Undo
 * and Redo revert or replay them, and ShowChange then redraws the block and palette the step
 * recorded. Saving writes back only the bytes that were read, checked against the disk stamp from
 * the last read or write.
 */
#include "viewer/core/QuindleCore.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "common/BufferTransaction.h"
#include "common/EditCaptions.h"
#include "common/GameBmp.h"
#include "common/GeneralError.h"
#include "common/ImportBitmap16.h"
#include "common/IndexedImport.h"
#include "common/MyIO.h"
#include "common/Paths.h"
#include "viewer/core/EvtChrFile.h"
#include "viewer/core/SheetBatch.h"

namespace viewer {

namespace {

const char kCannotProcess[] = "処理できません";
const char kBattleReadFailed[] = "BATTLE.BIN 読込失敗";
const char kBattleName[] = "BATTLE.BIN";
const char kChrName[] = "EVTCHR.BIN";
const char kSheetPrefix[] = "256x200 ";
const char kBitmapFilter[] = "ビットマップ (*.bmp)|*.bmp";
const char kSaveAllTitle[] = "全シート 書き出し";
const char kSavingAll[] = "全シートを書き出しています...";
// Sheets are also exchanged as PNG, offered after the bitmap.
const char kPngFilter[] = "16色 PNG (*.png)|*.png";

// Joins the bitmap and PNG filter entries with '|', each labelled with the prefix; ImportSheet
// passes "256x200 ", and the save dialog passes an empty prefix, which leaves the plain labels.
std::string PictureFilter(const std::string& prefix) {
    return prefix + kBitmapFilter + "|" + prefix + kPngFilter;
}

constexpr std::uint32_t kFrameColor = 0x00FFFFFF;

// The sheet in true colour: each pixel takes the colour its colour-table entry shows.
void SheetToTrueColor(const common::Bitmap& sheet, common::Bitmap& view) {
    // Only the first 16 table entries are read, one for each 4-bit index, and each is packed with
    // red in bits 16-23, as a 32-bit pixel holds it (see KeyToPixel).
    std::array<common::RgbQuad, 16> table{};
    sheet.GetColorTable(0, static_cast<int>(table.size()), table.data());
    std::array<std::uint32_t, 16> colors{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        colors[i] = (static_cast<std::uint32_t>(table[i].red) << 16) |
                    (static_cast<std::uint32_t>(table[i].green) << 8) | table[i].blue;
    }
    // The view must be at least as large as the sheet; the constructor builds both at kSheetWidth
    // by kSheetHeight.
    for (int y = 0; y < sheet.Height(); ++y) {
        const std::uint8_t* in = sheet.ScanLine(y);
        std::uint8_t* out = view.ScanLine(y);
        for (int x = 0; x < sheet.Width(); ++x) {
            // The left pixel of a pair is the high nibble of a scan-line byte.
            const int index = (x % 2 == 0) ? (in[x / 2] >> 4) : (in[x / 2] & 15);
            std::memcpy(out + 4 * x, &colors[static_cast<std::size_t>(index)], 4);
        }
    }
}

// Labels "0" to count-1, one per block; a count of 0 gives an empty list.
std::vector<std::string> BlockNumbers(int count) {
    std::vector<std::string> items;
    items.reserve(static_cast<std::size_t>(count));
    for (int b = 0; b < count; ++b) {
        items.push_back(std::to_string(b));
    }
    return items;
}

}  // namespace

// buffer_ is built over editMemory_, which the class declares before buffer_ and so constructs
// first. The 4-bit sheet and its 32-bit view share one size, and the clip is kClipSize square.
QuindleCore::QuindleCore(common::UserInteraction& ui)
    : ui_(ui),
      buffer_(static_cast<std::size_t>(kBufferSize), editMemory_),
      sheetBitmap_(common::PixelFormat::k4Bit, kSheetWidth, kSheetHeight),
      viewBitmap_(common::PixelFormat::k32Bit, kSheetWidth, kSheetHeight),
      clipBitmap_(common::PixelFormat::k32Bit, kClipSize, kClipSize) {}

// The file size is clamped to 0..kBufferSize, so the span never reaches past the buffer even for a
// stored size outside that range.
std::span<const std::uint8_t> QuindleCore::LoadedFile() const {
    return std::span<const std::uint8_t>(buffer_.Bytes())
        .first(static_cast<std::size_t>(
            std::clamp<std::int32_t>(status_.ChrFileSize, 0, kBufferSize)));
}

void QuindleCore::EnableFileActions(bool enabled) {
    state_.saveBinEnabled = enabled;
    state_.loadBmpEnabled = enabled;
    state_.saveBmpEnabled = enabled;
    state_.saveAllBmpEnabled = enabled;
}

std::optional<std::string> QuindleCore::RunDialog(common::FileDialogRequest request,
                                                  DialogKind kind) {
    // A reference into lastFolders_, so the folder of an OK choice is remembered for this kind; a
    // cancelled dialog leaves it as it was.
    std::string& folder = lastFolders_[static_cast<std::size_t>(kind)];
    request.initialDirectory = folder;
    // Only kSaveBmp uses the save dialog; the BATTLE.BIN and EVTCHR.BIN open dialogs share the
    // kOpenBin folder.
    const auto choice = kind == DialogKind::kSaveBmp ? ui_.ChooseFileToSave(request)
                                                     : ui_.ChooseFileToOpen(request);
    if (!choice) {
        return std::nullopt;
    }
    folder = common::DirectoryPart(choice->path);
    return choice->path;
}

std::optional<std::string> QuindleCore::OpenBinDialog(const std::string& fileName) {
    common::FileDialogRequest request;
    request.filter = fileName + " (*.bin)|*.bin";
    request.defaultExtension = "bin";
    return RunDialog(request, DialogKind::kOpenBin);
}

std::optional<std::string> QuindleCore::OpenBmpDialog(const std::string& prefix) {
    common::FileDialogRequest request;
    request.filter = PictureFilter(prefix);
    request.defaultExtension = "bmp";
    request.previewPicture = true;
    return RunDialog(request, DialogKind::kOpenBmp);
}

std::optional<std::string> QuindleCore::SaveBmpDialog() {
    common::FileDialogRequest request;
    request.filter = PictureFilter("");
    request.defaultExtension = "bmp";
    request.previewPicture = true;
    return RunDialog(request, DialogKind::kSaveBmp);
}

void QuindleCore::OpenBattleBin() {
    const auto path = OpenBinDialog(kBattleName);
    if (!path) {
        return;
    }
    // A failed read clears BattleLoaded, so Loaded() turns false and ShowBlock draws nothing until
    // tables are loaded again.
    if (LoadBattleTables(*path, tables_) < 0) {
        common::ShowMessageBox(ui_, kBattleReadFailed, common::kError);
        status_.BattleLoaded = false;
        return;
    }
    status_.BattleLoaded = true;
    UpdateBlockList();
}

void QuindleCore::UseBattleTables(const BattleTables& tables) {
    tables_ = tables;
    status_.BattleLoaded = true;
    UpdateBlockList();
}

void QuindleCore::OpenEvtChr() {
    // SaveChanges comes before the dialog, so an answer that stops the open (false from
    // SaveChanges) leaves the current file and its changes in place.
    if (!SaveChanges(common::kAskBeforeOpening)) {
        return;
    }
    const auto path = OpenBinDialog(kChrName);
    if (!path) {
        return;
    }
    // An empty file holds no block and more than 150 blocks do not fit the buffer: both are
    // refused like any other size that is not a whole number of blocks.
    const std::int32_t size = common::FileSizeByName(*path);
    if (!IsLoadableSize(size)) {
        ui_.ShowPlainMessage(kCannotProcess);
        return;
    }
    // Open hands the lambda the buffer's bytes; LoadFileExact must read exactly `size` bytes, and
    // a result of 0 or more counts as read.
    const bool read = buffer_.Open([&](std::span<std::uint8_t> bytes) {
        return common::LoadFileExact(ui_, *path, bytes.data(), size) >= 0;
    });
    if (!read) {
        // No file is open any more; changes were saved or declined at the question.
        status_.ChrFileLoaded = false;
        status_.ChrFilePath.clear();
        EnableFileActions(false);
        return;
    }
    // The stamp is taken right after the read; SaveChrFile passes it as checks.known so that a
    // later write by another program can be noticed.
    diskStamp_ = common::StampOfFile(*path);
    status_.ChrFileSize = size;
    status_.ChrFileLoaded = true;
    status_.ChrFilePath = *path;
    UpdateBlockList();
}

void QuindleCore::UpdateBlockList() {
    ChoiceList& list = state_.blocks;
    if (!Loaded()) {
        list.enabled = false;
        list.selected = -1;
        return;
    }
    // The list is disabled while its items are replaced and enabled again before ChooseBlock(0),
    // which returns early on a disabled list.
    list.enabled = false;
    list.items = BlockNumbers(status_.ChrFileSize / kBlockSize);
    list.selected = 0;
    list.enabled = true;
    EnableFileActions(true);
    ChooseBlock(0);
}

void QuindleCore::ChooseBlock(int itemIndex) {
    ChoiceList& list = state_.blocks;
    if (!list.enabled) {
        return;
    }
    // The index is not checked here; UpdateShapeList and ShowBlock test HasSelection and
    // kMaxBlocks themselves. The shape list is refilled before drawing, so ShowShape draws the new
    // block's first shape.
    list.selected = itemIndex;
    UpdateShapeList();
    ShowBlock();
}

// A new palette redraws the same block and keeps the shape selection.
void QuindleCore::ChoosePalette(int itemIndex) {
    if (!state_.palettes.enabled) {
        return;
    }
    state_.palettes.selected = itemIndex;
    ShowBlock();
}

// Redraws the block so the clip and the frames follow the new shape.
void QuindleCore::ChooseShape(int itemIndex) {
    if (!state_.shapes.enabled) {
        return;
    }
    state_.shapes.selected = itemIndex;
    ShowBlock();
}

void QuindleCore::UpdateShapeList() {
    ChoiceList& list = state_.shapes;
    list.items.clear();
    list.selected = -1;
    // The block list only offers blocks of a file that was read, so the block lies in the buffer
    // even when the flags have since gone false.
    const ChoiceList& blocks = state_.blocks;
    if (!blocks.HasSelection() || blocks.selected >= kMaxBlocks) {
        return;
    }
    // BlockBase gives the block's byte offset, and the shape count is read from that block's
    // kBlockSize bytes alone.
    const auto block = std::span<const std::uint8_t>(buffer_.Bytes())
                           .subspan(static_cast<std::size_t>(BlockBase(blocks.selected)))
                           .first<kBlockSize>();
    const int count = CountShapes(block);
    for (int s = 0; s < count; ++s) {
        list.items.push_back(ShapeLabel(s));
    }
    list.selected = 0;
}

void QuindleCore::ShowBlock() {
    if (!Loaded()) {
        return;
    }
    const int block = state_.blocks.selected;
    const int palette = state_.palettes.selected;
    if (!state_.blocks.HasSelection() || block >= kMaxBlocks || !state_.palettes.HasSelection() ||
        palette >= kPaletteCount) {
        return;
    }
    // DrawSheet fills sheetBitmap_ and returns the palette words it drew with; they are kept for
    // ShownPalette().
    const common::ConsolePalette colors = DrawSheet(buffer_.Bytes(), block, palette, sheetBitmap_);
    shownPalette_.assign(colors.begin(), colors.end());
    // The order matters: the view is filled first, ShowShape composes the clip from it before
    // framing it, and shownSheet is copied last so that it carries the frames.
    SheetToTrueColor(sheetBitmap_, viewBitmap_);
    ShowShape();
    state_.shownSheet = viewBitmap_;
}

void QuindleCore::ShowShape() {
    // Clip and frame list are cleared on every call, so a shape that cannot be found leaves no
    // trace of the one before.
    clipBitmap_.FillBlack();
    shownFrames_.clear();
    // A record that would reach outside the loaded file is drawn as an empty clip, unframed.
    std::optional<std::size_t> start;
    if (state_.shapes.HasSelection()) {
        // The record offset is checked against LoadedFile(), not the whole buffer, so a record in
        // the unused tail counts as missing.
        start = ShapeRecordOffset(LoadedFile(), state_.blocks.selected, state_.shapes.selected);
    }
    if (start) {
        TShpRecord shape;
        DecodeShape(tables_, buffer_.Bytes().data() + *start, shape);
        // The shape's pieces are taken from the view and placed about (37, 47) in the 80 by 80
        // clip.
        ComposeShape(viewBitmap_, shape, clipBitmap_, kClipOriginX, kClipOriginY);
        // The frames go on after the composition, so they never show in the clip.
        for (int i = 0; i < shape.Count; ++i) {
            const TShpRect& rect = shape.Rects[i];
            viewBitmap_.DrawFrame(rect.SrcX, rect.SrcY, rect.Width, rect.Height, kFrameColor);
            shownFrames_.push_back(rect);
        }
    }
    state_.shownClip = clipBitmap_;
}

void QuindleCore::ImportSheet() {
    if (!state_.loadBmpEnabled) {
        return;
    }
    const int block = state_.blocks.selected;
    const int palette = state_.palettes.selected;
    if (!state_.blocks.HasSelection() || block >= kMaxBlocks || !state_.palettes.HasSelection() ||
        palette >= kPaletteCount) {
        return;
    }
    const auto path = OpenBmpDialog(kSheetPrefix);
    if (!path) {
        return;
    }
    // Every palette of the block draws the same sheet, so each pixel keeps its index. The sheet's
    // rows lie side by side, so the sheet is one range.
    const auto base = static_cast<std::size_t>(BlockBase(block));
    // Example: palette 2 lies at BlockBase(block) + kPaletteOffset + 2 * kPaletteBytes.
    const std::size_t paletteOffset =
        base + kPaletteOffset + static_cast<std::size_t>(kPaletteBytes * palette);
    common::ConsolePalette current{};
    // The stored palette is read so that the picture's colours can be matched against it; a
    // negative import result below returns with the buffer untouched.
    common::ReadConsolePalette(buffer_.Bytes().data() + paletteOffset, kPaletteColors,
                               current.data());
    common::Bitmap picture;
    if (common::ImportBitmap16(ui_, *path, kSheetWidth, kSheetHeight, current, picture) < 0) {
        return;
    }
    // stpRule_ decides whether bit 15 of each written palette word is kept or cleared.
    const auto imported =
        common::ImportIndexedPicture(picture, kSheetWidth, kSheetHeight, current, stpRule_);
    if (!imported) {
        throw common::GeneralError(
            "internal error: a picture the import refused reached the sheet");
    }
    // Sheet and palette are touched in one transaction, so one Undo reverts both; Commit records
    // {block, palette} as the place ShowChange returns to.
    common::BufferTransaction transaction(buffer_);
    const auto sheet = transaction.Touch(base + kSheetOffset, kSheetStride * kSheetHeight);
    common::BitmapToImage4(imported->pixels, sheet.data(), kSheetStride);
    common::WriteConsolePalette(imported->palette.data(), kPaletteColors,
                                transaction.Touch(paletteOffset, kPaletteBytes).data());
    transaction.Commit(common::StepName(common::kImageImportStep, std::to_string(block)),
                       {block, palette});
    // Refills the shape list and redraws from the bytes just written.
    ChooseBlock(block);
}

void QuindleCore::ExportSheet() {
    if (!state_.saveBmpEnabled) {
        return;
    }
    const auto path = SaveBmpDialog();
    if (!path) {
        return;
    }
    // The dialog has asked before overwriting.
    common::SaveBitmapFile(ui_, *path, sheetBitmap_, false);
}

void QuindleCore::ExportAllSheets() {
    const int palette = state_.palettes.selected;
    if (!state_.saveAllBmpEnabled || !state_.palettes.HasSelection() || palette >= kPaletteCount) {
        return;
    }
    const auto choice =
        ui_.ChooseFolder({kSaveAllTitle, common::DirectoryPart(status_.ChrFilePath)});
    if (!choice) {
        return;
    }
    const std::string& folder = choice->path;
    // The count is the loaded size divided by kBlockSize, and the progress has one step per block.
    const int blocks = LoadedBlockCount();
    const auto progress = ui_.StartProgress(kSavingAll, blocks);
    const common::BatchOutcome outcome =
        ExportSheets(ui_, LoadedFile(), blocks, palette, folder, false, *progress);
    // Only a batch that ran to its end is reported; any other end shows nothing here.
    if (outcome.end == common::BatchOutcome::End::kDone) {
        ui_.ShowMessageBox(
            std::to_string(outcome.files) + " 枚のシートを " + folder + " に書き出しました。",
            common::kInformation);
    }
}

void QuindleCore::SaveEvtChr() {
    if (!state_.saveBinEnabled || status_.ChrFilePath.empty()) {
        return;
    }
    SaveChrFile(common::kWriteSilently);
}

bool QuindleCore::CloseQuery() {
    return SaveChanges(common::kAskOnClosing);
}

bool QuindleCore::SaveChanges(int saveMode) {
    if (!Changed()) {
        return true;
    }
    // The answer No keeps the changes marked: a cancelled open dialog leaves them in the buffer.
    const int result = SaveChrFile(saveMode);
    // 0 means the file was written and 1 means No; any other result keeps the caller from going
    // on.
    return result == 0 || result == 1;
}

int QuindleCore::SaveChrFile(int saveMode) {
    // The file keeps its length: only the bytes that were read go back, never the buffer's tail.
    common::OverwriteChecks checks;
    checks.known = diskStamp_;
    // Backups() is null while backup is off, so no old copy is kept.
    checks.backups = Backups();
    const int result = common::SaveFileWithPrompt(
        ui_, saveMode, status_.ChrFilePath, buffer_.Bytes().data(), status_.ChrFileSize, checks);
    // Only a written file marks the buffer as saved and renews the stamp, so Changed() turns false
    // and the next save compares against the new stamp.
    if (result == 0) {
        buffer_.MarkSaved();
        diskStamp_ = common::StampOfFile(status_.ChrFilePath);
    }
    return result;
}

void QuindleCore::Undo() {
    // CanUndo also requires ChrFileLoaded, so nothing is undone after a failed open.
    if (CanUndo()) {
        ShowChange(buffer_.Undo());
    }
}

void QuindleCore::Redo() {
    if (CanRedo()) {
        ShowChange(buffer_.Redo());
    }
}

void QuindleCore::ShowChange(std::optional<common::EditPlace> place) {
    // A step without a place, or with a palette outside 0..kPaletteCount-1, changes no selection
    // and redraws nothing.
    if (!place || place->palette < 0 || place->palette >= kPaletteCount) {
        return;
    }
    state_.palettes.selected = place->palette;
    // The palette is set first so the redraw uses it. The same block is only redrawn and keeps its
    // shape selection, while another block goes through ChooseBlock, which refills the shape list.
    if (place->entry == state_.blocks.selected) {
        ShowBlock();
    } else {
        ChooseBlock(place->entry);
    }
}

}  // namespace viewer
