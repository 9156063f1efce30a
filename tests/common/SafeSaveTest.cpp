// Saves and reads that a hostile folder cannot turn against the user: targets that are not
// regular files, reads that could block or act on a device, saves killed half-way, temporaries
// left behind, backups and files another program changed.

#include <gtest/gtest.h>

#ifndef _WIN32

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/BmpFile.h"
#include "common/FileRead.h"
#include "common/ImageFile.h"
#include "common/IniFile.h"
#include "common/MyIO.h"
#include "common/OverwriteGuard.h"
#include "common/Paths.h"
#include "common/SafeWrite.h"
#include "common/TemporaryFile.h"
#include "tests/support/ScopedFaults.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using common::os::FileCall;
using testing_support::ReadBytes;
using testing_support::ScopedFaults;
using testing_support::ScriptedInteraction;
using testing_support::TempDir;
using testing_support::WriteBytes;
using Bytes = std::vector<std::uint8_t>;

// This suffix follows the file name in every write-failure message, and the tests compare whole
// texts, so name plus suffix must match exactly.
constexpr char kWriteFailed[] = " への書込に失敗しました。";

// Deterministic filler: byte i is seed + 13i mod 256, e.g. seed 3 gives 3, 16, 29. Different seeds
// give different contents of the same size, so a test can tell which save landed.
Bytes Pattern(std::size_t size, std::uint8_t seed) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<std::uint8_t>(seed + i * 13);
    }
    return bytes;
}

// Sorted so that comparisons with expected lists do not depend on directory order.
std::vector<std::string> FilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Picks names of the temporaries' shape, a leading dot and a .tmp ending, like those the save
// helpers leave beside the target.
std::vector<std::string> TemporariesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const std::string& name : FilesIn(folder)) {
        if (name.starts_with('.') && name.ends_with(".tmp")) {
            names.push_back(name);
        }
    }
    return names;
}

// Uses lstat, so a link reports its own bits; 07777 keeps the permission bits together with
// setuid, setgid and sticky.
unsigned ModeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// Gives the type of the name itself without following links, so a link that was replaced by a file
// shows up.
mode_t TypeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode & S_IFMT;
}

// The things a name can stand for besides a regular file. A device is made in the test's folder
// where the test may (root); otherwise the name is a link to the system's null device, which an
// ordinary user could not replace anyway.
enum class Thing { kFifo, kDevice, kDirectory, kSocket };
// Indexed by the Thing value for trace messages, so its order must match the enum.
constexpr const char* kThingNames[] = {"FIFO", "device", "directory", "socket"};

void Make(Thing thing, const std::string& path) {
    switch (thing) {
        case Thing::kFifo:
            ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
            break;
        case Thing::kDevice:
            // mknod fails for users who may not make devices; the fallback link still leads to a
            // character device.
            if (::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
                ASSERT_EQ(::symlink("/dev/null", path.c_str()), 0);
            }
            break;
        case Thing::kDirectory:
            ASSERT_EQ(::mkdir(path.c_str(), 0755), 0);
            break;
        case Thing::kSocket: {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            ASSERT_GE(fd, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            // sun_path is a fixed array, and a longer path would not fit with its terminator.
            ASSERT_LT(path.size(), sizeof address.sun_path) << "the test folder's path is long";
            std::strcpy(address.sun_path, path.c_str());
            ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
            ::close(fd);
            break;
        }
    }
}

// The type of what the name leads to, links followed.
mode_t KindBehind(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & S_IFMT;
}

// Every save route must refuse a name that is, or leads to, a FIFO, device, directory or socket,
// returning -3 or false. It must neither write through the name nor replace the link with a file.
TEST(SafeSave, EveryTargetButARegularFileIsRefusedAndLeftAsItIs) {
    const Bytes bytes = Pattern(64, 1);
    const common::Bitmap bitmap(common::PixelFormat::k4Bit, 8, 2);
    for (const Thing thing : {Thing::kFifo, Thing::kDevice, Thing::kDirectory, Thing::kSocket}) {
        for (const bool throughLink : {false, true}) {
            SCOPED_TRACE(testing::Message() << kThingNames[static_cast<int>(thing)]
                                            << (throughLink ? ", through a link" : ""));
            TempDir dir;
            const std::string thingPath = dir.File("THING");
            Make(thing, thingPath);
            const mode_t kindBefore = KindBehind(thingPath);
            const std::string target = throughLink ? dir.File("UNIT.BIN") : thingPath;
            if (throughLink) {
                ASSERT_EQ(::symlink("THING", target.c_str()), 0);
            }
            const std::string name = common::FileNameOf(target);
            ScriptedInteraction ui;
            EXPECT_EQ(
                common::SaveFileWithPrompt(ui, common::kWriteSilently, target, bytes.data(), 64),
                -3);
            EXPECT_EQ(common::SaveBitmapFile(ui, target, bitmap, false), -3);
            EXPECT_EQ(common::PatchFileRange(target, bytes.data(), 0, 1), -3);
            EXPECT_FALSE(common::IniFile().SaveToFile(target));
            // Only SaveFileWithPrompt and SaveBitmapFile are handed the interaction, hence exactly
            // two messages; the other two report through their results alone.
            ASSERT_EQ(ui.Messages().size(), 2u);
            for (const auto& message : ui.Messages()) {
                // The message uses the given path's file name, which is the link's name when
                // saving through one.
                EXPECT_EQ(message.text, name + kWriteFailed);
                EXPECT_EQ(message.kind, common::kError);
            }
            // The thing must still exist as the same kind, not removed or renamed over.
            EXPECT_EQ(KindBehind(thingPath), kindBefore);
            if (throughLink) {
                EXPECT_EQ(TypeOf(target), static_cast<mode_t>(S_IFLNK));
            }
            // A refused save must not leave a temporary behind.
            EXPECT_EQ(TemporariesIn(dir.Path()), std::vector<std::string>());
        }
    }
}

// Each reader must fail without waiting on a FIFO that has no writer and without opening the
// device; a wait here would stall the run.
TEST(SafeSave, ReadersNeitherWaitOnAFifoNorOpenADevice) {
    for (const Thing thing : {Thing::kFifo, Thing::kDevice, Thing::kDirectory, Thing::kSocket}) {
        SCOPED_TRACE(kThingNames[static_cast<int>(thing)]);
        TempDir dir;
        const std::string path = dir.File("UNIT.BIN");
        Make(thing, path);
        ScriptedInteraction ui;
        Bytes destination(16, 0xAA);
        // LoadFileExact and ReadFileExact report the refusal by different codes, -2 and -1, and
        // neither may touch the destination.
        EXPECT_EQ(common::LoadFileExact(ui, path, destination.data(), 16), -2);
        EXPECT_EQ(common::ReadFileExact(ui, path, destination.data(), 16), -1);
        EXPECT_EQ(destination, Bytes(16, 0xAA));
        common::Picture picture;
        EXPECT_EQ(common::LoadImageFile(path, picture).status, common::ImageStatus::kCannotOpen);
        common::IniFile ini;
        EXPECT_EQ(ini.Load(path), common::ReadStatus::kCannotRead);
        Bytes bytes;
        // ReadFileStart and ReadFileBytes refuse alike, and bytes must stay empty after both.
        EXPECT_EQ(common::ReadFileStart(path, 1024, bytes), common::ReadStatus::kCannotRead);
        EXPECT_EQ(common::ReadFileBytes(path, 1024, bytes), common::ReadStatus::kCannotRead);
        EXPECT_TRUE(bytes.empty());
    }
    TempDir dir;
    Bytes bytes;
    EXPECT_EQ(common::ReadFileBytes(dir.File("missing"), 1024, bytes),
              common::ReadStatus::kMissing);
    const Bytes big = Pattern(100, 2);
    WriteBytes(dir.File("big"), big);
    // With 100 bytes against a 99-byte limit, ReadFileBytes refuses the whole file and leaves
    // bytes empty, while ReadFileStart returns the first 99.
    EXPECT_EQ(common::ReadFileBytes(dir.File("big"), 99, bytes), common::ReadStatus::kTooLarge);
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(common::ReadFileStart(dir.File("big"), 99, bytes), common::ReadStatus::kRead);
    EXPECT_EQ(bytes, Bytes(big.begin(), big.begin() + 99));
}

// Runs the save in a child process that the signal ends when the new contents are about to be
// synced; answers how the child ended.
int SaveKilledAtSync(const std::string& path, const Bytes& bytes, int signal) {
    // The save runs in a forked child so the signal ends only the child, and the parent then
    // checks what the save left on disk.
    const pid_t child = ::fork();
    if (child == 0) {
        ScopedFaults faults;
        // The fault is armed before the save, so the signal comes from inside it, at the sync
        // call.
        faults.Raise(FileCall::kSync, signal);
        common::WriteFileSafely(path, bytes);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // Returns -1 when the child exited normally, meaning the signal never fired.
    return WIFSIGNALED(status) ? WTERMSIG(status) : -1;
}

TEST(SafeSave, ASaveKilledAtTheSyncLeavesTheOldFileAndNoReadableTemporary) {
    struct Case {
        int signal;
        bool temporaryLeft;  // SIGKILL cannot be caught; SIGINT and SIGTERM remove it
    };
    for (const Case c : {Case{SIGKILL, true}, Case{SIGTERM, false}, Case{SIGINT, false}}) {
        SCOPED_TRACE(strsignal(c.signal));
        TempDir dir;
        const std::string path = dir.File("UNIT.BIN");
        const Bytes oldBytes = Pattern(4096, 3);
        WriteBytes(path, oldBytes);
        // Mode 0440 lets the test see the file's mode survive both the killed save and the next
        // one.
        ASSERT_EQ(::chmod(path.c_str(), 0440), 0);

        EXPECT_EQ(SaveKilledAtSync(path, Pattern(4096, 9), c.signal), c.signal);
        EXPECT_EQ(ReadBytes(path), oldBytes);
        EXPECT_EQ(ModeOf(path), 0440u);
        const auto left = TemporariesIn(dir.Path());
        // Only SIGKILL may leave a temporary; on SIGTERM or SIGINT the save must remove it before
        // the process dies.
        ASSERT_EQ(left.size(), c.temporaryLeft ? 1u : 0u);
        for (const std::string& name : left) {
            // A surviving temporary must be owner-only, 0600, whatever the target's mode.
            EXPECT_EQ(ModeOf(dir.File(name)), 0600u) << "others could read " << name;
        }

        // The next save of the file finds the dead save's temporary unlocked and removes it.
        const Bytes newBytes = Pattern(100, 4);
        EXPECT_EQ(common::WriteFileSafely(path, newBytes), common::SafeWriteResult::kWritten);
        // After this save the folder holds only the target: the stale temporary is gone and no new
        // one stays.
        EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"UNIT.BIN"});
        EXPECT_EQ(ReadBytes(path), newBytes);
        // Mode 0440 carries over to the rewritten file.
        EXPECT_EQ(ModeOf(path), 0440u);
    }
}

// RemoveStaleTemporaries may take only unlocked regular files named like a save's temporary for
// this exact target, and it returns how many it removed.
TEST(SafeSave, OnlyTheDeadSavesTemporariesOfTheSameFileAreRemoved) {
    TempDir dir;
    const fs::path target = dir.Path() / "UNIT.BIN";
    WriteBytes(target.string(), Pattern(10, 1));
    // A save still running holds its temporary locked.
    common::TemporaryFile running;
    // Created before the cleanup, so its lock is held while stale temporaries are removed.
    ASSERT_TRUE(running.Create(target));
    const std::string runningName = running.Path().filename().string();
    const std::vector<std::string> kept = {
        ".UNIT.BIN2.abcdef.tmp",  // another file's
        ".UNIT.BIN.abc.tmp",      // not a name a save gives
        ".UNIT.BIN.abc-ef.tmp",
        "UNIT.BIN.abcdef.tmp",
    };
    for (const std::string& name : kept) {
        WriteBytes(dir.File(name), {1});
    }
    // This name has the shape the cleanup looks for and is unlocked, so it is the one file
    // removed, the count of 1 below.
    WriteBytes(dir.File(".UNIT.BIN.Zz09aB.tmp"), {2});
    // The name is right, but this is not a regular file, so it must stay.
    ASSERT_EQ(::mkfifo(dir.File(".UNIT.BIN.fifo00.tmp").c_str(), 0600), 0);

    EXPECT_EQ(common::RemoveStaleTemporaries(target), 1);
    std::vector<std::string> expected = kept;
    expected.push_back("UNIT.BIN");
    expected.push_back(runningName);
    expected.push_back(".UNIT.BIN.fifo00.tmp");  // not a file a save made
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FilesIn(dir.Path()), expected);

    // The running save still commits afterwards, which shows the cleanup left its temporary alone.
    ASSERT_TRUE(running.Write(Pattern(5, 7)) && running.Sync());
    EXPECT_EQ(running.Commit(), common::TemporaryFile::CommitResult::kCommitted);
    EXPECT_EQ(ReadBytes(target.string()), Pattern(5, 7));
}

// The prefix wraps a piece of the name between one leading and one trailing character, so at most
// 120 name bytes fit in 122. With 115 x's the second あ spans bytes 118 to 120, so a cut at 120
// would split it and must fall on a boundary instead.
TEST(SafeSave, TemporaryNamesAreCutAtACharacterBoundary) {
    const std::string a = "\xE3\x81\x82";  // あ, three bytes
    for (const std::size_t ascii : {115u, 118u, 119u, 120u, 121u}) {
        SCOPED_TRACE(ascii);
        const std::string name = std::string(ascii, 'x') + a + a + ".BIN";
        const std::string prefix = common::TemporaryPrefix(fs::path("/folder") / name);
        ASSERT_GE(prefix.size(), 2u);
        EXPECT_LE(prefix.size(), 122u);
        // Drops the prefix's first and last characters, leaving the part taken from the name.
        const std::string kept = prefix.substr(1, prefix.size() - 2);
        EXPECT_TRUE(name.starts_with(kept));
        // Whole characters only: the kept part ends before a lead byte or at the end.
        const std::size_t next = kept.size();
        // A UTF-8 continuation byte has the top bits 10, and the byte right after the kept part
        // must not be one.
        EXPECT_NE(static_cast<unsigned char>(name[next]) & 0xC0, 0x80u) << "cut inside あ";
    }
    TempDir dir;
    // With 119 x's the cut must stop before the first あ, and a real save using that prefix must
    // still succeed.
    const std::string path = dir.File(std::string(119, 'x') + a + a + ".BIN");
    EXPECT_EQ(common::WriteFileSafely(path, Pattern(8, 1)), common::SafeWriteResult::kWritten);
    EXPECT_EQ(ReadBytes(path), Pattern(8, 1));
}

// With umask 022 a new file must come out 0644; the old mask is put back right after the save so
// later tests see it unchanged.
TEST(SafeSave, NewFilesGetTheUsersDefaultPermissions) {
    TempDir dir;
    const mode_t mask = ::umask(022);
    const std::string path = dir.File("new.bmp");
    EXPECT_EQ(common::WriteFileSafely(path, Pattern(8, 1)), common::SafeWriteResult::kWritten);
    ::umask(mask);
    EXPECT_EQ(ModeOf(path), 0644u);
}

// A BackupKeeper copies a file to name.bak before its first save and never again for that keeper,
// replacing any older .bak and copying the file's mode.
TEST(Backups, TheOldVersionIsKeptOncePerRunWithTheFilesPermissions) {
    TempDir dir;
    const std::string path = dir.File("UNIT.BIN");
    const Bytes original = Pattern(300, 1);
    WriteBytes(path, original);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    // The stale .bak content {9} must be overwritten by the original, not kept.
    WriteBytes(dir.File("UNIT.BIN.bak"), {9});  // from an earlier run: replaced
    common::BackupKeeper keeper;
    ScriptedInteraction ui;
    common::OverwriteChecks checks;
    checks.backups = &keeper;
    const Bytes first = Pattern(300, 2);
    const Bytes second = Pattern(300, 3);
    EXPECT_EQ(
        common::SaveFileWithPrompt(ui, common::kWriteSilently, path, first.data(), 300, checks), 0);
    // The second save must not refresh the backup, which still holds the original below.
    EXPECT_EQ(
        common::SaveFileWithPrompt(ui, common::kWriteSilently, path, second.data(), 300, checks),
        0);
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_EQ(ReadBytes(path), second);
    EXPECT_EQ(ReadBytes(dir.File("UNIT.BIN.bak")), original);
    EXPECT_EQ(ModeOf(dir.File("UNIT.BIN.bak")), 0640u);
    EXPECT_EQ(FilesIn(dir.Path()), (std::vector<std::string>{"UNIT.BIN", "UNIT.BIN.bak"}));

    // The same file by another name is the same file; a new file has nothing to keep.
    ASSERT_EQ(::symlink("UNIT.BIN", dir.File("link").c_str()), 0);
    // Through a link to UNIT.BIN, KeepOnce returns true without copying again, since this keeper
    // already has that file; for a file that does not exist it returns true and makes nothing.
    EXPECT_TRUE(keeper.KeepOnce(dir.File("link")));
    EXPECT_TRUE(keeper.KeepOnce(dir.File("new.bin")));
    EXPECT_EQ(ReadBytes(dir.File("UNIT.BIN.bak")), original);
    EXPECT_FALSE(fs::exists(dir.File("new.bin.bak")));
    // Another run keeps the file as it is now.
    common::BackupKeeper nextRun;
    EXPECT_TRUE(nextRun.KeepOnce(path));
    // A fresh keeper copies the file as it is now, which holds the second save's bytes.
    EXPECT_EQ(ReadBytes(dir.File("UNIT.BIN.bak")), second);
}

// A directory where the .bak should go cannot be written, so the save stops with -3, names the
// backup in its error and leaves the original bytes in place.
TEST(Backups, ABackupThatCannotBeWrittenStopsTheSave) {
    TempDir dir;
    const std::string path = dir.File("WORLD.BIN");
    const Bytes original = Pattern(50, 1);
    WriteBytes(path, original);
    ASSERT_EQ(::mkdir(dir.File("WORLD.BIN.bak").c_str(), 0755), 0);
    common::BackupKeeper keeper;
    ScriptedInteraction ui;
    common::OverwriteChecks checks;
    checks.backups = &keeper;
    const Bytes bytes = Pattern(50, 2);
    EXPECT_EQ(
        common::SaveFileWithPrompt(ui, common::kWriteSilently, path, bytes.data(), 50, checks), -3);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text, std::string("WORLD.BIN.bak") + kWriteFailed);
    EXPECT_EQ(ReadBytes(path), original);
    EXPECT_TRUE(fs::is_directory(dir.File("WORLD.BIN.bak")));
}

// checks.known holds the stamp taken before the change. Each case makes the file differ from that
// stamp in one way, and only a difference leads to the question.
TEST(ChangedElsewhere, AFileAnotherProgramWroteIsOverwrittenOnlyAfterTheQuestion) {
    constexpr char kQuestion[] = "UNIT.BIN は他のプログラムで変更されています。上書きしますか？";
    struct Case {
        const char* change;
        std::function<void(const std::string&, TempDir&)> apply;
        // Whether the save must ask before writing.
        bool asked;
    };
    const Case cases[] = {
        {"nothing", [](const std::string&, TempDir&) {}, false},
        {"another size", [](const std::string& p, TempDir&) { WriteBytes(p, Pattern(31, 5)); },
         true},
        {"another time",
         [](const std::string& p, TempDir&) {
             // UTIME_OMIT keeps the access time, so only the modification time moves, to 1000000
             // seconds, with the size unchanged.
             const timespec times[2] = {{0, UTIME_OMIT}, {1000000, 0}};
             ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), times, 0), 0);
         },
         true},
        // Same size and time, but a new file in the old one's place.
        {"another file",
         [](const std::string& p, TempDir& dir) {
             struct stat old {};
             ASSERT_EQ(::stat(p.c_str(), &old), 0);
             const std::string fresh = dir.File("fresh");
             WriteBytes(fresh, Pattern(32, 6));
             // The new 32-byte file gets the old modification time and is renamed over the target,
             // so size and time agree and only the file's identity differs.
             const timespec times[2] = {{0, UTIME_OMIT}, old.st_mtim};
             ASSERT_EQ(::utimensat(AT_FDCWD, fresh.c_str(), times, 0), 0);
             ASSERT_EQ(::rename(fresh.c_str(), p.c_str()), 0);
         },
         true},
    };
    for (const Case& c : cases) {
        for (const int answer : {common::kIdYes, common::kIdNo}) {
            SCOPED_TRACE(testing::Message()
                         << c.change << (answer == common::kIdYes ? ", Yes" : ", No"));
            TempDir dir;
            const std::string path = dir.File("UNIT.BIN");
            WriteBytes(path, Pattern(32, 1));
            common::OverwriteChecks checks;
            // The stamp is taken before the change, the way a program that read the file earlier
            // would hold it.
            checks.known = common::StampOfFile(path);
            ASSERT_TRUE(checks.known);
            c.apply(path, dir);
            const Bytes onDisk = ReadBytes(path);
            ScriptedInteraction ui;
            // The queued answer goes unused when no question comes.
            ui.QueueAnswer(answer);
            const Bytes bytes = Pattern(32, 7);
            const int result = common::SaveFileWithPrompt(ui, common::kWriteSilently, path,
                                                          bytes.data(), 32, checks);
            // With nothing changed the save writes at once, even though an answer was queued.
            if (!c.asked) {
                EXPECT_TRUE(ui.Messages().empty());
                EXPECT_EQ(result, 0);
                EXPECT_EQ(ReadBytes(path), bytes);
                continue;
            }
            ASSERT_EQ(ui.Messages().size(), 1u);
            EXPECT_EQ(ui.Messages()[0].text, kQuestion);
            EXPECT_EQ(ui.Messages()[0].kind, common::kYesNoQuestion);
            // Yes writes and returns 0; No returns -1 and leaves the other program's bytes on
            // disk.
            EXPECT_EQ(result, answer == common::kIdYes ? 0 : -1);
            EXPECT_EQ(ReadBytes(path), answer == common::kIdYes ? bytes : onDisk);
        }
    }
}

}  // namespace

#endif  // _WIN32
