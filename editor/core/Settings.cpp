/*
 * Maps the program's settings to and from an INI store under fixed section and key names.
 * LoadSettings and SaveSettings cover the window placement, the CONTROL options, and each page's
 * stored paths and FONT offsets. Paths are saved as their folder part only, so a later load gives
 * back a folder rather than a file. The zoom window has its own load and save pair, which
 * validates what it reads and does not write its section while everything is still at the
 * defaults.
 */
#include "editor/core/Settings.h"

#include "common/Paths.h"

namespace editor {

namespace {

// These strings are the section names in the settings file, so renaming one makes earlier saved
// values unreadable.
constexpr char kWindow[] = "WINDOW";
constexpr char kControl[] = "CONTROL";
constexpr char kUnit[] = "USER_DATA_UNIT";
constexpr char kWldf[] = "USER_DATA_WLDF";
constexpr char kEvtf[] = "USER_DATA_EVTF";
constexpr char kFont[] = "USER_DATA_FONT";
constexpr char kZoomWindow[] = "ZOOM_WINDOW";

// Until the FONT page has checked them, a missing offset asks for the built-in one.
constexpr std::int32_t kNoOffset = -1;

}  // namespace

void LoadSettings(const common::IniFile& ini, TAppliStatus& status, WindowPlacement& placement,
                  ControlSettings& control) {
    // A default-constructed placement supplies each fallback, so the default values live only in
    // WindowPlacement.
    const WindowPlacement defaults;
    placement.top = ini.ReadInteger(kWindow, "MAIN_TOP", defaults.top);
    placement.left = ini.ReadInteger(kWindow, "MAIN_LEFT", defaults.left);
    placement.right = ini.ReadInteger(kWindow, "MAIN_RIGHT", defaults.right);
    placement.bottom = ini.ReadInteger(kWindow, "MAIN_BOTTOM", defaults.bottom);
    placement.showState = ini.ReadInteger(kWindow, "MAIN_WSTATE", defaults.showState);

    // A missing key selects page 0, the UNIT page.
    control.activePage = ini.ReadInteger(kControl, "ACTIVE_PAGE", 0);
    control.adjustAspect = ini.ReadBool(kControl, "ADJUST_ASPECT", false);
    control.fontExchange = ini.ReadBool(kControl, "FONT_EXCHANGE_ITEM", false);
    // The palette format index is kept in the status rather than in ControlSettings, with 1 as its
    // default.
    status.PaletteIndex = ini.ReadInteger(kControl, "PALETTE_INDEX", 1);
    control.keepStp = ini.ReadBool(kControl, "KEEP_STP", true);
    control.backup = ini.ReadBool(kControl, "BACKUP", true);
    control.externalEditor = ini.ReadString(kControl, "EXTERNAL_EDITOR", "");

    // The PalPath members are neither read nor written here, so palette-file paths are not kept
    // between runs.
    status.UNIT.BinPath = ini.ReadString(kUnit, "BIN_PATH", "");
    status.UNIT.BmpPath = ini.ReadString(kUnit, "BMP_PATH", "");
    status.WLDF.BinPath = ini.ReadString(kWldf, "BIN_PATH", "");
    status.WLDF.BmpPath = ini.ReadString(kWldf, "BMP_PATH", "");
    status.EVTF.BinPath = ini.ReadString(kEvtf, "BIN_PATH", "");
    status.EVTF.BmpPath = ini.ReadString(kEvtf, "BMP_PATH", "");
    status.FONT.BinPath = ini.ReadString(kFont, "BIN_PATH", "");
    status.FONT.BmpPath = ini.ReadString(kFont, "BMP_PATH", "");
    status.FONT.WorldBinPath = ini.ReadString(kFont, "WORLDBIN_PATH", "");
    status.FONT.BattleBinPath = ini.ReadString(kFont, "BATTLEBIN_PATH", "");
    status.FONT.BootBinPath = ini.ReadString(kFont, "BOOTBIN_PATH", "");
    // An absent offset reads as kNoOffset, which asks for the built-in offset until the FONT page
    // has checked it.
    status.FONT.WorldBinAddr = ini.ReadInteger(kFont, "WORLDBIN_ADDR", kNoOffset);
    status.FONT.BattleBinAddr = ini.ReadInteger(kFont, "BATTLEBIN_ADDR", kNoOffset);
    status.FONT.BootBin1Addr = ini.ReadInteger(kFont, "BOOTBIN1_ADDR", kNoOffset);
    status.FONT.BootBin2Addr = ini.ReadInteger(kFont, "BOOTBIN2_ADDR", kNoOffset);
}

void SaveSettings(common::IniFile& ini, const TAppliStatus& status,
                  const WindowPlacement& placement, const ControlSettings& control) {
    using common::DirectoryPart;
    ini.WriteInteger(kWindow, "MAIN_TOP", placement.top);
    ini.WriteInteger(kWindow, "MAIN_LEFT", placement.left);
    ini.WriteInteger(kWindow, "MAIN_RIGHT", placement.right);
    ini.WriteInteger(kWindow, "MAIN_BOTTOM", placement.bottom);
    ini.WriteInteger(kWindow, "MAIN_WSTATE", placement.showState);

    ini.WriteInteger(kControl, "ACTIVE_PAGE", control.activePage);
    ini.WriteBool(kControl, "ADJUST_ASPECT", control.adjustAspect);
    ini.WriteBool(kControl, "FONT_EXCHANGE_ITEM", control.fontExchange);
    ini.WriteInteger(kControl, "PALETTE_INDEX", status.PaletteIndex);
    ini.WriteBool(kControl, "KEEP_STP", control.keepStp);
    ini.WriteBool(kControl, "BACKUP", control.backup);
    ini.WriteString(kControl, "EXTERNAL_EDITOR", control.externalEditor);

    // DirectoryPart drops the file name, so only the folder of each path is stored.
    ini.WriteString(kUnit, "BIN_PATH", DirectoryPart(status.UNIT.BinPath));
    ini.WriteString(kUnit, "BMP_PATH", DirectoryPart(status.UNIT.BmpPath));
    ini.WriteString(kWldf, "BIN_PATH", DirectoryPart(status.WLDF.BinPath));
    ini.WriteString(kWldf, "BMP_PATH", DirectoryPart(status.WLDF.BmpPath));
    ini.WriteString(kEvtf, "BIN_PATH", DirectoryPart(status.EVTF.BinPath));
    ini.WriteString(kEvtf, "BMP_PATH", DirectoryPart(status.EVTF.BmpPath));
    ini.WriteString(kFont, "BIN_PATH", DirectoryPart(status.FONT.BinPath));
    ini.WriteString(kFont, "BMP_PATH", DirectoryPart(status.FONT.BmpPath));
    ini.WriteString(kFont, "WORLDBIN_PATH", DirectoryPart(status.FONT.WorldBinPath));
    ini.WriteString(kFont, "BATTLEBIN_PATH", DirectoryPart(status.FONT.BattleBinPath));
    ini.WriteString(kFont, "BOOTBIN_PATH", DirectoryPart(status.FONT.BootBinPath));
    // Offsets are written back as they are, so a kNoOffset of -1 stays in the file until the FONT
    // page replaces it.
    ini.WriteInteger(kFont, "WORLDBIN_ADDR", status.FONT.WorldBinAddr);
    ini.WriteInteger(kFont, "BATTLEBIN_ADDR", status.FONT.BattleBinAddr);
    ini.WriteInteger(kFont, "BOOTBIN1_ADDR", status.FONT.BootBin1Addr);
    ini.WriteInteger(kFont, "BOOTBIN2_ADDR", status.FONT.BootBin2Addr);
}

ZoomWindowSettings LoadZoomWindowSettings(const common::IniFile& ini) {
    // The fallbacks come from a default ZoomWindowSettings, as in LoadSettings.
    const ZoomWindowSettings defaults;
    ZoomWindowSettings zoom;
    zoom.left = ini.ReadInteger(kZoomWindow, "LEFT", defaults.left);
    zoom.top = ini.ReadInteger(kZoomWindow, "TOP", defaults.top);
    zoom.width = ini.ReadInteger(kZoomWindow, "WIDTH", defaults.width);
    zoom.height = ini.ReadInteger(kZoomWindow, "HEIGHT", defaults.height);
    zoom.zoom = ini.ReadInteger(kZoomWindow, "ZOOM", defaults.zoom);
    // A zoom outside 0 to kMaxZoom (0 means fit) reverts to the default; e.g. 40 becomes 0.
    if (zoom.zoom < 0 || zoom.zoom > ZoomWindowSettings::kMaxZoom) {
        zoom.zoom = defaults.zoom;
    }
    // Width and height are reset together, so one bad side cannot leave a mismatched pair; e.g.
    // 100 x 600 becomes 520 x 560. Left and top are not checked.
    if (zoom.width < ZoomWindowSettings::kMinSize || zoom.height < ZoomWindowSettings::kMinSize) {
        zoom.width = defaults.width;
        zoom.height = defaults.height;
    }
    return zoom;
}

void SaveZoomWindowSettings(common::IniFile& ini, const ZoomWindowSettings& zoom) {
    // A settings file of a user who never moved or zoomed the window stays as it was.
    if (zoom == ZoomWindowSettings{} && ini.ReadString(kZoomWindow, "ZOOM", "").empty()) {
        return;
    }
    ini.WriteInteger(kZoomWindow, "LEFT", zoom.left);
    ini.WriteInteger(kZoomWindow, "TOP", zoom.top);
    ini.WriteInteger(kZoomWindow, "WIDTH", zoom.width);
    ini.WriteInteger(kZoomWindow, "HEIGHT", zoom.height);
    ini.WriteInteger(kZoomWindow, "ZOOM", zoom.zoom);
}

}  // namespace editor
