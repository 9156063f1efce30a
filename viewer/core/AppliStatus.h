#pragma once

#include <cstdint>
#include <string>

namespace viewer {

// The viewer's run-time state; nothing of it outlives the run.
struct TAppliStatus {
    std::int32_t ChrFileSize = 0;  // bytes of the opened EVTCHR.BIN
    bool BattleLoaded = false;     // the BATTLE.BIN tables have been read
    bool ChrFileLoaded = false;    // an EVTCHR.BIN is in the buffer
    std::string ChrFilePath;       // empty when none is open
};

}  // namespace viewer
