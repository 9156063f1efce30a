#pragma once

// A seam for tests: a plan that makes chosen calls of the platform's file layer fail or come up
// short, so that every failure path above it can be walked without a broken disk. Outside tests
// no plan is installed, and each call pays one test of a null pointer before the real work.

#include <cstdint>
#include <filesystem>

namespace common::os {

enum class FileCall {
    kOpen,             // File::Open, any mode
    kRead,             // File::Read
    kWrite,            // File::Write
    kSync,             // File::Sync
    kClose,            // File::Close; the handle is released all the same
    kReplace,          // ReplaceFile
    kReadAttributes,   // ReadAttributes
    kWriteAttributes,  // WriteAttributes
    kStagingCopy,      // the memory a reader holds a whole file in before it hands it over
};

class FaultPlan {
public:
    virtual ~FaultPlan() = default;
    // True makes the call fail before it reaches the system. Calls on an open file pass an
    // empty path.
    virtual bool Fails(FileCall call, const std::filesystem::path& path) = 0;
    // Reads and writes: how many of the `count` bytes asked for the call moves before it stops.
    virtual std::int64_t Limit(FileCall call, std::int64_t count) = 0;
};

// The plan in force; only tests ever set it.
inline FaultPlan* activeFaultPlan = nullptr;

inline bool InjectedFailure(FileCall call, const std::filesystem::path& path) {
    return activeFaultPlan != nullptr && activeFaultPlan->Fails(call, path);
}

inline bool InjectedFailure(FileCall call) {
    return activeFaultPlan != nullptr && activeFaultPlan->Fails(call, {});
}

inline std::int64_t InjectedLimit(FileCall call, std::int64_t count) {
    return activeFaultPlan == nullptr ? count : activeFaultPlan->Limit(call, count);
}

}  // namespace common::os
