#pragma once

// The few things the shared library needs from the operating system. PlatformPosix.cpp and
// PlatformWindows.cpp implement them; nothing else in the project touches the OS directly.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// What a name refers to after following symbolic links.
enum class PathKind { kMissing, kRegular, kOther, kUnknown };

// Another program's write changes at least one of these: the size, the time of the last write
// (nanoseconds on POSIX, 100-nanosecond ticks on Windows) or, when it replaced the file, the
// file's identity on its volume.
struct FileStamp {
    std::int64_t size = 0;
    std::int64_t modified = 0;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// Looks at a name without opening it, so a device or a FIFO is never touched; `stamp` is filled
// for a regular file.
PathKind StatPath(const std::filesystem::path& path, FileStamp* stamp = nullptr);

enum class OpenMode {
    kRead,       // existing regular file; other programs may read but not write while it is open
    kReadWrite,  // existing regular file, the same sharing
    kCreateNew,  // a new file that must not exist yet: only its owner may read it, and it stays
                 // locked against everyone else (a temporary nobody locks was left by a dead save)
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
    // Gives this file (new, of our own) the owner, the permissions and the extended attributes
    // (and so the access lists) of `model` through the descriptors, never through a name someone
    // could swap. False when the permissions could not be given; the owner and the extended
    // attributes are given where the system allows. Windows keeps its attributes in ReplaceFile.
    bool TakeMetadataOf(const std::filesystem::path& model);
    // Gives this new file the permissions a new file of the user's gets (on POSIX 0666 less the
    // umask): it was created readable by its owner only.
    bool TakeDefaultPermissions();

private:
    static constexpr std::intptr_t kInvalid = -1;
    std::intptr_t handle_ = kInvalid;
};

// Puts `source` in the place of `target` in one step; on failure both stay as they were. On
// Windows the target's read-only, hidden and system attributes pass to the new file.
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

// Removes a temporary file that a save which died left behind: one of our own that nobody holds
// locked. False, and nothing touched, for anything else.
bool RemoveStaleTemporary(const std::filesystem::path& path);

// Temporaries that a SIGINT or SIGTERM (on Windows: a console's Ctrl+C or close) removes before
// the process ends, as many as a batch writes. A handle from GuardTemporary is given back with
// ReleaseTemporary; -1 when no memory is left for the name (the file is then not guarded, but
// still removed by the next save).
int GuardTemporary(const std::filesystem::path& path);
void ReleaseTemporary(int guard);

// How many files the process may hold open at once, after raising its own limit as far as the
// system allows: a batch keeps its temporaries open, and so locked, until they are in place.
int OpenFileLimit();

// A write to a closed pipe fails like any other write instead of ending the process.
void TreatBrokenPipeAsError();

// Shift-JIS (code page 932) text to UTF-8; nothing when the bytes are not valid CP932.
std::optional<std::string> DecodeCp932(std::string_view bytes);

// Text files that other programs of the system share (the settings file) are in the system's
// ANSI code page on Windows: decoding takes bytes that are valid UTF-8 as UTF-8 and decodes the
// others from the ANSI code page; encoding uses the ANSI code page when it holds every
// character, else UTF-8, so that nothing is lost. Elsewhere the text is UTF-8 and passes as it is.
std::string DecodeSystemText(std::string_view bytes);
std::string EncodeSystemText(std::string_view utf8);

// The program's arguments after its own name, in UTF-8. Windows hands `argv` over in the ANSI
// code page, which cannot hold every file name, so there they come from the wide command line.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// The running program's own file; empty when the system does not say.
std::filesystem::path ProgramFile();

// An environment variable in UTF-8; nothing when it is not set.
std::optional<std::string> EnvironmentValue(const char* name);

// Lets UTF-8 written to standard output and standard error show as such on a Windows console;
// the console's own code page comes back when the program ends. Nothing to do elsewhere.
void UseUtf8Console();

}  // namespace common::os
