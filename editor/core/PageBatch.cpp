// The page's batch actions: every entry to bitmap files in one folder, and back.

#include "common/BufferTransaction.h"
#include "common/Paths.h"
#include "editor/core/EditorTexts.h"
#include "editor/core/EntryBatch.h"
#include "editor/core/EntryLabel.h"
#include "editor/core/Page.h"

namespace editor {

namespace {

// Captions for the two folder dialogs and their progress windows, plus the name of the undo step
// that one complete folder import records.
constexpr char kSaveAllTitle[] = "全画像 書き出し";
constexpr char kLoadAllTitle[] = "全画像 読み込み";
constexpr char kSavingAll[] = "全画像を書き出しています...";
constexpr char kLoadingAll[] = "全画像を読み込んでいます...";
constexpr char kLoadAllStep[] = "全画像の読み込み";
// The folder dialog's file-type index that selects PNG. Any other index exports bitmaps.
constexpr int kPngFilterIndex = 2;

// Appending an empty component gives the folder a trailing separator, so a file name can be joined
// with plain concatenation. A folder that already ends in a separator keeps just the one.
std::string FolderWithSeparator(const std::string& folder) {
    return common::FromFsPath(common::ToFsPath(folder) / "");
}

// "パレット2 のない 62 項目は飛ばしました。" on its own line, when any were.
std::string SkippedNote(const PageDescription& page, int palette, int skipped) {
    // Returns an empty string when nothing was skipped. It does the same when the palette index
    // has no caption, as on pages whose paletteItems is empty, so the note never indexes past the
    // captions.
    if (skipped == 0 || palette < 0 || palette >= static_cast<int>(page.paletteItems.size())) {
        return {};
    }
    return "\r\n" + page.paletteItems[static_cast<std::size_t>(palette)] + " のない " +
           std::to_string(skipped) + " 項目は飛ばしました。";
}

}  // namespace

std::optional<std::string> Page::RunFolderDialog(const char* title) {
    // The dialog starts in the folder of the remembered bitmap path. A cancelled dialog gives an
    // empty optional.
    const auto choice = context_.ui.ChooseFolder({title, common::DirectoryPart(*Paths().bmp)});
    return choice ? std::optional(choice->path) : std::nullopt;
}

void Page::SaveAllBmpFiles() {
    if (!ImageMenuActive()) {
        return;
    }
    // The folder dialog also offers the file type, the bitmap first as in the single export.
    const auto choice = context_.ui.ChooseFolder(
        {kSaveAllTitle, common::DirectoryPart(*Paths().bmp), PictureFilter()});
    if (!choice) {
        return;
    }
    const std::string& folder = choice->path;
    // One file-type choice covers every entry written in this run.
    const bool png = choice->filterIndex == kPngFilterIndex;
    // The palette choice is read once, so the export and the skipped note both use the same
    // choice.
    const int palette = palettes_.selected;
    const auto progress = context_.ui.StartProgress(kSavingAll, description_.facts.entryCount);
    const BatchOutcome outcome =
        ExportEntries(context_.ui, description_, buffer_.Bytes(), palette, folder, png, *progress);
    // A run that did not finish leaves the remembered paths unchanged and shows no count.
    if (outcome.end != BatchOutcome::End::kDone) {
        return;
    }
    *Paths().bmp = FolderWithSeparator(folder) + common::FileNameOf(*Paths().bmp);
    MovePalIntoBmpFolder();
    context_.ui.ShowMessageBox(std::to_string(outcome.files) + " 個の画像を " + folder +
                                   " に書き出しました。" +
                                   SkippedNote(description_, palette, outcome.skipped),
                               common::kInformation);
}

void Page::LoadAllBmpFiles() {
    if (!ImageMenuActive()) {
        return;
    }
    const auto folder = RunFolderDialog(kLoadAllTitle);
    if (!folder) {
        return;
    }
    const int palette = palettes_.selected;
    const auto progress = context_.ui.StartProgress(kLoadingAll, description_.facts.entryCount);
    // ImportAllEntries records at most one undo step for the whole folder.
    const BatchOutcome outcome = ImportAllEntries(*folder, palette, *progress);
    if (outcome.end != BatchOutcome::End::kDone) {
        return;
    }
    // A finished run that found no matching picture changes nothing. The warning names entry 0's
    // label as an example of the file names it looks for.
    if (outcome.files == 0) {
        context_.ui.ShowMessageBox(*folder + " には項目名の画像 (" +
                                       EntryLabel(0, description_.kind) +
                                       ".bmp など) がありません。",
                                   common::kWarning);
        return;
    }
    *Paths().bmp = FolderWithSeparator(*folder) + common::FileNameOf(*Paths().bmp);
    MovePalIntoBmpFolder();
    // The buffer changed under the shown entry, so the entry is drawn again.
    ShowEntry(selected_, palettes_.selected);
    context_.ui.ShowMessageBox(std::to_string(outcome.files) + " 個の画像を " + *folder +
                                   " から読み込みました。" +
                                   SkippedNote(description_, palette, outcome.skipped),
                               common::kInformation);
}

BatchOutcome Page::ImportAllEntries(const std::string& folder, int palette,
                                    common::ProgressReport& progress) {
    // Every range importEntry writes goes through this transaction. Commit is reached only when
    // the run completes and at least one picture was read, so a cancelled, refused or empty run
    // records no step.
    common::BufferTransaction transaction(buffer_);
    const BatchOutcome outcome = ImportEntries(context_.ui, description_, transaction, palette,
                                               ImportStpRule(), folder, progress);
    if (outcome.end == BatchOutcome::End::kDone && outcome.files > 0) {
        // The step keeps the entry and palette that were selected, which Undo and Redo select
        // again.
        transaction.Commit(kLoadAllStep, {selected_, palette});
    }
    return outcome;
}

}  // namespace editor
