#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "common/Platform.h"

namespace common {

// The new contents of one file, written beside it, that take its place only when every byte has
// reached the disk. Only its owner can read it until then, it is locked while it lives (so that
// a temporary nobody locks is known to be left over from a save that died), and a SIGINT or
// SIGTERM removes it. A save of many files creates one for each, writes and syncs them all, and
// then commits them one by one.
class TemporaryFile {
public:
    enum class CommitResult {
        kCommitted,
        kNoMetadata,  // the target's permissions could not be given to the new file; nothing
                      // replaced
        kFailed,      // nothing replaced
    };

    TemporaryFile() = default;
    ~TemporaryFile();  // discards what was not committed
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // ".NAME.XXXXXX.tmp" in the target's folder (the target's links already followed), after
    // removing that target's stale temporaries. False when the folder takes no new file.
    bool Create(const std::filesystem::path& target);
    bool Write(std::span<const std::uint8_t> bytes);
    bool Sync();
    // Gives the new file the owner, permissions and extended attributes of `model` (by default
    // the target; a new file gets the user's default permissions), closes it and puts it in the
    // target's place.
    CommitResult Commit(const std::filesystem::path& model = {});
    // Removes the new file; the target stays as it was.
    void Discard();

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path target_;
    std::filesystem::path path_;
    os::File file_;
    int guard_ = -1;
};

// The temporary names that saves of `target` use, without the six random letters: the prefix
// ".NAME." (the name cut at a character boundary so that the whole stays a valid name) and the
// suffix ".tmp".
std::filesystem::path::string_type TemporaryPrefix(const std::filesystem::path& target);

// Opens a new file under a fresh temporary name of `target` (the prefix above, six random
// letters, ".tmp"), made exclusively so that no other file is ever opened; false when the folder
// refuses new files.
bool CreateTemporaryBeside(const std::filesystem::path& target, os::File& file,
                           std::filesystem::path& temporary);

// Removes the temporaries of `target` that earlier saves left behind when they died; those of
// saves still running are locked and stay. Answers how many were removed.
int RemoveStaleTemporaries(const std::filesystem::path& target);
// The same for every file a batch wrote.
int RemoveStaleTemporaries(std::span<const std::filesystem::path> targets);

}  // namespace common
