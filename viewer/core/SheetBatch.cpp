/*
 * Draws a block's sheet into a 4-bit bitmap and exports every block's sheet as a batch. DrawSheet
 * takes the block's bytes from the whole file, decodes the sheet's 4-bit pixels and reads the
 * chosen palette into the bitmap's colours. ExportSheets reuses one bitmap for each block, encodes
 * it under its file name and stages it in a FileBatch. The staged files go to CommitBatch only
 * after the loop ends.
 */
#include "viewer/core/SheetBatch.h"

#include "common/FileBatch.h"
#include "common/GameBmp.h"
#include "common/ImageFile.h"
#include "common/MyIO.h"
#include "common/Paths.h"
#include "viewer/core/EvtChrFile.h"

namespace viewer {

common::ConsolePalette DrawSheet(std::span<const std::uint8_t> file, int block, int palette,
                                 common::Bitmap& sheet) {
    // The file must hold the whole block from BlockBase(block) on, since the fixed-size
    // first<kBlockSize>() takes that many bytes.
    const auto base = file.subspan(static_cast<std::size_t>(BlockBase(block))).first<kBlockSize>();
    common::Image4ToBitmap(base.data() + kSheetOffset, sheet, kSheetStride);
    common::ConsolePalette colors{};
    // Palette P begins kPaletteBytes * P bytes into the palette area, so palette 3 starts 3 *
    // kPaletteBytes bytes after kPaletteOffset.
    common::ReadConsolePalette(base.data() + kPaletteOffset + kPaletteBytes * palette,
                               kPaletteColors, colors.data());
    common::PaletteToBitmap(common::kDepth4Bit, colors.data(), sheet);
    return colors;
}

std::string SheetFileName(const std::string& folder, int block, const char* extension) {
    return common::FromFsPath(common::ToFsPath(folder) / (std::to_string(block) + extension));
}

common::BatchOutcome ExportSheets(common::UserInteraction& ui, std::span<const std::uint8_t> file,
                                  int blockCount, int palette, const std::string& folder, bool png,
                                  common::ProgressReport& progress) {
    common::BatchOutcome outcome;
    common::FileBatch batch;
    // One bitmap serves every block; each DrawSheet call redraws it before it is encoded.
    common::Bitmap sheet(common::PixelFormat::k4Bit, kSheetWidth, kSheetHeight);
    for (int block = 0; block < blockCount; ++block) {
        DrawSheet(file, block, palette, sheet);
        const std::string name = SheetFileName(folder, block, png ? ".png" : ".bmp");
        // A stage that fails ends the loop, and the files staged so far go to CommitBatch with the
        // outcome as it stands.
        if (!batch.Stage(name, common::EncodeImageFor(name, sheet))) {
            break;
        }
        ++outcome.files;
        // Progress counts finished blocks from 1. A false answer returns before CommitBatch, so
        // nothing staged is committed.
        if (!progress.Advance(block + 1)) {
            outcome.end = common::BatchOutcome::End::kCancelled;
            return outcome;
        }
    }
    common::CommitBatch(ui, batch, outcome);
    return outcome;
}

}  // namespace viewer
