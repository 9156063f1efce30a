#pragma once

#include <cstdint>
#include <string>

namespace editor {

// A path field holds a full file name once the page has used such a file, only a folder (ending
// in a separator) as read from the settings, or nothing.
struct TUNITVal {
    std::string BinPath;
    std::string BmpPath;
    std::string PalPath;  // not kept in the settings: every page reset sets it to BmpPath
};

struct TWLDFVal {
    std::string BinPath;
    std::string BmpPath;
    std::string PalPath;
};

struct TEVTFVal {
    std::string BinPath;
    std::string BmpPath;
};

struct TFONTVal {
    std::string BinPath;
    std::string BmpPath;
    std::string WorldBinPath;
    std::string BattleBinPath;
    std::string BootBinPath;
    // Byte offsets of the font inside the game executables; -1 until the settings are read.
    std::int32_t WorldBinAddr = 0;
    std::int32_t BattleBinAddr = 0;
    std::int32_t BootBin1Addr = 0;
    std::int32_t BootBin2Addr = 0;
};

// The editor's one record of run-time state.
struct TAppliStatus {
    std::string IniFileName;
    std::string ExeDir;  // ends in a path separator; the hint files are read from here
    TUNITVal UNIT;
    TWLDFVal WLDF;
    TEVTFVal EVTF;
    TFONTVal FONT;
    // Palette format index: 1 RIFF palette, any other value EDGE; the file type every palette
    // dialog shows first.
    std::int32_t PaletteIndex = 0;
};

}  // namespace editor
