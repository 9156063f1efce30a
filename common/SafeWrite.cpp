/*
 * Replaces a file through a temporary file next to the real target. The path's symbolic links are
 * first followed to their end, then anything there that is neither a regular file nor absent is
 * refused, and only then does TemporaryFile create, write, sync and commit, in that order, each
 * step stopping the rest on failure.
 */
#include "common/SafeWrite.h"

#include <filesystem>
#include <system_error>

#include "common/Paths.h"
#include "common/Platform.h"
#include "common/TemporaryFile.h"

namespace common {

namespace fs = std::filesystem;

namespace {

// Symbolic links are followed to the file they name, so that the link itself survives.
bool ResolveLinks(fs::path path, fs::path& resolved) {
    // A loop of links, or a chain longer than this, ends in false and so in kCannotWrite.
    constexpr int kMaxLinks = 40;
    for (int hop = 0; hop < kMaxLinks; ++hop) {
        std::error_code error;
        // With an error code, a path that does not exist is not a link either, so a link to a
        // missing file resolves to that missing path.
        if (!fs::is_symlink(path, error)) {
            resolved = path;
            return true;
        }
        const fs::path next = fs::read_symlink(path, error);
        if (error) {
            return false;
        }
        // A relative link is taken from the link's own folder: dir/a pointing to ../b becomes
        // dir/../b.
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return false;
}

}  // namespace

SafeWriteResult WriteFileSafely(const std::string& path, std::span<const std::uint8_t> bytes) {
    fs::path target;
    if (!ResolveLinks(ToFsPath(path), target)) {
        return SafeWriteResult::kCannotWrite;
    }
    const os::PathKind kind = os::StatPath(target);
    if (kind != os::PathKind::kRegular && kind != os::PathKind::kMissing) {
        return SafeWriteResult::kCannotWrite;
    }
    TemporaryFile temporary;
    if (!temporary.Create(target) || !temporary.Write(bytes) || !temporary.Sync()) {
        return SafeWriteResult::kCannotWrite;
    }
    // Only a full commit counts as written; a commit that lost the metadata is reported apart.
    switch (temporary.Commit()) {
        case TemporaryFile::CommitResult::kCommitted:
            return SafeWriteResult::kWritten;
        case TemporaryFile::CommitResult::kNoMetadata:
            return SafeWriteResult::kCannotKeepPermissions;
        case TemporaryFile::CommitResult::kFailed:
            break;
    }
    return SafeWriteResult::kCannotWrite;
}

}  // namespace common
