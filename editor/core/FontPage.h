#pragma once

#include "editor/core/PageDescription.h"

namespace editor {

class Page;

// The File-menu commands after Save As on the FONT page, in menu order.
enum FontCommand : int { kFontToWorldBin = 0, kFontToBattleBin = 1, kFontToBootBin = 2 };

// One of the three transfer actions: the target is chosen in the shared open dialog, starting at
// the target's remembered path, and the font held by the page is written into it after the
// user's confirmation. The remembered path takes the chosen file when the font was written or
// the user answered No. Answers the transfer's result, or -1 when the dialog was cancelled.
int RunFontTransfer(Page& page, int command);

PageDescription FontPageDescription();

}  // namespace editor
