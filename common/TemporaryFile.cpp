/*
 * Saves a file by writing a hidden temporary beside it and then putting that temporary in the
 * target's place, and clears temporaries that dead saves left behind. A temporary name is the
 * TemporaryPrefix of the target, six random letters from a per-thread generator and ".tmp".
 * IsTemporaryOf recognises exactly that shape when stale temporaries are swept.
 * TemporaryFile::Create discards any earlier temporary, sweeps the target's stale ones and then
 * opens a fresh name exclusively. Write and Sync fill the file, and Commit copies metadata, closes
 * it and replaces the target, then clears path_ so that the destructor's Discard removes nothing.
 */
#include "common/TemporaryFile.h"

#include <chrono>
#include <map>
#include <random>
#include <set>
#include <system_error>

namespace common {

namespace fs = std::filesystem;

namespace {

using NativeString = fs::path::string_type;
using NativeChar = NativeString::value_type;

// Caps the target's name inside the prefix, counted in native units (bytes or UTF-16 units), so
// that prefix, letters and suffix together stay bounded.
constexpr std::size_t kMaxNameUnits = 120;
constexpr std::size_t kRandomLetters = 6;
// Spelled as native characters so that it appends to and compares with a NativeString on either
// platform; kSuffixLength counts its four units without the terminator.
constexpr NativeChar kSuffix[] = {'.', 't', 'm', 'p', 0};
constexpr std::size_t kSuffixLength = 4;
constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// A unit that continues a character: a UTF-8 continuation byte, or the second half of a UTF-16
// surrogate pair.
bool ContinuesCharacter(NativeChar unit) {
    const auto code = static_cast<std::uint32_t>(unit);
    if constexpr (sizeof(NativeChar) == 1) {
        return (code & 0xC0) == 0x80;
    } else {
        return code >= 0xDC00 && code <= 0xDFFF;
    }
}

// Keeps at most maxUnits units, stepping the cut back while it would land inside a character.
// Example: with maxUnits 120 and a three-byte UTF-8 character starting at unit 119, name[120]
// continues that character, so the cut moves back to 119 and the whole character is dropped.
NativeString CutAtCharacter(const NativeString& name, std::size_t maxUnits) {
    if (name.size() <= maxUnits) {
        return name;
    }
    std::size_t cut = maxUnits;
    while (cut > 0 && ContinuesCharacter(name[cut])) {
        --cut;
    }
    return name.substr(0, cut);
}

// Mixes two 32-bit draws of the system device, one shifted into the high half, with the clock;
// when the device throws, the clock alone seeds.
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

// Seeded once: asking the system for entropy (which in a virtual machine can trap to its host)
// cost more than all the rest of a batch's temporaries.
std::mt19937_64& NameGenerator() {
    // thread_local: each thread seeds its own generator on first use, so threads naming
    // temporaries need no lock between them.
    thread_local std::mt19937_64 random(RandomSeed());
    return random;
}

fs::path TemporaryName(const fs::path& target, std::mt19937_64& random) {
    NativeString name = TemporaryPrefix(target);
    for (std::size_t i = 0; i < kRandomLetters; ++i) {
        // sizeof(kLetters) - 1 leaves out the terminator, so the index runs over the 62 letters
        // and digits only.
        name += NativeChar(kLetters[random() % (sizeof(kLetters) - 1)]);
    }
    name += kSuffix;
    return target.parent_path() / fs::path(name);
}

bool IsLetter(NativeChar unit) {
    return (unit >= 'A' && unit <= 'Z') || (unit >= 'a' && unit <= 'z') ||
           (unit >= '0' && unit <= '9');
}

// True only for the prefix, then exactly six letters or digits, then ".tmp", with nothing else;
// the length test comes first so that the comparisons below stay in range.
bool IsTemporaryOf(const NativeString& name, const NativeString& prefix) {
    if (name.size() != prefix.size() + kRandomLetters + kSuffixLength ||
        name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - kSuffixLength, kSuffixLength, kSuffix) != 0) {
        return false;
    }
    for (std::size_t i = prefix.size(); i < prefix.size() + kRandomLetters; ++i) {
        if (!IsLetter(name[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

NativeString TemporaryPrefix(const fs::path& target) {
    // The leading dot makes the temporary a hidden name on systems that hide dot files.
    NativeString prefix(1, NativeChar('.'));
    prefix += CutAtCharacter(target.filename().native(), kMaxNameUnits);
    prefix += NativeChar('.');
    return prefix;
}

int RemoveStaleTemporaries(const fs::path& target) {
    return RemoveStaleTemporaries(std::span(&target, 1));
}

int RemoveStaleTemporaries(std::span<const fs::path> targets) {
    // One look at each folder, however many of its files a batch wrote.
    std::map<fs::path, std::set<NativeString>> prefixesByFolder;
    for (const fs::path& target : targets) {
        // A bare file name has no parent, so its folder is the working directory ".".
        const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
        // The set drops duplicate prefixes when a batch names the same target twice.
        prefixesByFolder[folder].insert(TemporaryPrefix(target));
    }
    int removed = 0;
    for (const auto& [folder, prefixes] : prefixesByFolder) {
        std::error_code error;
        // An unreadable folder or a failed step sets error and ends only that folder's loop.
        // Nothing is reported, and the count keeps what was removed so far.
        fs::directory_iterator entries(folder, error);
        for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
            const fs::path& candidate = entries->path();
            const NativeString name = candidate.filename().native();
            // Names shorter than the letters plus the suffix cannot be temporaries, and they would
            // underflow the substr below.
            if (name.size() < kRandomLetters + kSuffixLength) {
                continue;
            }
            // Takes the prefix that a temporary of this name would have, which is everything
            // before the last ten units. Example: ".a.txt.Ab12Cd.tmp" gives ".a.txt.", which is
            // then looked up among this folder's prefixes.
            const NativeString prefix =
                name.substr(0, name.size() - kRandomLetters - kSuffixLength);
            // Only names of this batch's targets are touched. os::RemoveStaleTemporary decides
            // each removal, and only the removals it answers true for are counted.
            if (prefixes.contains(prefix) && IsTemporaryOf(name, prefix) &&
                os::RemoveStaleTemporary(candidate)) {
                ++removed;
            }
        }
    }
    return removed;
}

TemporaryFile::~TemporaryFile() {
    Discard();
}

bool CreateTemporaryBeside(const fs::path& target, os::File& file, fs::path& temporary) {
    // Each failed attempt that finds something already at the name draws a new name; 100 clashes
    // in a row end in failure.
    constexpr int kAttempts = 100;
    std::mt19937_64& random = NameGenerator();
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        temporary = TemporaryName(target, random);
        // kCreateNew opens only a name that did not exist, so two savers never share a temporary.
        if (file.Open(temporary, os::OpenMode::kCreateNew)) {
            return true;
        }
        std::error_code error;
        // symlink_status makes a dangling link at the name count as a clash. When nothing stands
        // there, or the status cannot be read, the failure lies elsewhere and retrying would not
        // help.
        if (!fs::exists(fs::symlink_status(temporary, error))) {
            return false;  // not a name clash: the folder refuses new files
        }
    }
    return false;
}

bool TemporaryFile::Create(const fs::path& target) {
    // Discard comes first, so a TemporaryFile reused without a commit drops its old temporary and
    // lock before it takes a new one.
    Discard();
    RemoveStaleTemporaries(target);
    fs::path candidate;
    if (!CreateTemporaryBeside(target, file_, candidate)) {
        return false;
    }
    // Members change only after success, so a failed Create leaves the object empty, as Discard
    // left it.
    target_ = target;
    path_ = candidate;
    guard_ = os::GuardTemporary(path_);
    return true;
}

bool TemporaryFile::Write(std::span<const std::uint8_t> bytes) {
    const auto count = static_cast<std::int64_t>(bytes.size());
    // A short write counts as a failure, and so does a write before Create succeeded.
    return file_.IsOpen() && file_.Write(bytes.data(), count) == count;
}

bool TemporaryFile::Sync() {
    return file_.Sync();
}

TemporaryFile::CommitResult TemporaryFile::Commit(const fs::path& model) {
    if (!file_.IsOpen()) {
        return CommitResult::kFailed;
    }
    // Checked again at the last moment: a name swapped for a device or a folder since the save
    // began is not replaced either.
    const os::PathKind kind = os::StatPath(target_);
    if (kind != os::PathKind::kRegular && kind != os::PathKind::kMissing) {
        Discard();
        return CommitResult::kFailed;
    }
    // Metadata comes from the model when one is given, and from the target itself otherwise.
    const fs::path& source = model.empty() ? target_ : model;
    // Without a model, a missing target means a brand-new file, which gets default permissions. A
    // given model must be a regular file to lend its metadata.
    const bool hasModel = model.empty() ? kind == os::PathKind::kRegular
                                        : os::StatPath(model) == os::PathKind::kRegular;
    if (!hasModel) {
        // Best effort: a file system without permissions (FAT) gives every file the same.
        file_.TakeDefaultPermissions();
    } else if (!file_.TakeMetadataOf(source)) {
        Discard();
        return CommitResult::kNoMetadata;
    }
    // The file is closed before the replace so that every write is flushed and the handle
    // released; on failure Discard removes the temporary and the target stays as it was.
    if (!file_.Close() || !os::ReplaceFile(path_, target_)) {
        Discard();
        return CommitResult::kFailed;
    }
    // Clearing the guard and path_ leaves the destructor's Discard nothing to remove, because the
    // temporary now stands in the target's place.
    os::ReleaseTemporary(guard_);
    guard_ = -1;
    path_.clear();
    return CommitResult::kCommitted;
}

void TemporaryFile::Discard() {
    file_.Close();
    // An empty path_ skips the removal, and a removal error is ignored, so Discard can follow
    // Commit or another Discard.
    if (!path_.empty()) {
        std::error_code ignored;
        fs::remove(path_, ignored);
        path_.clear();
    }
    os::ReleaseTemporary(guard_);
    guard_ = -1;
}

}  // namespace common
