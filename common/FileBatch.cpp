#include "common/FileBatch.h"

#include <set>
#include <system_error>

#include "common/MyIO.h"
#include "common/Paths.h"
#include "common/Platform.h"
#include "common/TemporaryFile.h"

namespace common {

namespace fs = std::filesystem;

namespace {

// What a target's name holds: only a free name or a regular file's may be written, never a
// folder, a device or a link.
enum class Place { kFree, kFile, kRefused };

Place PlaceOf(const fs::path& target) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(target, error);
    if (status.type() == fs::file_type::not_found) {
        return Place::kFree;
    }
    return !error && status.type() == fs::file_type::regular ? Place::kFile : Place::kRefused;
}

fs::path FolderOf(const fs::path& target) {
    return target.has_parent_path() ? target.parent_path() : fs::path(".");
}

}  // namespace

FileBatch::~FileBatch() {
    Discard();
}

bool FileBatch::Fail(const fs::path& target) {
    failedPath_ = FromFsPath(target);
    return false;
}

bool FileBatch::Stage(const std::string& path, std::span<const std::uint8_t> bytes) {
    const fs::path target = ToFsPath(path);
    const Place place = PlaceOf(target);
    if (place == Place::kRefused) {
        return Fail(target);
    }
    auto file = std::make_unique<os::File>();
    fs::path temporary;
    if (!CreateTemporaryBeside(target, *file, temporary)) {
        return Fail(target);
    }
    staged_.push_back({temporary, target, os::GuardTemporary(temporary), nullptr});
    const auto count = static_cast<std::int64_t>(bytes.size());
    if (file->Write(bytes.data(), count) != count) {
        return Fail(target);
    }
    if (openAllowed_ < 0) {
        // Half of what the process may hold: the rest is the program's own.
        openAllowed_ = os::OpenFileLimit() / 2;
    }
    if (openCount_ < openAllowed_) {
        staged_.back().file = std::move(file);
        ++openCount_;
    } else if (!file->Close()) {
        return Fail(target);
    }
    // A file written again keeps its permissions; best effort, as some file systems (FAT on a
    // memory stick) have none.
    std::uint32_t attributes = 0;
    if (place == Place::kFile && os::ReadAttributes(target, attributes)) {
        os::WriteAttributes(temporary, attributes);
    }
    return true;
}

// One sync of each file system the batch writes to, or where the platform cannot, one sync of
// each temporary: the syncs, not the writes, are what a batch of small files waits for.
bool FileBatch::SyncStaged() {
    std::set<fs::path> unsynced;
    for (const Staged& file : staged_) {
        unsynced.insert(FolderOf(file.target));
    }
    for (auto folder = unsynced.begin(); folder != unsynced.end();) {
        folder = os::SyncFileSystem(*folder) ? unsynced.erase(folder) : std::next(folder);
    }
    for (const Staged& file : staged_) {
        if (!unsynced.contains(FolderOf(file.target))) {
            continue;
        }
        if (file.file) {
            if (!file.file->Sync()) {
                return Fail(file.target);
            }
            continue;
        }
        os::File handle;
        if (!handle.Open(file.temporary, os::OpenMode::kReadWrite) || !handle.Sync()) {
            return Fail(file.target);
        }
    }
    return true;
}

// Every temporary closed before the first takes its place, so that a file system that reports
// a lost write only when the file is closed stops the batch while nothing is replaced yet.
bool FileBatch::CloseStaged() {
    for (Staged& file : staged_) {
        if (file.file) {
            const bool closed = file.file->Close();
            file.file.reset();
            --openCount_;
            if (!closed) {
                return Fail(file.target);
            }
        }
    }
    return true;
}

bool FileBatch::Commit() {
    if (!SyncStaged() || !CloseStaged()) {
        Discard();
        return false;
    }
    std::vector<fs::path> targets;
    targets.reserve(staged_.size());
    std::set<fs::path> folders;
    std::size_t placed = 0;
    bool complete = true;
    for (; placed < staged_.size(); ++placed) {
        const Staged& file = staged_[placed];
        // Checked again: the name may have been taken by a folder since the file was staged.
        if (PlaceOf(file.target) == Place::kRefused ||
            !os::ReplaceFileUnsynced(file.temporary, file.target)) {
            complete = Fail(file.target);
            break;
        }
        os::ReleaseTemporary(file.guard);
        targets.push_back(file.target);
        folders.insert(FolderOf(file.target));
    }
    staged_.erase(staged_.begin(), staged_.begin() + static_cast<std::ptrdiff_t>(placed));
    for (const fs::path& folder : folders) {
        // A folder that cannot be synced (some network file systems) does not undo the renames.
        os::SyncFolder(folder);
    }
    Discard();
    // What a batch killed outright left beside these files is found now, when none of this
    // batch's own temporaries is left to be mistaken for it.
    RemoveStaleTemporaries(targets);
    return complete;
}

void FileBatch::Discard() {
    for (Staged& file : staged_) {
        file.file.reset();
        std::error_code ignored;
        fs::remove(file.temporary, ignored);
        os::ReleaseTemporary(file.guard);
    }
    staged_.clear();
    openCount_ = 0;
}

void CommitBatch(UserInteraction& ui, FileBatch& batch, BatchOutcome& outcome) {
    if (!batch.FailedPath().empty() || !batch.Commit()) {
        outcome.end = BatchOutcome::End::kRefused;
        outcome.failedFile = batch.FailedPath();
        ShowWriteFailed(ui, outcome.failedFile);
    }
}

}  // namespace common
