#include <fcntl.h>
#include <iconv.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <vector>

#include "common/FileFaults.h"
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

}  // namespace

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

bool CopyOwner(const std::filesystem::path& from, const std::filesystem::path& to) {
    struct stat source {};
    struct stat target {};
    if (::stat(from.c_str(), &source) != 0 || ::stat(to.c_str(), &target) != 0) {
        return false;
    }
    // Most saves are of one's own files; a chown that changes nothing still costs a write of
    // the file's metadata.
    if (source.st_uid == target.st_uid && source.st_gid == target.st_gid) {
        return true;
    }
    return ::chown(to.c_str(), source.st_uid, source.st_gid) == 0;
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
    // O_NONBLOCK keeps a FIFO from hanging the open; only regular files are accepted below.
    int flags = O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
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
            flags |= O_RDWR | O_CREAT | O_EXCL;
            break;
    }
    int fd = -1;
    do {
        fd = ::open(path.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        return false;
    }
    struct stat info {};
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    const int status = regular ? ::fcntl(fd, F_GETFL) : -1;
    bool ready = status >= 0 && ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) == 0;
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
        if (mode == OpenMode::kCreateNew) {
            ::unlink(path.c_str());
        }
        errno = regular ? saved : EISDIR;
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

}  // namespace common::os
