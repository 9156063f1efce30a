#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// After <windows.h>, whose types it uses.
#include <shellapi.h>

// <windows.h> maps ReplaceFile onto ReplaceFileW; ours is a different function.
#ifdef ReplaceFile
#undef ReplaceFile
#endif

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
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

// The longest path Windows knows, in UTF-16 units.
constexpr DWORD kMaxPathUnits = 32768;

HANDLE ToHandle(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

// Text in a code page to UTF-16; nothing when the bytes are not valid in it.
std::optional<std::wstring> ToWide(UINT codePage, std::string_view bytes) {
    if (bytes.empty()) {
        return std::wstring();
    }
    if (bytes.size() > static_cast<std::size_t>(INT_MAX / 3)) {
        return std::nullopt;
    }
    const int inputSize = static_cast<int>(bytes.size());
    const int size =
        ::MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), inputSize, nullptr, 0);
    if (size <= 0) {
        return std::nullopt;
    }
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    if (::MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), inputSize, wide.data(),
                              size) != size) {
        return std::nullopt;
    }
    return wide;
}

std::optional<std::string> ToUtf8(std::wstring_view wide) {
    if (wide.empty()) {
        return std::string();
    }
    if (wide.size() > static_cast<std::size_t>(INT_MAX / 4)) {
        return std::nullopt;
    }
    const int wideSize = static_cast<int>(wide.size());
    const int size = ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(), wideSize,
                                           nullptr, 0, nullptr, nullptr);
    if (size <= 0) {
        return std::nullopt;
    }
    std::string utf8(static_cast<std::size_t>(size), '\0');
    if (::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(), wideSize, utf8.data(),
                              size, nullptr, nullptr) != size) {
        return std::nullopt;
    }
    return utf8;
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
    const auto wide = ToWide(932, bytes);
    return wide ? ToUtf8(*wide) : std::nullopt;
}

std::string DecodeSystemText(std::string_view bytes) {
    if (ToWide(CP_UTF8, bytes)) {
        return std::string(bytes);
    }
    const auto wide = ToWide(::GetACP(), bytes);
    const auto utf8 = wide ? ToUtf8(*wide) : std::nullopt;
    return utf8 ? *utf8 : std::string(bytes);
}

std::string EncodeSystemText(std::string_view utf8) {
    const UINT codePage = ::GetACP();
    const auto wide = ToWide(CP_UTF8, utf8);
    if (codePage == CP_UTF8 || !wide || wide->empty()) {
        return std::string(utf8);
    }
    const int wideSize = static_cast<int>(wide->size());
    BOOL lost = FALSE;
    const int size = ::WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide->data(), wideSize,
                                           nullptr, 0, nullptr, &lost);
    if (size <= 0 || lost) {
        return std::string(utf8);
    }
    std::string text(static_cast<std::size_t>(size), '\0');
    if (::WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide->data(), wideSize, text.data(),
                              size, nullptr, &lost) != size ||
        lost) {
        return std::string(utf8);
    }
    return text;
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    int count = 0;
    LPWSTR* words = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (words == nullptr) {
        return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc)
                        : std::vector<std::string>();
    }
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i) {
        arguments.push_back(ToUtf8(words[i]).value_or(std::string()));
    }
    ::LocalFree(words);
    return arguments;
}

std::filesystem::path ProgramFile() {
    // Long paths may exceed MAX_PATH; the buffer grows until the name fits.
    for (DWORD capacity = MAX_PATH; capacity <= kMaxPathUnits; capacity *= 2) {
        std::wstring name(capacity, L'\0');
        const DWORD length = ::GetModuleFileNameW(nullptr, name.data(), capacity);
        if (length == 0) {
            return {};
        }
        if (length < capacity) {
            name.resize(length);
            return std::filesystem::path(name);
        }
    }
    return {};
}

std::optional<std::string> EnvironmentValue(const char* name) {
    const auto wideName = ToWide(CP_UTF8, name);
    if (!wideName) {
        return std::nullopt;
    }
    std::wstring value(MAX_PATH, L'\0');
    for (int attempt = 0; attempt < 3; ++attempt) {
        ::SetLastError(ERROR_SUCCESS);
        const DWORD length = ::GetEnvironmentVariableW(wideName->c_str(), value.data(),
                                                       static_cast<DWORD>(value.size()));
        if (length == 0) {
            if (::GetLastError() == ERROR_ENVVAR_NOT_FOUND) {
                return std::nullopt;
            }
            return std::string();
        }
        if (length < value.size()) {
            value.resize(length);
            return ToUtf8(value);
        }
        value.resize(length);  // the size asked for, the terminating null included
    }
    return std::nullopt;
}

void UseUtf8Console() {
    static const UINT previous = ::GetConsoleOutputCP();
    if (previous != 0 && previous != CP_UTF8 && ::SetConsoleOutputCP(CP_UTF8)) {
        std::atexit([] { ::SetConsoleOutputCP(previous); });
    }
}

}  // namespace common::os
