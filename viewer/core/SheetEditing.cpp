// The viewer's edits in place of the shown sheet: the pixel tools and the palette dialog's word.
// Each runs in one transaction, so it is one undo step, and writes only the sheet and the shown
// palette, where an import of the sheet writes.

#include <string>

#include "common/BufferTransaction.h"
#include "common/EditCaptions.h"
#include "common/GameBmp.h"
#include "common/GeneralError.h"
#include "common/PaletteWord.h"
#include "common/TransactionWrites.h"
#include "viewer/core/EvtChrFile.h"
#include "viewer/core/QuindleCore.h"
#include "viewer/core/SheetBatch.h"
#include "viewer/core/SheetLayout.h"

namespace viewer {

std::optional<std::pair<int, int>> QuindleCore::ShownSheet() const {
    const int block = state_.blocks.selected;
    const int palette = state_.palettes.selected;
    if (!Loaded() || !state_.loadBmpEnabled || !state_.blocks.HasSelection() ||
        block >= kMaxBlocks || !state_.palettes.HasSelection() || palette >= kPaletteCount) {
        return std::nullopt;
    }
    return std::pair{block, palette};
}

std::optional<common::PixelLayout> QuindleCore::EditLayout() const {
    const auto shown = ShownSheet();
    if (!shown) {
        return std::nullopt;
    }
    return SheetPixelLayout(shown->first);
}

bool QuindleCore::CommitWrites(const common::ByteWrites& writes, const char* stepAction) {
    const auto [block, palette] = *ShownSheet();
    common::BufferTransaction transaction(buffer_);
    common::WriteInTransaction(transaction, writes);
    const bool changed =
        transaction.Commit(common::StepName(stepAction, std::to_string(block)), {block, palette});
    ShowBlock();
    return changed;
}

bool QuindleCore::ApplySheetWrites(const common::ByteWrites& writes, const char* stepAction) {
    const auto layout = EditLayout();
    if (!layout) {
        return false;
    }
    // The sheet's rows lie side by side, so the sheet is one run of bytes.
    const std::int64_t end = layout->offset + std::int64_t{layout->stride} * layout->height;
    for (const common::ByteWrite& write : writes) {
        if (write.offset < layout->offset || write.offset >= end) {
            throw common::GeneralError("internal error: a tool wrote outside the sheet");
        }
    }
    return CommitWrites(writes, stepAction);
}

std::int64_t QuindleCore::EditPaletteOffset() const {
    const auto shown = ShownSheet();
    return shown ? SheetPaletteOffset(shown->first, shown->second) : -1;
}

common::ConsolePalette QuindleCore::EditPalette() const {
    common::ConsolePalette palette{};
    const std::int64_t offset = EditPaletteOffset();
    if (offset >= 0) {
        common::ReadConsolePalette(buffer_.Bytes().data() + offset, kPaletteColors, palette.data());
    }
    return palette;
}

bool QuindleCore::SetPaletteWord(int slot, std::uint16_t word) {
    const std::int64_t offset = EditPaletteOffset();
    if (offset < 0) {
        return false;
    }
    return CommitWrites(common::WritesForPaletteWord(buffer_.Bytes(), offset, slot, word),
                        common::kPaletteColorStep);
}

common::Bitmap QuindleCore::SheetFrom(std::span<const std::uint8_t> bytes) const {
    common::Bitmap sheet = sheetBitmap_;
    const auto shown = ShownSheet();
    if (!shown || bytes.size() != buffer_.Size()) {
        return sheet;
    }
    const auto [block, palette] = *shown;
    DrawSheet(bytes, block, palette, sheet);
    return sheet;
}

}  // namespace viewer
