#pragma once

#include <QFont>

namespace common {

// The windows' font: "ＭＳ Ｐゴシック" of 12 pixels where it is installed, else the nearest
// Japanese proportional gothic this machine has. The installed family is named first so that Qt
// need not search its font database for a substitute at start-up.
QFont JapaneseWindowFont();

}  // namespace common
