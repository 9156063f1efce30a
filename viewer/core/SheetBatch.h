#pragma once

// The sheets of EVTCHR.BIN as bitmaps: one block's for the window, every block's at once for
// the batch export that the window and quindle-cli share.

#include <cstdint>
#include <span>
#include <string>

#include "common/BatchOutcome.h"
#include "common/Bitmap.h"
#include "common/UserInteraction.h"

namespace viewer {

// The block's 256 x 200 sheet under palette P (0-15) into a 4-bit bitmap of that size; `file`
// holds the whole block.
void DrawSheet(std::span<const std::uint8_t> file, int block, int palette, common::Bitmap& sheet);

// "<folder>/<block>.bmp", the block in decimal as the block list shows it.
std::string SheetFileName(const std::string& folder, int block);

// Writes the sheet of each of the first `blockCount` blocks under palette P. All files appear
// together when the batch is done; a cancelled or failed export leaves the folder as it was.
common::BatchOutcome ExportSheets(common::UserInteraction& ui, std::span<const std::uint8_t> file,
                                  int blockCount, int palette, const std::string& folder,
                                  common::ProgressReport& progress);

}  // namespace viewer
