#pragma once

#include <cstdint>
#include <string>

#include "common/IniFile.h"
#include "editor/core/AppliStatus.h"

namespace editor {

// The window's normal rectangle (right and bottom are edges, not sizes) and how it is shown:
// 0 normal, 1 minimized, 2 maximized.
struct WindowPlacement {
    std::int32_t top = 0;
    std::int32_t left = 0;
    std::int32_t right = 528;
    std::int32_t bottom = 320;
    std::int32_t showState = 0;
};

// What the CONTROL section holds besides the palette format index.
struct ControlSettings {
    std::int32_t activePage = 0;  // -1 when no page is active
    bool adjustAspect = false;
    bool fontExchange = false;
    bool keepStp = true;
    bool backup = true;
    // The paint program an entry is edited in: a command line with %f for the file; empty for
    // the desktop's program for PNG.
    std::string externalEditor;
};

// The zoom window's normal rectangle and zoom (0 for "fit"), kept in the ZOOM_WINDOW section.
// By default it opens beside the main window's default place.
struct ZoomWindowSettings {
    static constexpr std::int32_t kMaxZoom = 32;
    static constexpr std::int32_t kMinSize = 120;
    std::int32_t left = 540;
    std::int32_t top = 0;
    std::int32_t width = 520;
    std::int32_t height = 560;
    std::int32_t zoom = 0;
    friend bool operator==(const ZoomWindowSettings&, const ZoomWindowSettings&) = default;
};

// Reads the keys in their fixed order; missing keys and values that do not parse give the
// defaults.
void LoadSettings(const common::IniFile& ini, TAppliStatus& status, WindowPlacement& placement,
                  ControlSettings& control);

// Writes the keys in the same order into the settings held in memory, so that sections and
// keys the program does not know keep their place. Paths are written as their folders only.
void SaveSettings(common::IniFile& ini, const TAppliStatus& status,
                  const WindowPlacement& placement, const ControlSettings& control);

// The five ZOOM_WINDOW keys; a zoom outside 0-32 or a size below 120 pixels gives the default.
// They are written once they differ from the defaults, and from then on always.
ZoomWindowSettings LoadZoomWindowSettings(const common::IniFile& ini);
void SaveZoomWindowSettings(common::IniFile& ini, const ZoomWindowSettings& zoom);

}  // namespace editor
