#pragma once

#include <functional>

namespace editor {

// Runs an action as the main window runs its own: a failure ends it with the general error
// report, and the windows then show what the core says.
using GuardedRun = std::function<void(const std::function<void()>&)>;

}  // namespace editor
