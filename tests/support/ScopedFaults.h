#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/FileFaults.h"

namespace testing_support {

// A fault plan in force for the life of the object. Each rule picks one call by its kind, its
// number among the calls of that kind (counting from 1) and, for calls that name a file, the
// file's name; that call fails, or moves at most a given number of bytes.
class ScopedFaults : public common::os::FaultPlan {
public:
    using FileCall = common::os::FileCall;

    ScopedFaults();
    ~ScopedFaults() override;
    ScopedFaults(const ScopedFaults&) = delete;
    ScopedFaults& operator=(const ScopedFaults&) = delete;

    // The nth call of that kind on a file of that name (any file when the name is empty) fails.
    ScopedFaults& Fail(FileCall call, int nth = 1, const std::string& fileName = {});
    // The nth read or write moves at most `bytes` bytes.
    ScopedFaults& Cut(FileCall call, std::int64_t bytes, int nth = 1);
    // The nth call of that kind raises the signal, as a kill at that moment would; run it in a
    // child process.
    ScopedFaults& Raise(FileCall call, int signal, int nth = 1);

    // How many rules have struck: a test proves that the path it meant was really taken.
    int Struck() const;

    bool Fails(FileCall call, const std::filesystem::path& path) override;
    std::int64_t Limit(FileCall call, std::int64_t count) override;

private:
    struct Rule {
        FileCall call;
        int nth;
        std::string fileName;
        std::int64_t limit;  // -1: the call fails outright
        int signal = 0;      // raised instead of failing
        int seen = 0;
        bool struck = false;
    };
    Rule* Match(FileCall call, const std::filesystem::path& path);

    std::vector<Rule> rules_;
    common::os::FaultPlan* previous_;
};

}  // namespace testing_support
