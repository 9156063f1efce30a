#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// <windows.h> maps ReplaceFile onto ReplaceFileW; ours is a different function.
#ifdef ReplaceFile
#undef ReplaceFile
#endif

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <vector>

#include "common/FileFaults.h"
#include "common/GuardedPaths.h"
#include "common/Platform.h"

namespace common::os {

namespace {

// A single ReadFile or WriteFile call never moves more than this; larger counts loop.
constexpr std::int64_t kMaxChunk = 1 << 30;

// The attributes SetFileAttributesW accepts; the others (directory, compressed, ...) belong to
// the file system.
constexpr DWORD kSettable = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                            FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NORMAL |
                            FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_OFFLINE |
                            FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

HANDLE ToHandle(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

// The attributes that would keep MoveFileExW from replacing a file; they are carried over to
// the new file by ReplaceFile.
constexpr DWORD kProtection =
    FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

// A whole-file lock: a temporary that nobody holds locked was left by a save that died.
bool LockWhole(HANDLE handle) {
    OVERLAPPED start{};
    return ::LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD,
                        MAXDWORD, &start) != 0;
}

// The temporaries a console's Ctrl+C or close removes; they are opened with delete sharing.
GuardedPaths<wchar_t> guardedPaths;
std::atomic<bool> handlerInstalled{false};

BOOL WINAPI RemoveGuardedOnControl(DWORD) {
    guardedPaths.ForEach([](const wchar_t* path) { ::DeleteFileW(path); });
    return FALSE;  // the default handler ends the process
}

}  // namespace

PathKind StatPath(const std::filesystem::path& path, FileStamp* stamp) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) {
        const DWORD error = ::GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? PathKind::kMissing
                                                                              : PathKind::kUnknown;
    }
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        return PathKind::kOther;
    }
    // No access asked: the handle only answers questions about the file, whatever it is.
    const HANDLE handle =
        ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return PathKind::kUnknown;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    const bool disk = ::GetFileType(handle) == FILE_TYPE_DISK;
    const bool known = disk && ::GetFileInformationByHandle(handle, &info) != 0;
    ::CloseHandle(handle);
    if (!disk) {
        return PathKind::kOther;
    }
    if (!known) {
        return PathKind::kUnknown;
    }
    if (stamp) {
        stamp->size = static_cast<std::int64_t>((std::uint64_t{info.nFileSizeHigh} << 32) |
                                                info.nFileSizeLow);
        stamp->modified =
            static_cast<std::int64_t>((std::uint64_t{info.ftLastWriteTime.dwHighDateTime} << 32) |
                                      info.ftLastWriteTime.dwLowDateTime);
        stamp->device = info.dwVolumeSerialNumber;
        stamp->inode = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
    }
    return PathKind::kRegular;
}

bool ReadAttributes(const std::filesystem::path& path, std::uint32_t& word) {
    if (InjectedFailure(FileCall::kReadAttributes, path)) {
        ::SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return false;
    }
    word = static_cast<std::uint32_t>(attributes);
    return true;
}

bool WriteAttributes(const std::filesystem::path& path, std::uint32_t word) {
    if (InjectedFailure(FileCall::kWriteAttributes, path)) {
        ::SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    DWORD attributes = static_cast<DWORD>(word) & kSettable;
    if (attributes == 0) {
        attributes = FILE_ATTRIBUTE_NORMAL;
    } else if (attributes != FILE_ATTRIBUTE_NORMAL) {
        attributes &= ~static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL);  // valid only on its own
    }
    return ::SetFileAttributesW(path.c_str(), attributes) != 0;
}

File::~File() {
    Close();
}

bool File::Open(const std::filesystem::path& path, OpenMode mode) {
    Close();
    if (InjectedFailure(FileCall::kOpen, path)) {
        ::SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    if (mode != OpenMode::kCreateNew && StatPath(path) != PathKind::kRegular) {
        ::SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    DWORD access = GENERIC_READ | GENERIC_WRITE;
    DWORD disposition = OPEN_EXISTING;
    // Sharing for reading only: other programs may look at the file but not write it. A
    // temporary may also be deleted, by the console handler that removes it when the process
    // is stopped.
    DWORD sharing = FILE_SHARE_READ;
    switch (mode) {
        case OpenMode::kRead:
            access = GENERIC_READ;
            break;
        case OpenMode::kReadWrite:
            break;
        case OpenMode::kCreateNew:
            disposition = CREATE_NEW;
            sharing |= FILE_SHARE_DELETE;
            break;
    }
    const HANDLE handle = ::CreateFileW(path.c_str(), access, sharing, nullptr, disposition,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return false;
    }
    if (::GetFileType(handle) != FILE_TYPE_DISK ||
        (mode == OpenMode::kCreateNew && !LockWhole(handle))) {
        ::CloseHandle(handle);
        if (mode == OpenMode::kCreateNew) {
            ::DeleteFileW(path.c_str());
        }
        return false;
    }
    handle_ = reinterpret_cast<std::intptr_t>(handle);
    return true;
}

std::int64_t File::Size() const {
    LARGE_INTEGER size{};
    if (!IsOpen() || !::GetFileSizeEx(ToHandle(handle_), &size)) {
        return -1;
    }
    return static_cast<std::int64_t>(size.QuadPart);
}

bool File::Seek(std::int64_t offset) {
    if (!IsOpen() || offset < 0) {
        return false;
    }
    LARGE_INTEGER distance{};
    distance.QuadPart = static_cast<LONGLONG>(offset);
    return ::SetFilePointerEx(ToHandle(handle_), distance, nullptr, FILE_BEGIN) != 0;
}

std::int64_t File::Read(void* buffer, std::int64_t count) {
    if (!IsOpen() || count < 0) {
        return -1;
    }
    count = std::min(count, InjectedLimit(FileCall::kRead, count));
    auto* bytes = static_cast<char*>(buffer);
    std::int64_t done = 0;
    while (done < count) {
        const auto chunk = static_cast<DWORD>(std::min(count - done, kMaxChunk));
        DWORD got = 0;
        if (!::ReadFile(ToHandle(handle_), bytes + done, chunk, &got, nullptr) || got == 0) {
            break;
        }
        done += static_cast<std::int64_t>(got);
    }
    return done;
}

std::int64_t File::Write(const void* buffer, std::int64_t count) {
    if (!IsOpen() || count < 0) {
        return -1;
    }
    count = std::min(count, InjectedLimit(FileCall::kWrite, count));
    const auto* bytes = static_cast<const char*>(buffer);
    std::int64_t done = 0;
    while (done < count) {
        const auto chunk = static_cast<DWORD>(std::min(count - done, kMaxChunk));
        DWORD put = 0;
        if (!::WriteFile(ToHandle(handle_), bytes + done, chunk, &put, nullptr) || put == 0) {
            break;
        }
        done += static_cast<std::int64_t>(put);
    }
    return done;
}

bool File::Sync() {
    return IsOpen() && !InjectedFailure(FileCall::kSync) &&
           ::FlushFileBuffers(ToHandle(handle_)) != 0;
}

bool File::Close() {
    if (!IsOpen()) {
        return true;
    }
    const BOOL closed = ::CloseHandle(ToHandle(handle_));
    handle_ = kInvalid;
    return closed != 0 && !InjectedFailure(FileCall::kClose);
}

bool File::TakeMetadataOf(const std::filesystem::path& model) {
    // The new file inherits the folder's security, as the old one did; the attributes follow
    // in ReplaceFile.
    if (!IsOpen() || InjectedFailure(FileCall::kReadAttributes, model)) {
        return false;
    }
    return StatPath(model) == PathKind::kRegular;
}

bool File::TakeDefaultPermissions() {
    return IsOpen() && !InjectedFailure(FileCall::kWriteAttributes);
}

bool ReplaceFile(const std::filesystem::path& source, const std::filesystem::path& target) {
    if (InjectedFailure(FileCall::kReplace, target)) {
        ::SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    const bool protectedTarget =
        attributes != INVALID_FILE_ATTRIBUTES && (attributes & kProtection) != 0;
    if (protectedTarget && !WriteAttributes(target, attributes & ~kProtection)) {
        return false;
    }
    if (!::MoveFileExW(source.c_str(), target.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        if (protectedTarget) {
            WriteAttributes(target, attributes);
        }
        return false;
    }
    // The new contents are in place whatever happens now; an attribute that cannot be put back
    // is not worth losing them for.
    if (protectedTarget) {
        WriteAttributes(target, attributes);
    }
    return true;
}

bool RemoveStaleTemporary(const std::filesystem::path& path) {
    const HANDLE handle = ::CreateFileW(
        path.c_str(), GENERIC_READ | DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return false;
    }
    FILE_DISPOSITION_INFO remove{};
    remove.DeleteFile = TRUE;
    const bool removed =
        ::GetFileType(handle) == FILE_TYPE_DISK && LockWhole(handle) &&
        ::SetFileInformationByHandle(handle, FileDispositionInfo, &remove, sizeof remove) != 0;
    ::CloseHandle(handle);
    return removed;
}

int GuardTemporary(const std::filesystem::path& path) {
    if (!handlerInstalled.exchange(true)) {
        ::SetConsoleCtrlHandler(RemoveGuardedOnControl, TRUE);
    }
    const std::wstring& text = path.native();
    return guardedPaths.Add(text.c_str(), text.size());
}

void ReleaseTemporary(int guard) {
    guardedPaths.Release(guard);
}

int OpenFileLimit() {
    // Handles are bounded by memory only, in the millions.
    return 1 << 20;
}

void TreatBrokenPipeAsError() {
    // Windows has no SIGPIPE: a write to a closed pipe already fails with an error.
}

// A folder cannot be flushed like a file on Windows, so each move is written through instead and
// the folder has nothing left to sync.
bool ReplaceFileUnsynced(const std::filesystem::path& source, const std::filesystem::path& target) {
    return ReplaceFile(source, target);
}

bool SyncFolder(const std::filesystem::path&) {
    return true;
}

// Flushing a whole volume needs administrator rights: the files are flushed one by one.
bool SyncFileSystem(const std::filesystem::path&) {
    return false;
}

std::optional<std::string> DecodeCp932(std::string_view bytes) {
    if (bytes.empty()) {
        return std::string();
    }
    if (bytes.size() > static_cast<std::size_t>(INT_MAX / 3)) {
        return std::nullopt;
    }
    const int inputSize = static_cast<int>(bytes.size());
    const int wideSize =
        ::MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, bytes.data(), inputSize, nullptr, 0);
    if (wideSize <= 0) {
        return std::nullopt;
    }
    std::vector<wchar_t> wide(static_cast<std::size_t>(wideSize));
    if (::MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, bytes.data(), inputSize, wide.data(),
                              wideSize) != wideSize) {
        return std::nullopt;
    }
    const int utf8Size =
        ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideSize, nullptr, 0, nullptr, nullptr);
    if (utf8Size <= 0) {
        return std::nullopt;
    }
    std::string utf8(static_cast<std::size_t>(utf8Size), '\0');
    if (::WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideSize, utf8.data(), utf8Size, nullptr,
                              nullptr) != utf8Size) {
        return std::nullopt;
    }
    return utf8;
}

}  // namespace common::os
