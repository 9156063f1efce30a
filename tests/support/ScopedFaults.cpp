/*
 * Installs itself as the process-wide fault plan for its lifetime and puts back the plan it
 * replaced, so plans nest and must end in reverse order. Fail, Cut and Raise each append one rule
 * and return the object, so calls can be chained. Fails and Limit are asked on each file call, and
 * both go through Match, which counts that call against every rule of its kind.
 */
#include "tests/support/ScopedFaults.h"

#include <algorithm>
#include <csignal>

#include "common/Paths.h"

namespace testing_support {

ScopedFaults::ScopedFaults() : previous_(common::os::activeFaultPlan) {
    common::os::activeFaultPlan = this;
}

ScopedFaults::~ScopedFaults() {
    common::os::activeFaultPlan = previous_;
}

ScopedFaults& ScopedFaults::Fail(FileCall call, int nth, const std::string& fileName) {
    rules_.push_back({call, nth, fileName, -1});
    return *this;
}

ScopedFaults& ScopedFaults::Cut(FileCall call, std::int64_t bytes, int nth) {
    rules_.push_back({call, nth, {}, bytes});
    return *this;
}

ScopedFaults& ScopedFaults::Raise(FileCall call, int signal, int nth) {
    rules_.push_back({call, nth, {}, -1, signal});
    return *this;
}

int ScopedFaults::Struck() const {
    return static_cast<int>(
        std::count_if(rules_.begin(), rules_.end(), [](const Rule& rule) { return rule.struck; }));
}

// A rule with a file name skips calls on other files. If two rules reach their count on the same
// call, the first one in insertion order is returned.
ScopedFaults::Rule* ScopedFaults::Match(FileCall call, const std::filesystem::path& path) {
    Rule* match = nullptr;
    for (Rule& rule : rules_) {
        if (rule.call != call ||
            (!rule.fileName.empty() && common::FromFsPath(path.filename()) != rule.fileName)) {
            continue;
        }
        // Every rule counts the call, so that two rules about the same kind keep their numbers.
        if (++rule.seen == rule.nth && match == nullptr) {
            rule.struck = true;
            match = &rule;
        }
    }
    return match;
}

bool ScopedFaults::Fails(FileCall call, const std::filesystem::path& path) {
    const Rule* rule = Match(call, path);
    if (rule != nullptr && rule->signal != 0) {
        // The signal is raised before returning, and under a default handler the process may end
        // right here.
        std::raise(rule->signal);
    }
    return rule != nullptr;
}

std::int64_t ScopedFaults::Limit(FileCall call, std::int64_t count) {
    // The empty path has an empty file name, so a rule limited to a named file never applies to a
    // read or write.
    const Rule* rule = Match(call, {});
    if (rule == nullptr) {
        return count;
    }
    // Fail and Raise rules carry limit -1, so the call moves 0 bytes. A Cut of 100 gives 100 for a
    // request of 4096 bytes and 50 for a request of 50.
    return rule->limit < 0 ? 0 : std::min(rule->limit, count);
}

}  // namespace testing_support
