#pragma once

// Every entry of a page at once, one bitmap file per entry named by the entry's label: the
// batch export and import that the window's File menu and vorlake-cli share.

#include <string>

#include "common/BatchOutcome.h"
#include "common/BufferTransaction.h"
#include "common/IndexedImport.h"
#include "common/UserInteraction.h"
#include "editor/core/PageDescription.h"

namespace editor {

using common::BatchOutcome;

// Whether entry N offers palette choice P; pages without a palette group offer choice 0 only.
bool OffersPalette(const PageDescription& page, int entry, int palette);
// "<folder>/<label><extension>", the extension ".bmp" or ".png".
std::string EntryFileName(const std::string& folder, const PageDescription& page, int entry,
                          const char* extension);

// Writes every entry that offers palette choice P as it is drawn, as 4-bit BMP files or, with
// `png`, 4-bit PNG files. All files appear together when the batch is done; a cancelled or
// failed export leaves the folder as it was.
BatchOutcome ExportEntries(common::UserInteraction& ui, const PageDescription& page,
                           const GameBuffer& buffer, int palette, const std::string& folder,
                           bool png, common::ProgressReport& progress);

// Reads and checks every present file named after an entry into the transaction, which the caller
// commits only when all of them were accepted; left uncommitted, it puts the buffer back. A
// damaged file throws GeneralError. An entry's file is "<label>.bmp" or "<label>.png"; a label with
// both is refused, since either could be the wrong one. Entries without a file are passed over;
// files of entries that do not offer palette choice P are skipped. Each picture goes in as the
// single import takes it, bit 15 of the palettes it writes kept or cleared by `stp`.
BatchOutcome ImportEntries(common::UserInteraction& ui, const PageDescription& page,
                           common::BufferTransaction& buffer, int palette, common::StpRule stp,
                           const std::string& folder, common::ProgressReport& progress);

}  // namespace editor
