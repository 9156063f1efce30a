// The page's edits in place: the pixel tools, the palette dialog's word and the paste. Each runs
// in one transaction, so it is one undo step, and writes only where an import would.

#include <variant>

#include "common/EditCaptions.h"
#include "common/GameBmp.h"
#include "common/GeneralError.h"
#include "common/MyIO.h"
#include "common/PaletteWord.h"
#include "common/PastePicture.h"
#include "common/TransactionWrites.h"
#include "editor/core/EntryImage.h"
#include "editor/core/EntryPixels.h"
#include "editor/core/Page.h"

namespace editor {

namespace {

// Whether every write lies on a byte of the entry's image.
bool InsideImage(const EntryGeometry& geometry, const common::ByteWrites& writes) {
    // Setting the palette offset to -1 on the copy leaves only the image's byte ranges to test. A
    // write to the palette then counts as outside.
    EntryGeometry image = geometry;
    image.paletteOffset = -1;
    const std::vector<ByteRange> ranges = EntryByteRanges(image);
    // Each write must fall inside some half-open range: with offset 256 and length 128, offsets
    // 256 to 383 are accepted. An empty write list is accepted.
    for (const common::ByteWrite& write : writes) {
        bool inside = false;
        for (const ByteRange& range : ranges) {
            inside = inside ||
                     (write.offset >= range.offset && write.offset < range.offset + range.length);
        }
        if (!inside) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<common::PixelLayout> Page::EditLayout() const {
    // No layout while the image menu is inactive, the selection is outside the page, or the page
    // has no entry geometry. The other edits use this same test.
    if (!ImageMenuActive() || !EntryInRange(selected_) || !description_.entryGeometry) {
        return std::nullopt;
    }
    return PixelLayoutOf(description_.entryGeometry(selected_, palettes_.selected));
}

bool Page::ApplyPixelWrites(const common::ByteWrites& writes, const char* stepAction) {
    if (!EditLayout()) {
        return false;
    }
    // The writes are checked before any transaction exists, so a bad tool throws without changing
    // the buffer.
    if (!InsideImage(description_.entryGeometry(selected_, palettes_.selected), writes)) {
        throw common::GeneralError("internal error: a tool wrote outside its entry");
    }
    return CommitWrites(writes, stepAction);
}

std::int64_t Page::EditPaletteOffset() const {
    if (!EditLayout()) {
        return -1;
    }
    // This can still be -1 when the shown entry's palette choice writes no palette.
    return description_.entryGeometry(selected_, palettes_.selected).importPaletteOffset;
}

common::ConsolePalette Page::EditPalette() const {
    // With no palette offset the result stays all zeros.
    common::ConsolePalette palette{};
    const std::int64_t offset = EditPaletteOffset();
    if (offset >= 0) {
        ReadBufferPalette(buffer_.Bytes(), offset, palette.data());
    }
    return palette;
}

bool Page::SetPaletteWord(int slot, std::uint16_t word) {
    const std::int64_t offset = EditPaletteOffset();
    if (offset < 0) {
        return false;
    }
    // The writes are derived from the current bytes at that offset.
    return CommitWrites(common::WritesForPaletteWord(buffer_.Bytes(), offset, slot, word),
                        common::kPaletteColorStep);
}

bool Page::CommitWrites(const common::ByteWrites& writes, const char* stepAction) {
    const int entry = selected_;
    const int palette = palettes_.selected;
    common::BufferTransaction transaction(buffer_);
    common::WriteInTransaction(transaction, writes);
    // The step records the entry and palette it was made with. The entry is drawn again even when
    // Commit reports no change.
    const bool changed = transaction.Commit(StepName(stepAction, entry), {entry, palette});
    ShowEntry(entry, palette);
    return changed;
}

bool Page::PastePicture(const common::Bitmap& picture) {
    if (!EditLayout()) {
        return false;
    }
    const int entry = selected_;
    const int palette = palettes_.selected;
    common::ConsolePalette shown{};
    // The colours of the working bitmap as last drawn are handed to the paste check, together with
    // the working size.
    common::BitmapToPalette(common::kDepth4Bit, working_, shown.data());
    auto pasted = common::PictureForPaste(picture, working_.Width(), working_.Height(), shown);
    if (const auto* refusal = std::get_if<common::PasteRefusal>(&pasted)) {
        common::ShowMessageBox(context_.ui, refusal->message, common::kError);
        return false;
    }
    common::BufferTransaction transaction(buffer_);
    description_.importEntry(std::get<common::Bitmap>(pasted), transaction, entry, palette,
                             ImportStpRule());
    // Commit's result is not used here: a paste that passed the checks returns true.
    transaction.Commit(StepName(common::kPasteStep, entry), {entry, palette});
    ShowEntry(entry, palette);
    return true;
}

common::Bitmap Page::ShownFrom(const GameBuffer& bytes) const {
    // Drawing into a copy leaves working_ untouched. An empty bitmap comes back when no entry is
    // shown or the byte count differs from the held buffer.
    common::Bitmap working = working_;
    common::Bitmap shown;
    if (EditLayout() && bytes.size() == buffer_.Size()) {
        description_.drawEntry(bytes, selected_, palettes_.selected, working);
        common::ShowBitmapCopy(common::kDepth4Bit, working, shown);
    }
    return shown;
}

}  // namespace editor
