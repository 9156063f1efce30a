/*
 * Exports and imports every entry of a page as one image file per entry, named by the entry's
 * label. Export draws each entry that offers the chosen palette into one reused bitmap, encodes it
 * and stages it in a FileBatch; the files are committed together only after the loop, and a cancel
 * returns before that. Import looks for each entry's .bmp and .png, refuses a label that has both,
 * draws the entry to learn its size and colours, checks the file with ImportBitmap16 and writes it
 * through the page's importEntry into the caller's transaction. Both count written and skipped
 * files in a BatchOutcome and advance the progress once per entry.
 */
#include "editor/core/EntryBatch.h"

#include <filesystem>
#include <system_error>

#include "common/FileBatch.h"
#include "common/GameBmp.h"
#include "common/ImageFile.h"
#include "common/ImportBitmap16.h"
#include "common/MyIO.h"
#include "common/Paths.h"
#include "editor/core/EntryImage.h"
#include "editor/core/EntryLabel.h"

namespace editor {

namespace {

// The bitmap an entry is drawn into, sized as the page's own working bitmap would be.
common::Bitmap EntryBitmap(const PageDescription& page) {
    // A page without a positive bitmap size gets an empty bitmap, left for drawEntry to size.
    common::Bitmap bitmap;
    if (page.bitmapWidth > 0 && page.bitmapHeight > 0) {
        SizeWorkingBitmap(bitmap, page.bitmapWidth, page.bitmapHeight);
    }
    return bitmap;
}

bool IsRegularFile(const std::string& path) {
    // The error_code overload answers false for a path it cannot inspect instead of throwing.
    std::error_code error;
    return std::filesystem::is_regular_file(common::ToFsPath(path), error);
}

}  // namespace

bool OffersPalette(const PageDescription& page, int entry, int palette) {
    PaletteGroup group;
    group.itemCount = static_cast<int>(page.paletteItems.size());
    // With no palette items or no choice rule, choice 0 is the only one offered.
    if (group.itemCount == 0 || !page.setPaletteChoices) {
        return palette == 0;
    }
    // The range test runs before setPaletteChoices and before indexing itemEnabled; with 3 items,
    // choice 3 answers false without consulting the page.
    return palette >= 0 && palette < group.itemCount && page.setPaletteChoices(entry, group) &&
           group.itemEnabled[static_cast<std::size_t>(palette)];
}

std::string EntryFileName(const std::string& folder, const PageDescription& page, int entry,
                          const char* extension) {
    // For example, EVTF entry 10 with ".png" gives "<folder>/01-03.png".
    return common::FromFsPath(common::ToFsPath(folder) /
                              (EntryLabel(entry, page.kind) + extension));
}

BatchOutcome ExportEntries(common::UserInteraction& ui, const PageDescription& page,
                           const GameBuffer& buffer, int palette, const std::string& folder,
                           bool png, common::ProgressReport& progress) {
    BatchOutcome outcome;
    common::FileBatch batch;
    common::Bitmap bitmap = EntryBitmap(page);
    for (int entry = 0; entry < page.facts.entryCount; ++entry) {
        // An entry not offering the choice counts as skipped but still advances the progress
        // below.
        if (!OffersPalette(page, entry, palette)) {
            ++outcome.skipped;
        } else {
            page.drawEntry(buffer, entry, palette, bitmap);
            const std::string file = EntryFileName(folder, page, entry, png ? ".png" : ".bmp");
            // A stage that fails stops the loop; the batch then goes to CommitBatch as it stands.
            if (!batch.Stage(file, common::EncodeImageFor(file, bitmap))) {
                break;
            }
            ++outcome.files;
        }
        // Progress counts finished entries from 1; a cancel returns before CommitBatch is reached.
        if (!progress.Advance(entry + 1)) {
            outcome.end = BatchOutcome::End::kCancelled;
            return outcome;
        }
    }
    common::CommitBatch(ui, batch, outcome);
    return outcome;
}

BatchOutcome ImportEntries(common::UserInteraction& ui, const PageDescription& page,
                           common::BufferTransaction& buffer, int palette, common::StpRule stp,
                           const std::string& folder, common::ProgressReport& progress) {
    BatchOutcome outcome;
    // Both bitmaps are reused across entries; `shown` is resized only when an entry's size
    // differs.
    common::Bitmap shown = EntryBitmap(page);
    common::Bitmap picture;
    for (int entry = 0; entry < page.facts.entryCount; ++entry) {
        const std::string bmp = EntryFileName(folder, page, entry, ".bmp");
        const std::string png = EntryFileName(folder, page, entry, ".png");
        const bool hasBmp = IsRegularFile(bmp);
        const bool hasPng = IsRegularFile(png);
        // A label with both files ends the whole import at once, with failedFile set to the label
        // without extension.
        if (hasBmp && hasPng) {
            const std::string label = EntryLabel(entry, page.kind);
            common::ShowMessageBox(
                ui, label + ".bmp と " + label + ".png の両方があるため、読み込めません。",
                common::kError);
            outcome.end = BatchOutcome::End::kRefused;
            outcome.failedFile = label;
            return outcome;
        }
        // The PNG is taken only when it exists; otherwise the BMP name is used, and when neither
        // exists `present` below is false and the name goes unused.
        const std::string& file = hasPng ? png : bmp;
        const bool present = hasBmp || hasPng;
        // An entry with no file takes neither branch and only advances the progress.
        if (present && !OffersPalette(page, entry, palette)) {
            ++outcome.skipped;
        } else if (present) {
            // Drawn first to learn the entry's size, which the import checks, and the colours it
            // shows, which decide where a picture of direct colour goes.
            page.drawEntry(buffer.Bytes(), entry, palette, shown);
            common::ConsolePalette colours{};
            common::BitmapToPalette(common::kDepth4Bit, shown, colours.data());
            // A negative answer refuses the file and ends the import with its full path; entries
            // already written stay in the transaction for the caller to drop.
            if (common::ImportBitmap16(ui, file, shown.Width(), shown.Height(), colours, picture) <
                0) {
                outcome.end = BatchOutcome::End::kRefused;
                outcome.failedFile = file;
                return outcome;
            }
            page.importEntry(picture, buffer, entry, palette, stp);
            ++outcome.files;
        }
        if (!progress.Advance(entry + 1)) {
            outcome.end = BatchOutcome::End::kCancelled;
            return outcome;
        }
    }
    return outcome;
}

}  // namespace editor
