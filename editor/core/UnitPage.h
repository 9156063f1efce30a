#pragma once

#include <cstdint>

#include "editor/core/PageDescription.h"

namespace editor {

constexpr int kUnitEntries = 82;

// Byte offset of entry N's image on the sheet (rows 128 bytes apart); 0 for N outside 0-81.
std::int32_t UnitEntryImage(int entry);
// Byte offset of entry N's palette choice P; 61440 for N outside 0-81.
std::int32_t UnitEntryPalette(int entry, int palette);
// Entries 0-67 are 24 x 40 pixels, 68-81 48 x 48.
bool IsLargeUnitEntry(int entry);
// Enables the palette buttons entry N allows and corrects the selection; false for N outside
// 0-81, leaving the group as it was.
bool SetUnitPaletteChoices(int entry, PaletteGroup& group);

PageDescription UnitPageDescription();

}  // namespace editor
