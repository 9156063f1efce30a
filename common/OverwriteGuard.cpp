/*
 * Guards a save over an existing file. CheckBeforeOverwrite compares the file's current stamp with
 * the one the caller last knew and asks before overwriting a changed file. It then has a
 * BackupKeeper copy the old contents to NAME.bak, once per resolved file per keeper. The keeper's
 * set of resolved names is its only state, and a name enters it only after its backup is
 * committed.
 */
#include "common/OverwriteGuard.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "common/FileRead.h"
#include "common/MyIO.h"
#include "common/Paths.h"
#include "common/TemporaryFile.h"

namespace common {

namespace fs = std::filesystem;

namespace {

constexpr char kChangedElsewhere[] = " は他のプログラムで変更されています。上書きしますか？";
constexpr char kBackupSuffix[] = ".bak";
// The largest file a backup is taken of; every game file and executable is far smaller.
constexpr std::int64_t kMaxBackupBytes = 512LL * 1024 * 1024;

// One spelling per file, so that a file reached by two names is backed up once.
fs::path FileBehind(const std::string& path) {
    std::error_code error;
    // weakly_canonical resolves links and dot segments even when the end of the path does not
    // exist; on error the path is used as given, so two spellings may then count as two files.
    const fs::path resolved = fs::weakly_canonical(ToFsPath(path), error);
    return error ? ToFsPath(path) : resolved;
}

}  // namespace

std::optional<os::FileStamp> StampOfFile(const std::string& path) {
    os::FileStamp stamp;
    if (os::StatPath(ToFsPath(path), &stamp) != os::PathKind::kRegular) {
        return std::nullopt;
    }
    return stamp;
}

std::string BackupPathOf(const std::string& path) {
    return path + kBackupSuffix;
}

bool BackupKeeper::KeepOnce(const std::string& path) {
    const fs::path file = FileBehind(path);
    const std::string key = FromFsPath(file);
    // A name already kept in this keeper, or one that is missing, a directory or not a regular
    // file, needs no backup and answers true.
    if (kept_.count(key) != 0 || os::StatPath(file) != os::PathKind::kRegular) {
        return true;
    }
    std::vector<std::uint8_t> bytes;
    if (ReadFileBytes(key, kMaxBackupBytes, bytes) != ReadStatus::kRead) {
        return false;
    }
    const fs::path backup = ToFsPath(BackupPathOf(key));
    const os::PathKind kind = os::StatPath(backup);
    // A directory or other non-regular entry named NAME.bak blocks the backup instead of being
    // replaced.
    if (kind != os::PathKind::kRegular && kind != os::PathKind::kMissing) {
        return false;
    }
    TemporaryFile temporary;
    if (!temporary.Create(backup) || !temporary.Write(bytes) || !temporary.Sync() ||
        temporary.Commit(file) != TemporaryFile::CommitResult::kCommitted) {
        return false;
    }
    // The name is recorded only after the commit, so a failed backup is tried again at the next
    // save.
    kept_.insert(key);
    return true;
}

int CheckBeforeOverwrite(UserInteraction& ui, const std::string& path,
                         const OverwriteChecks& checks) {
    if (checks.known) {
        const auto now = StampOfFile(path);
        // A file that no longer exists gives no stamp and so no question; only a stamp that
        // differs, followed by an answer other than Yes, declines.
        if (now && *now != *checks.known &&
            ui.ShowMessageBox(FileNameOf(path) + kChangedElsewhere, kYesNoQuestion) != kIdYes) {
            return -1;
        }
    }
    if (checks.backups && !checks.backups->KeepOnce(path)) {
        // The message names the backup file, not the file being saved.
        ShowWriteFailed(ui, BackupPathOf(path));
        return -3;
    }
    return 0;
}

}  // namespace common
