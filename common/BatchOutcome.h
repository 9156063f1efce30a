#pragma once

#include <string>

namespace common {

// How a batch over many files ended: the export-all and import-all of both programs.
struct BatchOutcome {
    enum class End { kDone, kCancelled, kRefused };
    End end = End::kDone;
    int files = 0;    // written, or imported
    int skipped = 0;  // entries that do not offer the palette choice
    // The file that was refused or could not be written; its message has been shown.
    std::string failedFile;
};

}  // namespace common
