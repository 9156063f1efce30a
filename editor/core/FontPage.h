#pragma once

#include "editor/core/PageDescription.h"

namespace editor {

// The File-menu commands after Save As on the FONT page, in menu order.
enum FontCommand : int { kFontToWorldBin = 0, kFontToBattleBin = 1, kFontToBootBin = 2 };

PageDescription FontPageDescription();

}  // namespace editor
