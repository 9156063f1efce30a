#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "common/BatchOutcome.h"
#include "common/Platform.h"
#include "common/UserInteraction.h"

namespace common {

// Many files written as one job, each replaced atomically: every file first goes to a temporary
// beside its target, the temporaries reach the disk together, then each takes its target's
// place, and each folder's new names reach the disk once. Whatever fails, each target holds
// either its old contents or its new ones, whole, and no temporary is left behind: a SIGINT or
// SIGTERM removes them, and those of a batch killed outright are removed by the next batch that
// writes the same files (never those of a batch still running, which it holds locked). Only
// regular files are ever replaced.
class FileBatch {
public:
    FileBatch() = default;
    ~FileBatch();
    FileBatch(const FileBatch&) = delete;
    FileBatch& operator=(const FileBatch&) = delete;

    // Writes the bytes to a temporary for `path`; false when that cannot be done (the target is
    // no regular file, the folder refuses the file, the disk is full).
    bool Stage(const std::string& path, std::span<const std::uint8_t> bytes);
    // Puts every staged file in its place; false when one could not be, which FailedPath names.
    // The temporaries not yet in place are removed.
    bool Commit();
    // Removes every temporary: no target changes.
    void Discard();

    // The target that made Stage or Commit fail.
    const std::string& FailedPath() const { return failedPath_; }

private:
    struct Staged {
        std::filesystem::path temporary;
        std::filesystem::path target;
        int guard;  // the signal handler's hold on the temporary
        // Open, and so locked against being taken for a dead batch's, while the process may
        // hold that many files; closed once written otherwise.
        std::unique_ptr<os::File> file;
    };
    bool SyncStaged();
    bool CloseStaged();
    bool Fail(const std::filesystem::path& target);

    std::vector<Staged> staged_;
    std::string failedPath_;
    int openAllowed_ = -1;  // asked for at the first file
    int openCount_ = 0;
};

// Commits the batch unless staging failed; when either failed, the outcome is refused, names
// the file, and the user has been told.
void CommitBatch(UserInteraction& ui, FileBatch& batch, BatchOutcome& outcome);

}  // namespace common
