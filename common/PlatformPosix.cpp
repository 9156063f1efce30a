#include <fcntl.h>
#include <iconv.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

#include "common/FileFaults.h"
#include "common/GuardedPaths.h"
#include "common/Platform.h"

namespace common::os {

namespace {

constexpr mode_t kModeBits = 07777;
constexpr mode_t kAnyWrite = S_IWUSR | S_IWGRP | S_IWOTH;
// Set in every word ReadAttributes gives, so that even mode 0000 comes back exactly.
constexpr std::uint32_t kModeRecorded = 1u << 31;
// A single read(2) or write(2) call never moves more than this; larger counts loop.
constexpr std::int64_t kMaxChunk = 1 << 30;

int ToFd(std::intptr_t handle) {
    return static_cast<int>(handle);
}

FileStamp StampOf(const struct stat& info) {
    return {static_cast<std::int64_t>(info.st_size),
            static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
            static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
    int fd = -1;
    do {
        fd = ::open(path, flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Extended attributes hold access lists and security labels; a list longer than this is not one
// a save has to carry.
constexpr std::size_t kMaxAttributeBytes = 64 * 1024;

// Best effort: a file system without extended attributes, or a label only the system may set,
// leaves the new file without them, as a copy would be.
void CopyExtendedAttributes(int from, int to) {
    std::vector<char> names(kMaxAttributeBytes);
    const ssize_t listed = ::flistxattr(from, names.data(), names.size());
    if (listed <= 0) {
        return;
    }
    std::vector<char> value(kMaxAttributeBytes);
    for (ssize_t at = 0; at < listed;) {
        const char* name = names.data() + at;
        const std::size_t length = ::strnlen(name, static_cast<std::size_t>(listed - at));
        at += static_cast<ssize_t>(length) + 1;
        const ssize_t size = ::fgetxattr(from, name, value.data(), value.size());
        if (size >= 0) {
            ::fsetxattr(to, name, value.data(), static_cast<std::size_t>(size), 0);
        }
    }
}

// The temporaries a signal removes.
GuardedPaths<char> guardedPaths;
std::atomic<bool> handlersInstalled{false};

extern "C" void RemoveGuardedOnSignal(int signal) {
    guardedPaths.ForEach([](const char* path) { ::unlink(path); });
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    ::sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    ::raise(signal);
}

// Only where nobody else handles the signal: a program with its own handler ends its own way.
void InstallGuardHandlers() {
    if (handlersInstalled.exchange(true)) {
        return;
    }
    for (const int signal : {SIGINT, SIGTERM}) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL ||
            (current.sa_flags & SA_SIGINFO) != 0) {
            continue;
        }
        struct sigaction handler {};
        handler.sa_handler = RemoveGuardedOnSignal;
        ::sigemptyset(&handler.sa_mask);
        ::sigaddset(&handler.sa_mask, SIGINT);
        ::sigaddset(&handler.sa_mask, SIGTERM);
        ::sigaction(signal, &handler, nullptr);
    }
}

}  // namespace

PathKind StatPath(const std::filesystem::path& path, FileStamp* stamp) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return errno == ENOENT || errno == ENOTDIR ? PathKind::kMissing : PathKind::kUnknown;
    }
    if (!S_ISREG(info.st_mode)) {
        return PathKind::kOther;
    }
    if (stamp) {
        *stamp = StampOf(info);
    }
    return PathKind::kRegular;
}

// The read-only bit stands for "the owner may not write"; the mode sits in bits 16-31 so that
// writing the word back gives the file exactly the permissions it had.
bool ReadAttributes(const std::filesystem::path& path, std::uint32_t& word) {
    if (InjectedFailure(FileCall::kReadAttributes, path)) {
        errno = EIO;
        return false;
    }
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return false;
    }
    const mode_t mode = info.st_mode & kModeBits;
    word = kModeRecorded | (static_cast<std::uint32_t>(mode) << 16) |
           ((mode & S_IWUSR) ? 0u : kReadOnly);
    return true;
}

bool WriteAttributes(const std::filesystem::path& path, std::uint32_t word) {
    if (InjectedFailure(FileCall::kWriteAttributes, path)) {
        errno = EIO;
        return false;
    }
    mode_t base = static_cast<mode_t>(word >> 16) & kModeBits;
    if ((word & kModeRecorded) == 0) {
        // A word made up by a caller rather than read from a file: work on the current mode.
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0) {
            return false;
        }
        base = info.st_mode & kModeBits;
    }
    mode_t mode = base;
    if ((word & kReadOnly) == 0) {
        mode |= S_IWUSR;
    } else if (base & S_IWUSR) {
        mode &= ~kAnyWrite;
    }
    return ::chmod(path.c_str(), mode) == 0;
}

File::~File() {
    Close();
}

bool File::Open(const std::filesystem::path& path, OpenMode mode) {
    Close();
    if (InjectedFailure(FileCall::kOpen, path)) {
        errno = EIO;
        return false;
    }
    // An existing file is looked at before it is opened: opening a device or a FIFO can block
    // or act on hardware. The descriptor is then checked to be that same regular file, in case
    // the name was swapped in between.
    struct stat before {};
    if (mode != OpenMode::kCreateNew) {
        if (::stat(path.c_str(), &before) != 0) {
            return false;
        }
        if (!S_ISREG(before.st_mode)) {
            errno = S_ISDIR(before.st_mode) ? EISDIR : EINVAL;
            return false;
        }
    }
    // A file this call creates (O_EXCL, no link followed) is a new regular file, which cannot
    // block: only an existing one is opened without blocking and checked afterwards.
    const bool created = mode == OpenMode::kCreateNew;
    int flags = O_CLOEXEC | O_NOCTTY | (created ? 0 : O_NONBLOCK);
    int lock = LOCK_EX;
    switch (mode) {
        case OpenMode::kRead:
            flags |= O_RDONLY;
            lock = LOCK_SH;
            break;
        case OpenMode::kReadWrite:
            flags |= O_RDWR;
            break;
        case OpenMode::kCreateNew:
            flags |= O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW;
            break;
    }
    const int fd = OpenRetrying(path.c_str(), flags, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        return false;
    }
    bool regular = true;
    bool ready = true;
    if (!created) {
        struct stat info {};
        regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && SameFile(before, info);
        const int status = regular ? ::fcntl(fd, F_GETFL) : -1;
        ready = status >= 0 && ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) == 0;
    }
    if (ready) {
        // Another program writing the file holds the lock: refusing is the safe answer.
        int locked = -1;
        do {
            locked = ::flock(fd, lock | LOCK_NB);
        } while (locked != 0 && errno == EINTR);
        ready = locked == 0;
    }
    if (!ready) {
        const int saved = errno;
        ::close(fd);
        if (created) {
            ::unlink(path.c_str());
        }
        errno = regular ? saved : EINVAL;
        return false;
    }
    handle_ = fd;
    return true;
}

std::int64_t File::Size() const {
    struct stat info {};
    if (!IsOpen() || ::fstat(ToFd(handle_), &info) != 0) {
        return -1;
    }
    return static_cast<std::int64_t>(info.st_size);
}

bool File::Seek(std::int64_t offset) {
    if (!IsOpen() || offset < 0) {
        return false;
    }
    return ::lseek(ToFd(handle_), static_cast<off_t>(offset), SEEK_SET) == offset;
}

std::int64_t File::Read(void* buffer, std::int64_t count) {
    if (!IsOpen() || count < 0) {
        return -1;
    }
    count = std::min(count, InjectedLimit(FileCall::kRead, count));
    auto* bytes = static_cast<char*>(buffer);
    std::int64_t done = 0;
    while (done < count) {
        const auto chunk = static_cast<std::size_t>(std::min(count - done, kMaxChunk));
        const ssize_t got = ::read(ToFd(handle_), bytes + done, chunk);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        done += got;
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
        const auto chunk = static_cast<std::size_t>(std::min(count - done, kMaxChunk));
        const ssize_t put = ::write(ToFd(handle_), bytes + done, chunk);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            break;
        }
        done += put;
    }
    return done;
}

bool File::Sync() {
    if (!IsOpen() || InjectedFailure(FileCall::kSync)) {
        return false;
    }
    int result = -1;
    do {
        result = ::fsync(ToFd(handle_));
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

bool File::Close() {
    if (!IsOpen()) {
        return true;
    }
    // The descriptor is gone even when close reports an error; retrying could close another.
    const int result = ::close(ToFd(handle_));
    handle_ = kInvalid;
    return (result == 0 || errno == EINTR) && !InjectedFailure(FileCall::kClose);
}

bool File::TakeMetadataOf(const std::filesystem::path& model) {
    if (!IsOpen() || InjectedFailure(FileCall::kReadAttributes, model)) {
        return false;
    }
    struct stat named {};
    if (::stat(model.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) {
        return false;
    }
    // The model is read through a descriptor when it can be opened; a file its owner may not
    // read still gives its mode and owner from the name, only its extended attributes are lost.
    struct stat info = named;
    const int fd = OpenRetrying(model.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0) {
        struct stat opened {};
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && SameFile(named, opened)) {
            info = opened;
            CopyExtendedAttributes(fd, ToFd(handle_));
        }
        ::close(fd);
    }
    if (InjectedFailure(FileCall::kWriteAttributes, model)) {
        errno = EIO;
        return false;
    }
    mode_t mode = info.st_mode & kModeBits;
    struct stat own {};
    if (::fstat(ToFd(handle_), &own) != 0) {
        return false;
    }
    // Most saves are of one's own files; a chown that changes nothing still costs a write of
    // the file's metadata. A file that cannot be given away must not carry another user's
    // set-id bits.
    if (own.st_uid != info.st_uid || own.st_gid != info.st_gid) {
        if (::fchown(ToFd(handle_), info.st_uid, info.st_gid) != 0) {
            mode &= ~static_cast<mode_t>(S_ISUID | S_ISGID);
        }
    }
    return ::fchmod(ToFd(handle_), mode) == 0;
}

bool File::TakeDefaultPermissions() {
    if (!IsOpen() || InjectedFailure(FileCall::kWriteAttributes)) {
        return false;
    }
    // The umask can only be read by setting it; the programs never change it, and no other
    // thread creates files.
    const mode_t mask = ::umask(077);
    ::umask(mask);
    return ::fchmod(ToFd(handle_), 0666 & ~mask) == 0;
}

bool ReplaceFile(const std::filesystem::path& source, const std::filesystem::path& target) {
    if (!ReplaceFileUnsynced(source, target)) {
        return false;
    }
    // The new name must survive a power cut as well; a folder that cannot be synced (some
    // network file systems) does not undo the replacement.
    SyncFolder(target.has_parent_path() ? target.parent_path() : std::filesystem::path("."));
    return true;
}

bool ReplaceFileUnsynced(const std::filesystem::path& source, const std::filesystem::path& target) {
    if (InjectedFailure(FileCall::kReplace, target)) {
        errno = EIO;
        return false;
    }
    return ::rename(source.c_str(), target.c_str()) == 0;
}

bool SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

bool SyncFileSystem(const std::filesystem::path& folder) {
#ifdef __linux__
    if (InjectedFailure(FileCall::kSync, folder)) {
        errno = EIO;
        return false;
    }
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool synced = ::syncfs(fd) == 0;
    ::close(fd);
    return synced;
#else
    (void)folder;
    return false;
#endif
}

bool RemoveStaleTemporary(const std::filesystem::path& path) {
    // Read-only is enough for the lock, and a dead save may have given its temporary the
    // target's read-only mode already.
    const int fd =
        OpenRetrying(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat opened {};
    struct stat named {};
    bool stale = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
                 opened.st_uid == ::geteuid() && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    // The name must still be the file that was found unlocked.
    stale = stale && ::lstat(path.c_str(), &named) == 0 && SameFile(opened, named);
    const bool removed = stale && ::unlink(path.c_str()) == 0;
    ::close(fd);
    return removed;
}

int GuardTemporary(const std::filesystem::path& path) {
    InstallGuardHandlers();
    const std::string& text = path.native();
    return guardedPaths.Add(text.c_str(), text.size());
}

void ReleaseTemporary(int guard) {
    guardedPaths.Release(guard);
}

int OpenFileLimit() {
    constexpr rlim_t kEnough = 1 << 20;
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) {
        return 0;
    }
    const rlim_t wanted = std::min(limit.rlim_max, kEnough);
    if (limit.rlim_cur < wanted) {
        struct rlimit raised = limit;
        raised.rlim_cur = wanted;
        if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) {
            limit = raised;
        }
    }
    return static_cast<int>(std::min(limit.rlim_cur, kEnough));
}

void TreatBrokenPipeAsError() {
    ::signal(SIGPIPE, SIG_IGN);
}

std::optional<std::string> DecodeCp932(std::string_view bytes) {
    iconv_t converter = ::iconv_open("UTF-8", "CP932");
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        return std::nullopt;
    }
    // A CP932 character of one or two bytes never takes more than three bytes in UTF-8.
    std::vector<char> input(bytes.begin(), bytes.end());
    std::string output(bytes.size() * 3 + 1, '\0');
    char* in = input.data();
    std::size_t inLeft = input.size();
    char* out = output.data();
    std::size_t outLeft = output.size();
    const std::size_t result = ::iconv(converter, &in, &inLeft, &out, &outLeft);
    ::iconv_close(converter);
    if (result == static_cast<std::size_t>(-1) || inLeft != 0) {
        return std::nullopt;
    }
    output.resize(output.size() - outLeft);
    return output;
}

std::string DecodeSystemText(std::string_view bytes) {
    return std::string(bytes);
}

std::string EncodeSystemText(std::string_view utf8) {
    return std::string(utf8);
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
}

std::filesystem::path ProgramFile() {
    std::error_code error;
    auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : self;
}

std::optional<std::string> EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

void UseUtf8Console() {}

}  // namespace common::os
