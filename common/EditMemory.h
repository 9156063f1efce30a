#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace common {

class EditHistory;

// The memory all the edit histories of one program share. When a new step takes the total past
// the cap, the program's oldest steps go first, whichever history holds them, so two open
// files share the cap the way the user made the changes.
class EditMemory {
public:
    static constexpr std::size_t kProgramCap = std::size_t{64} * 1024 * 1024;

    explicit EditMemory(std::size_t cap = kProgramCap) : cap_(cap) {}
    EditMemory(const EditMemory&) = delete;
    EditMemory& operator=(const EditMemory&) = delete;

    std::size_t Used() const { return used_; }

private:
    friend class EditHistory;
    void Join(EditHistory& history);
    void Leave(EditHistory& history);
    std::uint64_t NextStamp() { return nextStamp_++; }
    void Take(std::size_t bytes) { used_ += bytes; }
    void Give(std::size_t bytes) { used_ -= bytes; }
    // Drops the oldest steps until the total is within the cap.
    void Trim();

    std::size_t cap_;
    std::size_t used_ = 0;
    std::uint64_t nextStamp_ = 0;
    std::vector<EditHistory*> histories_;
};

}  // namespace common
