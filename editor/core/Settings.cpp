#include "editor/core/Settings.h"

#include "common/Paths.h"

namespace editor {

namespace {

constexpr char kWindow[] = "WINDOW";
constexpr char kControl[] = "CONTROL";
constexpr char kUnit[] = "USER_DATA_UNIT";
constexpr char kWldf[] = "USER_DATA_WLDF";
constexpr char kEvtf[] = "USER_DATA_EVTF";
constexpr char kFont[] = "USER_DATA_FONT";

// Until the FONT page has checked them, a missing offset asks for the built-in one.
constexpr std::int32_t kNoOffset = -1;

}  // namespace

void LoadSettings(const common::IniFile& ini, TAppliStatus& status, WindowPlacement& placement,
                  ControlSettings& control) {
    const WindowPlacement defaults;
    placement.top = ini.ReadInteger(kWindow, "MAIN_TOP", defaults.top);
    placement.left = ini.ReadInteger(kWindow, "MAIN_LEFT", defaults.left);
    placement.right = ini.ReadInteger(kWindow, "MAIN_RIGHT", defaults.right);
    placement.bottom = ini.ReadInteger(kWindow, "MAIN_BOTTOM", defaults.bottom);
    placement.showState = ini.ReadInteger(kWindow, "MAIN_WSTATE", defaults.showState);

    control.activePage = ini.ReadInteger(kControl, "ACTIVE_PAGE", 0);
    control.adjustAspect = ini.ReadBool(kControl, "ADJUST_ASPECT", false);
    control.fontExchange = ini.ReadBool(kControl, "FONT_EXCHANGE_ITEM", false);
    status.PaletteIndex = ini.ReadInteger(kControl, "PALETTE_INDEX", 1);
    control.keepStp = ini.ReadBool(kControl, "KEEP_STP", true);
    control.externalEditor = ini.ReadString(kControl, "EXTERNAL_EDITOR", "");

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
    ini.WriteString(kControl, "EXTERNAL_EDITOR", control.externalEditor);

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
    ini.WriteInteger(kFont, "WORLDBIN_ADDR", status.FONT.WorldBinAddr);
    ini.WriteInteger(kFont, "BATTLEBIN_ADDR", status.FONT.BattleBinAddr);
    ini.WriteInteger(kFont, "BOOTBIN1_ADDR", status.FONT.BootBin1Addr);
    ini.WriteInteger(kFont, "BOOTBIN2_ADDR", status.FONT.BootBin2Addr);
}

}  // namespace editor
