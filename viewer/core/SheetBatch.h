#pragma once

// The sheets of EVTCHR.BIN as bitmaps: one block's for the window, every block's at once for
// the batch export that the window and quindle-cli share.

#include <cstdint>
#include <span>
#include <string>

#include "common/BatchOutcome.h"
#include "common/Bitmap.h"
#include "common/IndexedImport.h"
#include "common/UserInteraction.h"

namespace viewer {

// The block's 256 x 200 sheet under palette P (0-15) into a 4-bit bitmap of that size; `file`
// holds the whole block. Answers the palette's colours.
common::ConsolePalette DrawSheet(std::span<const std::uint8_t> file, int block, int palette,
                                 common::Bitmap& sheet);

// "<folder>/<block><extension>", the block in decimal as the block list shows it, the extension
// ".bmp" or ".png".
std::string SheetFileName(const std::string& folder, int block, const char* extension);

// Writes the sheet of each of the first `blockCount` blocks under palette P, as 4-bit BMP files
// or, with `png`, 4-bit PNG files. All files appear together when the batch is done; a cancelled
// or failed export leaves the folder as it was.
common::BatchOutcome ExportSheets(common::UserInteraction& ui, std::span<const std::uint8_t> file,
                                  int blockCount, int palette, const std::string& folder, bool png,
                                  common::ProgressReport& progress);

}  // namespace viewer
