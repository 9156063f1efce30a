#pragma once

// What stands between a save and a game file or an executable it overwrites: the question when
// another program changed the file since it was read or written, and a backup of the old
// version, taken once per run.

#include <optional>
#include <set>
#include <string>

#include "common/Platform.h"
#include "common/UserInteraction.h"

namespace common {

// The file as it is on disk now; nothing when there is no regular file of that name.
std::optional<os::FileStamp> StampOfFile(const std::string& path);

class BackupKeeper {
public:
    // The first time in this run that `path` is about to be overwritten, keeps its contents as
    // NAME.bak beside it (through links, beside the file they name), with the file's owner and
    // permissions; an earlier NAME.bak is replaced. True when kept, or when there is nothing to
    // keep (no file yet, kept already in this run).
    bool KeepOnce(const std::string& path);

private:
    std::set<std::string> kept_;
};

// "NAME.bak" for a file named NAME.
std::string BackupPathOf(const std::string& path);

struct OverwriteChecks {
    // The file as this program last read or wrote it; nothing when that is not known.
    std::optional<os::FileStamp> known;
    BackupKeeper* backups = nullptr;  // null: no backup
};

// 0 go on; -1 the user declined to overwrite a file another program changed; -3 the backup could
// not be written (its message has been shown).
int CheckBeforeOverwrite(UserInteraction& ui, const std::string& path,
                         const OverwriteChecks& checks);

}  // namespace common
