/*
 * Lists the histories that share one cap. Trim keeps dropping the step with the smallest stamp
 * until the total is within the cap, or until no history holds a step.
 */
#include "common/EditMemory.h"

#include <algorithm>

#include "common/EditHistory.h"

namespace common {

void EditMemory::Join(EditHistory& history) {
    histories_.push_back(&history);
}

void EditMemory::Leave(EditHistory& history) {
    std::erase(histories_, &history);
}

void EditMemory::Trim() {
    while (used_ > cap_) {
        EditHistory* oldest = nullptr;
        std::uint64_t oldestStamp = 0;
        for (EditHistory* history : histories_) {
            const auto stamp = history->OldestStamp();
            // Stamps come from one counter, so the smallest stamp is the oldest step program-wide.
            if (stamp && (!oldest || *stamp < oldestStamp)) {
                oldest = history;
                oldestStamp = *stamp;
            }
        }
        // No history holds a step, so stop even if the total is still over the cap.
        if (!oldest) {
            return;
        }
        oldest->DropOldest();
    }
}

}  // namespace common
