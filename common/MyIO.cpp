/*
 * Carries out the programs' reads, whole-file saves and range patches on disk, and shows the
 * messages that go with them. A save runs in a fixed order: AskBeforeSaving for the save mode,
 * then CheckBeforeOverwrite for a changed file and its backup, then ConfirmOverwrite when the mode
 * asks for it, then WriteFileSafely. The outcome of WriteFileSafely is mapped to a small code and,
 * for a failure, to exactly one message. A patch reads the whole file, changes one range in memory
 * and writes it all back the same way, so no operation edits a file in place. Reads either fill
 * the caller's buffer directly or go through a staging copy, so that the buffer changes only on
 * success.
 */
#include "common/MyIO.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <system_error>
#include <vector>

#include "common/FileFaults.h"
#include "common/FileRead.h"
#include "common/ImageFile.h"
#include "common/Paths.h"
#include "common/Platform.h"
#include "common/SafeWrite.h"

namespace common {

namespace fs = std::filesystem;

namespace {

// The overwrite question and the memory message stand alone; every other message is the file's
// name followed by one of these phrases.
constexpr char kOverwriteText[] = "ファイルは既に存在します。\r\n上書きしますか？";
constexpr char kNoMemory[] = "メモリが足りません。";
// These four phrases differ only in their numeral, which tells apart the reader and the step that
// failed: (1) and (3) come from ReadFileExact, (2) and (4) from LoadFileExact.
constexpr char kCannotOpenRead[] = " を開けません。(1)";
constexpr char kCannotOpenLoad[] = " を開けません。(2)";
constexpr char kShortRead[] = " を開けません。(3)";
constexpr char kShortLoad[] = " を開けません。(4)";
constexpr char kCannotOpenPatch[] = " を開けません。";
constexpr char kWrongSize[] = " のファイルサイズが不正です。";
constexpr char kSaveChanges[] = " への変更を保存しますか？";
constexpr char kNoAccess[] = " にアクセス出来ません。";
constexpr char kWriteFailed[] = " への書込に失敗しました。";
// The largest file a range is patched in; the game executables are a few megabytes.
constexpr std::int64_t kMaxPatchedFileBytes = 512LL * 1024 * 1024;

// Each per-file message shows only the file's name, not its folder, followed by the phrase, and it
// is always shown as an error box.
void ShowFileMessage(UserInteraction& ui, const std::string& path, const char* phrase) {
    ui.ShowMessageBox(FileNameOf(path) + phrase, kError);
}

// A directory of that name counts as no file, and a status error reads as not existing, so
// ConfirmOverwrite asks nothing in either case.
bool FileExists(const std::string& path) {
    std::error_code error;
    const auto status = fs::status(ToFsPath(path), error);
    return fs::exists(status) && !fs::is_directory(status);
}

// The question of save modes 0 and 3: 0 go on, 1 No, -1 Cancel. Modes outside 0-3 give -10.
int AskBeforeSaving(UserInteraction& ui, int saveMode, const std::string& path) {
    // Modes 1 and 2 return 0 here without asking; mode 2's overwrite confirmation happens later,
    // in the caller. Example: in mode 3 the user picks No, this returns 1, and SaveFileWithPrompt
    // passes that 1 on unchanged.
    switch (saveMode) {
        case kAskBeforeOpening:
        case kAskOnClosing:
            break;
        case kWriteSilently:
        case kConfirmOverwrite:
            return 0;
        default:
            return -10;
    }
    // Any answer other than Yes or No, such as closing the box, counts as Cancel.
    switch (ui.ShowMessageBox(FileNameOf(path) + kSaveChanges, kSaveQuestion)) {
        case kIdYes:
            return 0;
        case kIdNo:
            return 1;
        default:
            return -1;
    }
}

}  // namespace

int ShowMessageBox(UserInteraction& ui, const std::string& text, int kind) {
    return ui.ShowMessageBox(text, kind);
}

void ShowWriteFailed(UserInteraction& ui, const std::string& path) {
    ShowFileMessage(ui, path, kWriteFailed);
}

// Only an explicit No declines; any other answer from the yes/no box gives 0, and so does a
// missing file.
int ConfirmOverwrite(UserInteraction& ui, const std::string& path) {
    if (!FileExists(path)) {
        return 0;
    }
    return ui.ShowMessageBox(kOverwriteText, kYesNoQuestion) == kIdNo ? -1 : 0;
}

int ClearWriteProtection(const std::string& path, std::uint32_t& attributes, int& restoreFlag) {
    // Both outputs are reset first, so a caller that passes them on to RestoreWriteProtection
    // after any result, -1 included, restores nothing that was not cleared here.
    attributes = 0;
    restoreFlag = 0;
    const fs::path file = ToFsPath(path);
    std::error_code error;
    // A status error other than not-found carries on to ReadAttributes, which then decides the
    // result.
    if (fs::status(file, error).type() == fs::file_type::not_found) {
        return 0;
    }
    if (!os::ReadAttributes(file, attributes)) {
        return -1;
    }
    if ((attributes & os::kProtectionMask) == 0) {
        return 0;
    }
    // The flag is set before the bits are cleared, so even when clearing fails (-2) a later
    // restore writes back the original attributes.
    restoreFlag = 1;
    return os::WriteAttributes(file, attributes & ~os::kProtectionMask) ? 0 : -2;
}

int RestoreWriteProtection(const std::string& path, std::uint32_t attributes, int restoreFlag) {
    if (restoreFlag == 0) {
        return 0;
    }
    // The saved attributes are written back whole, not merged with the file's current ones.
    return os::WriteAttributes(ToFsPath(path), attributes) ? 0 : -1;
}

int WriteWholeFile(UserInteraction& ui, const std::string& path, const std::uint8_t* bytes,
                   std::int32_t count, bool confirmOverwrite) {
    // The overwrite question comes before the arguments are checked, so the user can be asked
    // about a save that then fails with -3 because of a negative count or null bytes.
    if (confirmOverwrite && ConfirmOverwrite(ui, path) == -1) {
        return -1;
    }
    if (count < 0 || (bytes == nullptr && count > 0)) {
        return -3;
    }
    // Only kCannotKeepPermissions maps to -2; kCannotWrite, and any result value the switch does
    // not name, fall through to -3.
    switch (WriteFileSafely(path, {bytes, static_cast<std::size_t>(count)})) {
        case SafeWriteResult::kWritten:
            return 0;
        case SafeWriteResult::kCannotKeepPermissions:
            return -2;
        case SafeWriteResult::kCannotWrite:
            break;
    }
    return -3;
}

int LoadFileExact(UserInteraction& ui, const std::string& path, std::uint8_t* destination,
                  std::int32_t expectedSize) {
    // A zero or negative size stages no bytes. With a negative expectedSize the size check below
    // then always gives -3; with 0, an empty file is accepted and nothing is copied.
    const auto stagingSize = static_cast<std::size_t>(expectedSize > 0 ? expectedSize : 0);
    std::unique_ptr<std::uint8_t[]> staging;
    // When os::InjectedFailure reports the staging copy, no buffer is made, so the no-memory
    // message and -1 follow just as if the allocation had failed.
    if (!os::InjectedFailure(os::FileCall::kStagingCopy)) {
        staging.reset(new (std::nothrow) std::uint8_t[stagingSize]());
    }
    if (!staging) {
        ui.ShowMessageBox(kNoMemory, kError);
        return -1;
    }
    os::File file;
    if (!file.Open(ToFsPath(path), os::OpenMode::kRead)) {
        ShowFileMessage(ui, path, kCannotOpenLoad);
        return -2;
    }
    const std::int64_t size = file.Size();
    // A failed size query (negative) and any mismatch share -3; for example, a 100-byte file
    // loaded with expectedSize 128 shows the wrong-size message.
    if (size < 0 || size != expectedSize) {
        file.Close();
        ShowFileMessage(ui, path, kWrongSize);
        return -3;
    }
    if (file.Read(staging.get(), size) != size) {
        file.Close();
        ShowFileMessage(ui, path, kShortLoad);
        return -4;
    }
    file.Close();
    // Only here is the caller's buffer written; every earlier return leaves it as it was.
    if (stagingSize > 0) {
        std::memcpy(destination, staging.get(), stagingSize);
    }
    return 0;
}

// Reads straight into destination, so a short read (-3) can leave the buffer partly overwritten.
int ReadFileExact(UserInteraction& ui, const std::string& path, std::uint8_t* destination,
                  std::int32_t expectedSize) {
    os::File file;
    if (!file.Open(ToFsPath(path), os::OpenMode::kRead)) {
        ShowFileMessage(ui, path, kCannotOpenRead);
        return -1;
    }
    const std::int64_t size = file.Size();
    if (size < 0 || size != expectedSize) {
        file.Close();
        ShowFileMessage(ui, path, kWrongSize);
        return -2;
    }
    if (file.Read(destination, size) != size) {
        file.Close();
        ShowFileMessage(ui, path, kShortRead);
        return -3;
    }
    file.Close();
    return 0;
}

int SaveFileWithPrompt(UserInteraction& ui, int saveMode, const std::string& path,
                       const std::uint8_t* bytes, std::int32_t count) {
    // Same as the six-argument form with empty checks: there is no changed-file question and no
    // backup.
    return SaveFileWithPrompt(ui, saveMode, path, bytes, count, {});
}

int SaveFileWithPrompt(UserInteraction& ui, int saveMode, const std::string& path,
                       const std::uint8_t* bytes, std::int32_t count,
                       const OverwriteChecks& checks) {
    // Modes 1 and 2 skip the question; a 1 (No), -1 (Cancel) or -10 returns before the disk is
    // touched.
    const int asked = AskBeforeSaving(ui, saveMode, path);
    if (asked != 0) {
        return asked;
    }
    // The changed-file check and the backup run before the mode-2 overwrite confirmation, so
    // declining that confirmation can still leave a new NAME.bak behind.
    const int checked = CheckBeforeOverwrite(ui, path, checks);
    if (checked != 0) {
        return checked;
    }
    // WriteWholeFile shows no messages of its own, so this switch adds the one message for -2 and
    // for -3.
    switch (WriteWholeFile(ui, path, bytes, count, saveMode == kConfirmOverwrite)) {
        case 0:
            return 0;
        case -1:
            return -1;
        case -2:
            ShowFileMessage(ui, path, kNoAccess);
            return -2;
        case -3:
            ShowFileMessage(ui, path, kWriteFailed);
            return -3;
        default:
            return -11;
    }
}

int SaveBitmapFile(UserInteraction& ui, const std::string& path, const Bitmap& bitmap,
                   bool confirmOverwrite) {
    if (confirmOverwrite && ConfirmOverwrite(ui, path) == -1) {
        return -1;
    }
    // EncodeImageFor picks the format from the path. An empty result is taken as a failed encoding
    // and reported as a write failure, before anything reaches the disk.
    const std::vector<std::uint8_t> file = EncodeImageFor(path, bitmap);
    if (file.empty()) {
        ShowFileMessage(ui, path, kWriteFailed);
        return -3;
    }
    switch (WriteFileSafely(path, file)) {
        case SafeWriteResult::kWritten:
            return 0;
        case SafeWriteResult::kCannotKeepPermissions:
            ShowFileMessage(ui, path, kNoAccess);
            return -2;
        case SafeWriteResult::kCannotWrite:
            break;
    }
    ShowFileMessage(ui, path, kWriteFailed);
    return -3;
}

int PatchFileWithPrompt(UserInteraction& ui, int saveMode, const std::string& path,
                        const std::uint8_t* bytes, std::int32_t offset, std::int32_t count) {
    // Modes 0 and 3 ask first, as in SaveFileWithPrompt, but no changed-file check or backup is
    // made here.
    const int asked = AskBeforeSaving(ui, saveMode, path);
    if (asked != 0) {
        return asked;
    }
    if (saveMode == kConfirmOverwrite && ConfirmOverwrite(ui, path) == -1) {
        return -1;
    }
    // PatchFileRange's -2 (permissions) becomes -3 and its -3 (cannot read) becomes -2, matching
    // the codes declared for this function; its -1 (range outside the file) falls to -11 with no
    // message.
    switch (PatchFileRange(path, bytes, offset, count)) {
        case 0:
            return 0;
        case -2:
            ShowFileMessage(ui, path, kNoAccess);
            return -3;
        case -3:
            ShowFileMessage(ui, path, kCannotOpenPatch);
            return -2;
        case -4:
            ShowFileMessage(ui, path, kWriteFailed);
            return -4;
        default:
            return -11;
    }
}

int PatchFileRange(const std::string& path, const std::uint8_t* bytes, std::int32_t offset,
                   std::int32_t count) {
    // The file is replaced as a whole, like every other save, so that a failure half-way
    // leaves it as it was.
    std::vector<std::uint8_t> contents;
    // Any read result other than kRead gives -3: a missing file, one that cannot be read, or one
    // above the 512 MiB cap.
    if (ReadFileBytes(path, kMaxPatchedFileBytes, contents) != ReadStatus::kRead) {
        return -3;
    }
    // The end is summed in 64 bits, so offset 2147483647 with count 1 gives 2147483648, which then
    // fails the size test.
    const std::int64_t end = static_cast<std::int64_t>(offset) + count;
    if (offset < 0 || count < 0 || end > static_cast<std::int64_t>(contents.size()) ||
        (bytes == nullptr && count > 0)) {
        return -1;
    }
    // The copy stays inside the checked range, so the vector keeps the file's size and the
    // rewritten file has the same length.
    std::copy_n(bytes, count, contents.begin() + offset);
    switch (WriteFileSafely(path, contents)) {
        case SafeWriteResult::kWritten:
            return 0;
        case SafeWriteResult::kCannotKeepPermissions:
            return -2;
        case SafeWriteResult::kCannotWrite:
            break;
    }
    return -4;
}

std::int32_t FileSizeByName(const std::string& path) {
    const fs::path file = ToFsPath(path);
    std::error_code error;
    const auto status = fs::status(file, error);
    // A status error, a missing name and a directory all give -1.
    if (error || !fs::exists(status) || fs::is_directory(status)) {
        return -1;
    }
    const std::uintmax_t size = fs::file_size(file, error);
    if (error) {
        return -1;
    }
    // Only the low 32 bits of the size are kept: a 5 GiB file (5368709120 bytes) reports
    // 1073741824.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(size));
}

}  // namespace common
