#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/Bitmap.h"

namespace viewer {

// A pick-only drop-down list as the window shows it.
struct ListControl {
    std::vector<std::string> Items;
    int ItemIndex = -1;  // -1: nothing selected
    bool Enabled = true;

    bool HasSelection() const {
        return ItemIndex >= 0 && ItemIndex < static_cast<int>(Items.size());
    }
};

// What the controls of the main window show and whether they can be used. The core changes it;
// the window mirrors it after every event.
struct ViewerControls {
    ListControl cboBlock_Num{{}, -1, false};
    ListControl cboPal_Num{
        {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15"},
        0,
        true};
    ListControl cboShp_Num{{}, -1, true};
    bool btnSaveBinEnabled = false;
    bool btnLoadBmpEnabled = false;
    bool btnSaveBmpEnabled = false;
    bool btnSaveAllBmpEnabled = false;
    // The image controls keep their own copy of the bitmap they were last given; none at start.
    std::optional<common::Bitmap> imgEVTCHR;
    std::optional<common::Bitmap> imgClip;
};

}  // namespace viewer
