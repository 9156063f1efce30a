#include "editor/cli/Samples.h"

#include <algorithm>
#include <span>

#include "common/BufferTransaction.h"
#include "common/EditMemory.h"
#include "common/GameBmp.h"
#include "common/GeneralError.h"
#include "common/SampleBattleBin.h"
#include "common/SamplePictures.h"
#include "common/UndoableBuffer.h"
#include "editor/cli/SampleGlyph.h"
#include "editor/core/Editor.h"
#include "editor/core/EntryImage.h"
#include "editor/core/EntryLabel.h"
#include "editor/core/WldfPage.h"

namespace editor {

namespace {

// Hues far apart for neighbouring entries (the golden ratio), a quarter turn between the palette
// choices of one entry.
double SampleHue(PageKind page, int entry, int palette) {
    return 0.1 * static_cast<int>(page) + 0.618034 * entry + 0.25 * palette;
}

// The samples' palettes are made here, not kept from the patterned bytes beneath them.
constexpr common::StpRule kCleanPalettes = common::StpRule::kClear;

void DrawSampleEntry(const PageDescription& page, common::BufferTransaction& buffer, int entry,
                     common::Bitmap& working) {
    if (!page.drawEntry || !page.importEntry) {
        throw common::GeneralError(std::string("the ") + page.facts.tabCaption +
                                   " page cannot draw its entries");
    }
    // Drawing the entry first gives the working bitmap the entry's size, as the page sizes it.
    page.drawEntry(buffer.Bytes(), entry, 0, working);
    if (page.kind == kFontPage) {
        DrawCodeGlyph(working, FontCharacterCode(entry));
        page.importEntry(working, buffer, entry, 0, kCleanPalettes);
        return;
    }
    common::DrawLabelPicture(working, EntryLabel(entry, page.kind));
    PaletteGroup group;
    group.itemCount = static_cast<int>(page.paletteItems.size());
    if (page.setPaletteChoices) {
        page.setPaletteChoices(entry, group);
    }
    const int choices = group.itemCount > 0 ? group.itemCount : 1;
    for (int palette = 0; palette < choices; ++palette) {
        if (group.itemCount > 0 && !group.itemEnabled[static_cast<std::size_t>(palette)]) {
            continue;
        }
        const common::SamplePaletteColors colors =
            common::SamplePalette(SampleHue(page.kind, entry, palette));
        common::PaletteToBitmap(common::kDepth4Bit, colors.data(), working);
        page.importEntry(working, buffer, entry, palette, kCleanPalettes);
        // WLDFACE shows "パレット1" of these entries with additional slot 0 but imports into the
        // own palette: both get the same colours, so what is shown is what comes back.
        if (page.kind == kWldfPage && palette == 0 && HasWldfExtraPalettes(entry)) {
            WriteBufferPalette(buffer, WldfEntryPalette(entry, 0, true), colors.data());
        }
    }
}

}  // namespace

GameBuffer SampleGameFile(PageKind page) {
    const PageDescription description = Editor::StandardPages()[static_cast<std::size_t>(page)];
    const GameBuffer pattern =
        common::PatternedBytes(static_cast<std::size_t>(description.facts.fileSize), 1 + page);
    // The entries are stored the way the page stores an import; no step is kept.
    common::EditMemory noHistory(0);
    common::UndoableBuffer buffer(pattern.size(), noHistory);
    buffer.Open([&](std::span<std::uint8_t> bytes) {
        std::copy(pattern.begin(), pattern.end(), bytes.begin());
        return true;
    });
    common::Bitmap working;
    if (description.bitmapWidth > 0) {
        SizeWorkingBitmap(working, description.bitmapWidth, description.bitmapHeight);
    }
    common::BufferTransaction transaction(buffer);
    for (int entry = 0; entry < description.facts.entryCount; ++entry) {
        DrawSampleEntry(description, transaction, entry, working);
    }
    transaction.Commit("sample", {});
    return buffer.Bytes();
}

std::vector<std::uint8_t> SampleExecutable(FontTarget target) {
    if (target == FontTarget::kBattleBin) {
        return common::SampleBattleBin();
    }
    return common::PatternedBytes(static_cast<std::size_t>(FontTargetSize(target)),
                                  100 + static_cast<unsigned>(target));
}

}  // namespace editor
