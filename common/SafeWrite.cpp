#include "common/SafeWrite.h"

#include <chrono>
#include <filesystem>
#include <random>
#include <system_error>

#include "common/MyIO.h"
#include "common/Paths.h"
#include "common/Platform.h"

namespace common {

namespace fs = std::filesystem;

namespace {

using NativeString = fs::path::string_type;
using NativeChar = NativeString::value_type;

// Symbolic links are followed to the file they name, so that the link itself survives.
bool ResolveLinks(fs::path path, fs::path& resolved) {
    constexpr int kMaxLinks = 40;
    for (int hop = 0; hop < kMaxLinks; ++hop) {
        std::error_code error;
        if (!fs::is_symlink(path, error)) {
            resolved = path;
            return true;
        }
        const fs::path next = fs::read_symlink(path, error);
        if (error) {
            return false;
        }
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return false;
}

std::uint64_t RandomSeed() {
    const auto clock = static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
    try {
        std::random_device device;
        return (static_cast<std::uint64_t>(device()) << 32) ^ device() ^ clock;
    } catch (const std::exception&) {
        return clock;
    }
}

// ".<name>.XXXXXX.tmp" beside the target; the name is shortened so the whole stays a valid name.
fs::path TemporaryName(const fs::path& target, std::mt19937_64& random) {
    constexpr std::size_t kMaxNameUnits = 120;
    static constexpr char kLetters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    NativeString name(1, NativeChar('.'));
    name += target.filename().native().substr(0, kMaxNameUnits);
    name += NativeChar('.');
    for (int i = 0; i < 6; ++i) {
        name += NativeChar(kLetters[random() % (sizeof(kLetters) - 1)]);
    }
    for (const char c : {'.', 't', 'm', 'p'}) {
        name += NativeChar(c);
    }
    return target.parent_path() / fs::path(name);
}

bool CreateTemporary(const fs::path& target, os::File& file, fs::path& temporary) {
    constexpr int kAttempts = 100;
    std::mt19937_64 random(RandomSeed());
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        temporary = TemporaryName(target, random);
        if (file.Open(temporary, os::OpenMode::kCreateNew)) {
            return true;
        }
        std::error_code error;
        if (!fs::exists(fs::symlink_status(temporary, error))) {
            return false;  // not a name clash: the folder refuses new files
        }
    }
    return false;
}

}  // namespace

SafeWriteResult WriteFileSafely(const std::string& path, std::span<const std::uint8_t> bytes) {
    fs::path target;
    if (!ResolveLinks(ToFsPath(path), target)) {
        return SafeWriteResult::kCannotWrite;
    }
    const std::string targetText = FromFsPath(target);
    std::uint32_t attributes = 0;
    int restoreFlag = 0;
    if (ClearWriteProtection(targetText, attributes, restoreFlag) < 0) {
        return SafeWriteResult::kCannotClearProtection;
    }
    // An existing file always has a non-zero attribute word; a new one has none to carry over.
    const bool existed = attributes != 0;

    os::File file;
    fs::path temporary;
    const auto fail = [&] {
        file.Close();
        std::error_code ignored;
        if (!temporary.empty()) {
            fs::remove(temporary, ignored);
        }
        RestoreWriteProtection(targetText, attributes, restoreFlag);
        return SafeWriteResult::kCannotWrite;
    };
    if (!CreateTemporary(target, file, temporary)) {
        temporary.clear();
        return fail();
    }
    const auto count = static_cast<std::int64_t>(bytes.size());
    if (file.Write(bytes.data(), count) != count || !file.Sync()) {
        return fail();
    }
    if (!file.Close()) {
        return fail();
    }
    if (existed) {
        // Best effort: some file systems (FAT on a memory stick) have no owners or modes.
        os::CopyOwner(target, temporary);
        os::WriteAttributes(temporary, attributes & ~os::kProtectionMask);
    }
    if (!os::ReplaceFile(temporary, target)) {
        return fail();
    }
    if (RestoreWriteProtection(targetText, attributes, restoreFlag) < 0) {
        return SafeWriteResult::kCannotRestoreProtection;
    }
    return SafeWriteResult::kWritten;
}

}  // namespace common
