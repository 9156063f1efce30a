/*
 * Describes the FONT page to the generic Page: how a glyph record is drawn into and imported from
 * the page's working bitmap, where it lies in the held font, and the three commands that write the
 * font into game executables. FontPageDescription fills a PageDescription with lambdas. Drawing
 * and import both go through GlyphRecord, which checks the glyph index against the font and the
 * buffer before any pointer is formed. RunFontTransfer maps a menu command to a target and the
 * matching remembered path in the status's FONT record. It then asks first when the settings were
 * unread, runs the open dialog and hands the chosen file to TransferFont.
 */
#include "editor/core/FontPage.h"

#include <string>

#include "common/GameBmp.h"
#include "common/GeneralError.h"
#include "editor/core/EntryImage.h"
#include "editor/core/FontTransfer.h"
#include "editor/core/GlyphCodec.h"
#include "editor/core/GlyphImport.h"
#include "editor/core/Page.h"

namespace editor {

namespace {

// Asked before a transfer while the settings file could not be read: the offsets written at
// are then the built-in ones, whatever the user had set.
constexpr char kBuiltInOffsetsQuestion1[] = "設定ファイルを読み込めなかったため、";
constexpr char kBuiltInOffsetsQuestion2[] = " には組み込みのオフセット ";
constexpr char kBuiltInOffsetsQuestion3[] = " に書き込みます。続行しますか？";

// A glyph record: 2-bit pixels that follow one another without row alignment, no palette.
EntryGeometry GlyphGeometry(int glyph, int) {
    // The second parameter, the palette, is ignored; glyph N starts at 35 * N.
    return {FontGlyphOffset(glyph), 0, kGlyphWidth, kGlyphHeight, 2, -1, -1};
}

std::int64_t GlyphRecord(const GameBuffer& buffer, int glyph) {
    // Refuses an index outside 0-2199 and a glyph whose 35 bytes would pass the buffer's end, the
    // product taken in 64 bits; glyph 2199 ends at 2200 * 35 = 77000, which a 77000-byte buffer
    // holds.
    if (glyph < 0 || glyph >= kFontGlyphs ||
        static_cast<std::int64_t>(glyph + 1) * kGlyphBytes >
            static_cast<std::int64_t>(buffer.size())) {
        throw common::GeneralError("internal error: glyph " + std::to_string(glyph) +
                                   " lies outside the font");
    }
    return GlyphGeometry(glyph, 0).imageOffset;
}

struct TransferTarget {
    FontTarget target;
    // Member pointer into TFONTVal naming the remembered path this target reads and updates.
    std::string TFONTVal::*path;
};

TransferTarget TargetOf(int command) {
    switch (command) {
        case kFontToBattleBin:
            return {FontTarget::kBattleBin, &TFONTVal::BattleBinPath};
        case kFontToBootBin:
            return {FontTarget::kBootBin, &TFONTVal::BootBinPath};
        // Any other command, kFontToWorldBin included, targets WORLD.BIN.
        default:
            return {FontTarget::kWorldBin, &TFONTVal::WorldBinPath};
    }
}

}  // namespace

int RunFontTransfer(Page& page, int command) {
    PageContext& context = page.Context();
    TFONTVal& font = context.status.FONT;
    const TransferTarget target = TargetOf(command);
    std::string& storedPath = font.*target.path;
    // Only asked when the settings were not read; any answer but Yes returns kFontDeclined before
    // a dialog opens.
    if (context.options.settingsUnread &&
        context.ui.ShowMessageBox(std::string(kBuiltInOffsetsQuestion1) +
                                      FontTargetName(target.target) + kBuiltInOffsetsQuestion2 +
                                      FontPlacesText(target.target, FontOffsetsOf(font)) +
                                      kBuiltInOffsetsQuestion3,
                                  common::kYesNoQuestion) != common::kIdYes) {
        return kFontDeclined;
    }
    const std::string filter = std::string(FontTargetName(target.target)) + " (*.bin)|*.bin";
    const auto choice =
        context.dialogs.Run(context.ui, DialogId::kOpen, {filter, 1, "bin", ".bin"}, storedPath);
    if (!choice) {
        // -1 has the value of kFontCancelled, so a cancelled dialog reads like Cancel in the later
        // question.
        return -1;
    }
    // askFirst is true, so TransferFont asks Yes/No/Cancel; the backup keeper is null unless the
    // backup option is on.
    const int result = TransferFont(context.ui, page.Buffer(), target.target, choice->path,
                                    FontOffsetsOf(font), true, page.Backups());
    // Results 0 (written) and 1 (declined) both keep the chosen path; errors and Cancel leave the
    // old one.
    if (result >= 0) {
        storedPath = choice->path;
    }
    return result;
}

PageDescription FontPageDescription() {
    PageDescription page;
    page.kind = kFontPage;
    page.facts = *FactsOf(kFontPage);
    page.bitmapWidth = kGlyphWidth;
    page.bitmapHeight = kGlyphHeight;
    page.paths = [](TAppliStatus& status) {
        return PagePaths{&status.FONT.BinPath, &status.FONT.BmpPath, nullptr};
    };
    // Glyphs are always shown with the four fixed shades; a bitmap's own colours are not kept.
    page.drawEntry = [](const GameBuffer& buffer, int entry, int, common::Bitmap& working) {
        // Throws for an entry outside the font before the buffer is read.
        const std::int64_t record = GlyphRecord(buffer, entry);
        SizeWorkingBitmap(working, kGlyphWidth, kGlyphHeight);
        // The record's 2-bit pixels become indices 0-3, then the fixed palette replaces the
        // bitmap's colour table.
        FontGlyphToBitmap(buffer.data() + record, working);
        const auto palette = FontPalette();
        common::PaletteToBitmap(common::kDepth4Bit, palette.data(), working);
    };
    page.importEntry = [](const common::Bitmap& picture, common::BufferTransaction& buffer,
                          int entry, int, common::StpRule) {
        const auto record = static_cast<std::size_t>(GlyphRecord(buffer.Bytes(), entry));
        // Only the glyph's own 35 bytes are written, through the span Touch gives for them.
        BitmapToFontGlyph(GlyphPixelsOf(picture), buffer.Touch(record, kGlyphBytes).data());
    };
    page.entryGeometry = GlyphGeometry;
    // Put before the picture filter's caption in the open dialog of LoadBmpFile.
    page.importPrefix = [](const common::Bitmap&) { return std::string("10x14 "); };
    // The offsets come from the settings, which are read just before the reset.
    page.onReset = [](Page& font) { ValidateFontOffsets(font.Context().status.FONT); };
    page.commandCaptions = {"FONT [PS1]WORLD.BINの書き換え(&W)...",
                            "FONT [PS1]BATTLE.BINの書き換え(&B)...",
                            "FONT [PSP]BOOT.BINの書き換え(&E)..."};
    // The result is dropped here; RunFontTransfer has already shown what it needed to.
    page.runCommand = [](Page& font, int command) { RunFontTransfer(font, command); };
    return page;
}

}  // namespace editor
