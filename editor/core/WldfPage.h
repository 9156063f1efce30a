#pragma once

#include <cstdint>

#include "editor/core/PageDescription.h"

namespace editor {

constexpr int kWldfEntries = 160;

// Byte offset of face N's image (48 rows of 16 bytes, 128 bytes apart); 0 for N outside 0-159.
std::int32_t WldfEntryImage(int entry);
// The own palette of face N, or with `extra` its additional slot P (P = 0-2; entries 63-82
// only, the others fall back to their own palette). The first own palette for N outside 0-159.
std::int32_t WldfEntryPalette(int entry, int palette, bool extra);
// Entries 63-82 have a group of additional palettes.
bool HasWldfExtraPalettes(int entry);
// Import and palette files use an additional slot only for "パレット2" and "パレット3" of
// entries 63-82; "パレット1" always means the own palette there.
bool WldfUsesExtraPalette(int entry, int palette);
// The palette that import and palette files address for choice P: the own palette for P = 0,
// additional slot P when WldfUsesExtraPalette, otherwise none (-1).
std::int32_t WldfFilePalette(int entry, int palette);
// Enables "パレット2" and "パレット3" for entries 63-82, otherwise forces "パレット1"; false for
// N outside 0-159, leaving the group as it was.
bool SetWldfPaletteChoices(int entry, PaletteGroup& group);

PageDescription WldfPageDescription();

}  // namespace editor
