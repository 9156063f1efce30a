#pragma once

#include <cstdint>

#include "editor/core/PageDescription.h"

namespace editor {

constexpr int kEvtfEntries = 64;

// Face N's image (32 x 48, rows packed 16 bytes apart) and palette; 0 and 6144 (face 0's) for
// N outside 0-63.
std::int32_t EvtfEntryImage(int entry);
std::int32_t EvtfEntryPalette(int entry);

PageDescription EvtfPageDescription();

}  // namespace editor
