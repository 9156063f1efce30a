#pragma once

// The only place where the programs touch files on disk and phrase the common file messages.
// Results are small signed integers; the operations that talk to the user show their own
// messages, so callers never show a second one.

#include <cstdint>
#include <string>

#include "common/Bitmap.h"
#include "common/OverwriteGuard.h"
#include "common/UserInteraction.h"

namespace common {

// Save modes of SaveFileWithPrompt and PatchFileWithPrompt.
enum SaveMode : int {
    kAskBeforeOpening = 0,  // ask whether to save changes (before another file is opened)
    kWriteSilently = 1,     // no question, no overwrite confirmation
    kConfirmOverwrite = 2,  // only confirm overwriting an existing file
    kAskOnClosing = 3,      // ask whether to save changes (when the window closes)
};

int ShowMessageBox(UserInteraction& ui, const std::string& text, int kind);

// 0 = go on (no such file, or Yes); -1 = the user answered No.
int ConfirmOverwrite(UserInteraction& ui, const std::string& path);

// The protection of a file by name: saves no longer use these (the new file takes the old one's
// permissions through its descriptor); they stay part of the file service's interface. 0 ready to
// write; -1 attributes cannot be read; -2 protection bits cannot be cleared.
int ClearWriteProtection(const std::string& path, std::uint32_t& attributes, int& restoreFlag);
// 0 restored or nothing to do; -1 attributes cannot be set.
int RestoreWriteProtection(const std::string& path, std::uint32_t attributes, int restoreFlag);

// Replaces the file as a whole: the bytes go to a new file beside it, which takes the old
// file's place only when every byte has reached the disk, so a failed write leaves the old file
// as it was. 0 written; -1 overwrite declined; -2 the old file's permissions cannot be given to
// the new contents; -3 the file could not be written (also when it is not a regular file).
int WriteWholeFile(UserInteraction& ui, const std::string& path, const std::uint8_t* bytes,
                   std::int32_t count, bool confirmOverwrite);

// The destination is untouched unless the whole read succeeds.
// 0 read; -1 no memory; -2 cannot open; -3 size differs; -4 fewer bytes read.
int LoadFileExact(UserInteraction& ui, const std::string& path, std::uint8_t* destination,
                  std::int32_t expectedSize);
// Reads in place. 0 read; -1 cannot open; -2 size differs; -3 fewer bytes read.
int ReadFileExact(UserInteraction& ui, const std::string& path, std::uint8_t* destination,
                  std::int32_t expectedSize);

// 0 written; 1 the user answered No; -1 cancelled or overwrite declined; -2 attributes;
// -3 fewer bytes written; -10 save mode not 0-3; -11 any other outcome.
int SaveFileWithPrompt(UserInteraction& ui, int saveMode, const std::string& path,
                       const std::uint8_t* bytes, std::int32_t count);
// The same for a game file or an executable: after the save question, the checks ask when
// another program changed the file (No gives -1) and keep the backup (a failure gives -3).
int SaveFileWithPrompt(UserInteraction& ui, int saveMode, const std::string& path,
                       const std::uint8_t* bytes, std::int32_t count,
                       const OverwriteChecks& checks);

// Writes a PNG when the name ends in ".png" (any case), else a BMP.
// 0 saved; -1 overwrite declined; -2 the old file's permissions cannot be kept; -3 the file
// cannot be made, created or written.
int SaveBitmapFile(UserInteraction& ui, const std::string& path, const Bitmap& bitmap,
                   bool confirmOverwrite);

// 0 written; 1 No; -1 cancelled or declined; -2 cannot open; -3 attributes; -4 fewer bytes
// written; -10 save mode not 0-3; -11 range outside the file, or any other outcome.
int PatchFileWithPrompt(UserInteraction& ui, int saveMode, const std::string& path,
                        const std::uint8_t* bytes, std::int32_t offset, std::int32_t count);

// Overwrites one range of an existing file by replacing it as a whole; its length never changes.
// 0 written; -1 range outside the file; -2 its permissions cannot be kept; -3 cannot open or
// read; -4 cannot be written.
int PatchFileRange(const std::string& path, const std::uint8_t* bytes, std::int32_t offset,
                   std::int32_t count);

// The message of a file that could not be written (" への書込に失敗しました。"), for writers that
// have no result code of their own.
void ShowWriteFailed(UserInteraction& ui, const std::string& path);

// The size from the file's directory entry (low 32 bits); -1 when there is no such file.
std::int32_t FileSizeByName(const std::string& path);

}  // namespace common
