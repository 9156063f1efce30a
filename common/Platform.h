#pragma once

// The few things the shared library needs from the operating system. PlatformPosix.cpp and
// PlatformWindows.cpp implement them; nothing else in the project touches the OS directly.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace common::os {

// Protection bits of the attribute word. On Windows the word is the file's attribute word; on
// POSIX read-only stands for "the owner may not write" and the whole permission mode is kept in
// the upper half, so writing the word back restores the mode exactly.
constexpr std::uint32_t kReadOnly = 1;
constexpr std::uint32_t kHidden = 2;
constexpr std::uint32_t kSystem = 4;
constexpr std::uint32_t kProtectionMask = 7;

bool ReadAttributes(const std::filesystem::path& path, std::uint32_t& word);
bool WriteAttributes(const std::filesystem::path& path, std::uint32_t word);
// Gives `to` the owner of `from` where the platform has owners and allows it; best effort.
bool CopyOwner(const std::filesystem::path& from, const std::filesystem::path& to);

enum class OpenMode {
    kRead,       // existing file; other programs may read but not write while it is open
    kReadWrite,  // existing file, the same sharing
    kCreateNew,  // a new file that must not exist yet
};

// A file handle. Short reads and writes are reported by the byte counts, never thrown.
class File {
public:
    File() = default;
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool Open(const std::filesystem::path& path, OpenMode mode);
    bool IsOpen() const { return handle_ != kInvalid; }
    std::int64_t Size() const;  // -1 when unknown
    bool Seek(std::int64_t offset);
    std::int64_t Read(void* buffer, std::int64_t count);
    std::int64_t Write(const void* buffer, std::int64_t count);
    bool Sync();  // everything written reaches the disk
    bool Close();

private:
    static constexpr std::intptr_t kInvalid = -1;
    std::intptr_t handle_ = kInvalid;
};

// Puts `source` in the place of `target` in one step; on failure both stay as they were.
bool ReplaceFile(const std::filesystem::path& source, const std::filesystem::path& target);

// The same step without making the new name durable: a batch of replacements in one folder
// syncs the folder once, after the last of them.
bool ReplaceFileUnsynced(const std::filesystem::path& source, const std::filesystem::path& target);
// The folder's entries (names made, replaced or removed) reach the disk. Where the platform
// keeps them durable by itself this does nothing.
bool SyncFolder(const std::filesystem::path& folder);
// Everything written to the file system that holds `folder` reaches the disk, in one call.
// False where the platform has no such call: the caller then syncs file by file.
bool SyncFileSystem(const std::filesystem::path& folder);

// Shift-JIS (code page 932) text to UTF-8; nothing when the bytes are not valid CP932.
std::optional<std::string> DecodeCp932(std::string_view bytes);

}  // namespace common::os
