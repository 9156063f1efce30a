#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/Bitmap.h"

namespace viewer {

// A choice among named items, of which at most one is chosen.
struct ChoiceList {
    std::vector<std::string> items;
    int selected = -1;  // -1: nothing chosen
    bool enabled = true;

    bool HasSelection() const { return selected >= 0 && selected < static_cast<int>(items.size()); }
};

// What the viewer offers the user and what it shows: the block, palette and shape choices, which
// file actions are available, and the pictures of the sheet and the shape as last drawn. The core
// changes it; the window mirrors it into its controls after every event.
struct ViewerState {
    ChoiceList blocks{{}, -1, false};
    ChoiceList palettes{
        {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15"},
        0,
        true};
    ChoiceList shapes{{}, -1, true};
    bool saveBinEnabled = false;
    bool loadBmpEnabled = false;
    bool saveBmpEnabled = false;
    bool saveAllBmpEnabled = false;
    // Copies of the sheet and the clip as last shown; none before the first drawing.
    std::optional<common::Bitmap> shownSheet;
    std::optional<common::Bitmap> shownClip;
};

}  // namespace viewer
