// The batch write: every file whole under its name or not there, no temporary left behind,
// whichever call of the file layer fails.

#include "common/FileBatch.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#endif

#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "common/Paths.h"
#include "common/Platform.h"
#include "common/TemporaryFile.h"
#include "tests/support/ScopedFaults.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using common::os::FileCall;
using testing_support::ReadBytes;
using testing_support::ScopedFaults;
using testing_support::TempDir;
using testing_support::WriteBytes;
using Bytes = std::vector<std::uint8_t>;

Bytes Pattern(std::size_t size, std::uint8_t seed) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<std::uint8_t>(seed + i * 7);
    }
    return bytes;
}

std::set<std::string> NamesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(common::FromFsPath(entry.path().filename()));
    }
    return names;
}

// Three targets in one folder: a.bmp and c.bmp exist with old bytes, b.bmp is new.
class FileBatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteBytes(dir.File("a.bmp"), oldA);
        WriteBytes(dir.File("c.bmp"), oldC);
    }
    bool StageAll(common::FileBatch& batch) {
        return batch.Stage(dir.File("a.bmp"), newA) && batch.Stage(dir.File("b.bmp"), newB) &&
               batch.Stage(dir.File("c.bmp"), newC);
    }
    // Each file holds its old bytes or its new ones, whole, and nothing else is in the folder.
    void ExpectEveryFileWhole() {
        const Bytes a = ReadBytes(dir.File("a.bmp"));
        const Bytes c = ReadBytes(dir.File("c.bmp"));
        EXPECT_TRUE(a == oldA || a == newA);
        EXPECT_TRUE(c == oldC || c == newC);
        std::set<std::string> expected{"a.bmp", "c.bmp"};
        if (fs::exists(dir.Path() / "b.bmp")) {
            EXPECT_EQ(ReadBytes(dir.File("b.bmp")), newB);
            expected.insert("b.bmp");
        }
        EXPECT_EQ(NamesIn(dir.Path()), expected) << "a temporary was left behind";
    }

    TempDir dir;
    const Bytes oldA = Pattern(300, 1);
    const Bytes oldC = Pattern(300, 2);
    const Bytes newA = Pattern(1000, 3);
    const Bytes newB = Pattern(1000, 4);
    const Bytes newC = Pattern(1000, 5);
};

TEST_F(FileBatchTest, CommitPutsEveryFileInPlace) {
    // Windows keeps only the owner's write permission (as the read-only attribute).
    fs::permissions(dir.Path() / "a.bmp", fs::perms(0640));
    const fs::perms permissions = fs::status(dir.Path() / "a.bmp").permissions();
    common::FileBatch batch;
    ASSERT_TRUE(StageAll(batch));
    // Nothing changes under the final names before the commit.
    EXPECT_EQ(ReadBytes(dir.File("a.bmp")), oldA);
    EXPECT_FALSE(fs::exists(dir.Path() / "b.bmp"));
    ASSERT_TRUE(batch.Commit());
    EXPECT_EQ(ReadBytes(dir.File("a.bmp")), newA);
    EXPECT_EQ(ReadBytes(dir.File("b.bmp")), newB);
    EXPECT_EQ(ReadBytes(dir.File("c.bmp")), newC);
    EXPECT_EQ(NamesIn(dir.Path()), (std::set<std::string>{"a.bmp", "b.bmp", "c.bmp"}));
    EXPECT_EQ(fs::status(dir.Path() / "a.bmp").permissions(), permissions);
}

TEST_F(FileBatchTest, DiscardOrDestructionLeavesTheFolderAsItWas) {
    {
        common::FileBatch discarded;
        ASSERT_TRUE(StageAll(discarded));
        discarded.Discard();
        EXPECT_TRUE(discarded.Commit());  // with nothing left to put in place
    }
    {
        common::FileBatch abandoned;
        ASSERT_TRUE(StageAll(abandoned));
    }
    EXPECT_EQ(ReadBytes(dir.File("a.bmp")), oldA);
    EXPECT_EQ(ReadBytes(dir.File("c.bmp")), oldC);
    EXPECT_EQ(NamesIn(dir.Path()), (std::set<std::string>{"a.bmp", "c.bmp"}));
}

TEST_F(FileBatchTest, AFailureAnywhereLeavesWholeFilesAndNoTemporary) {
    struct Case {
        const char* what;
        std::function<void(ScopedFaults&)> arrange;
        bool failsInStage;
        std::string failedFile;
    };
    const Case cases[] = {
        {"second temporary cannot be created", [](ScopedFaults& f) { f.Fail(FileCall::kOpen, 2); },
         true, "b.bmp"},
        {"disk full in the third temporary",
         [](ScopedFaults& f) { f.Cut(FileCall::kWrite, 10, 3); }, true, "c.bmp"},
        // Temporaries stay open until the commit closes them all, before the first rename.
        {"closing the first temporary fails", [](ScopedFaults& f) { f.Fail(FileCall::kClose, 1); },
         false, "a.bmp"},
        {"closing the last temporary fails", [](ScopedFaults& f) { f.Fail(FileCall::kClose, 3); },
         false, "c.bmp"},
        // The file system's sync fails, then the fallback's sync of the first file.
        {"no sync at all",
         [](ScopedFaults& f) { f.Fail(FileCall::kSync, 1).Fail(FileCall::kSync, 2); }, false,
         "a.bmp"},
        {"second rename fails", [](ScopedFaults& f) { f.Fail(FileCall::kReplace, 1, "b.bmp"); },
         false, "b.bmp"},
        {"last rename fails", [](ScopedFaults& f) { f.Fail(FileCall::kReplace, 1, "c.bmp"); },
         false, "c.bmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(dir.File("a.bmp"), oldA);
        WriteBytes(dir.File("c.bmp"), oldC);
        fs::remove(dir.Path() / "b.bmp");
        {
            ScopedFaults faults;
            c.arrange(faults);
            common::FileBatch batch;
            const bool staged = StageAll(batch);
            EXPECT_EQ(staged, !c.failsInStage);
            if (staged) {
                EXPECT_FALSE(batch.Commit());
            }
            EXPECT_GE(faults.Struck(), 1);
            EXPECT_EQ(common::FileNameOf(batch.FailedPath()), c.failedFile);
        }
        ExpectEveryFileWhole();
    }
}

TEST_F(FileBatchTest, SyncsFileByFileWhereTheFileSystemCannotBeSyncedAtOnce) {
    // Where the platform syncs whole file systems (not Windows), the first sync is the file
    // system's and fails; the batch then syncs each temporary itself, as it always does on the
    // others.
    const bool syncsFileSystems = common::os::SyncFileSystem(dir.Path());
    ScopedFaults faults;
    if (syncsFileSystems) {
        faults.Fail(FileCall::kSync, 1);
    }
    common::FileBatch batch;
    ASSERT_TRUE(StageAll(batch));
    ASSERT_TRUE(batch.Commit());
    EXPECT_EQ(faults.Struck(), syncsFileSystems ? 1 : 0);
    EXPECT_EQ(ReadBytes(dir.File("b.bmp")), newB);
    EXPECT_EQ(NamesIn(dir.Path()), (std::set<std::string>{"a.bmp", "b.bmp", "c.bmp"}));
}

TEST_F(FileBatchTest, ABatchStillRunningKeepsItsTemporariesWhileOthersWriteTheSameFiles) {
    common::FileBatch running;
    ASSERT_TRUE(StageAll(running));
    // Another batch and a single save of the same files each remove the temporaries of dead
    // saves first; the running batch's are locked and stay.
    common::FileBatch other;
    ASSERT_TRUE(other.Stage(dir.File("a.bmp"), newC));
    ASSERT_TRUE(other.Commit());
    common::TemporaryFile save;
    ASSERT_TRUE(save.Create(dir.Path() / "b.bmp"));
    save.Discard();
    ASSERT_TRUE(running.Commit());
    EXPECT_EQ(ReadBytes(dir.File("a.bmp")), newA);
    EXPECT_EQ(ReadBytes(dir.File("b.bmp")), newB);
    EXPECT_EQ(NamesIn(dir.Path()), (std::set<std::string>{"a.bmp", "b.bmp", "c.bmp"}));
}

TEST_F(FileBatchTest, NeverReplacesAnythingButARegularFile) {
    fs::create_directory(dir.Path() / "b.bmp");
    std::set<std::string> names{"b.bmp"};
    // Windows lets only some users make links, Wine none.
    std::error_code linkError;
    fs::create_symlink(dir.Path() / "a.bmp", dir.Path() / "link.bmp", linkError);
    if (!linkError) {
        names.insert("link.bmp");
    }
    for (const std::string& name : names) {
        common::FileBatch batch;
        EXPECT_FALSE(batch.Stage(dir.File(name), newB)) << name;
        EXPECT_EQ(common::FileNameOf(batch.FailedPath()), name);
    }
    EXPECT_TRUE(fs::is_directory(dir.Path() / "b.bmp"));
    EXPECT_EQ(fs::is_symlink(dir.Path() / "link.bmp"), !linkError);
    EXPECT_EQ(ReadBytes(dir.File("a.bmp")), oldA);
    names.insert({"a.bmp", "c.bmp"});
    EXPECT_EQ(NamesIn(dir.Path()), names);
}

#ifndef _WIN32

// More files than a save of one file ever guards at once.
constexpr int kKilledBatchFiles = 40;

std::string KilledBatchFile(const TempDir& dir, int index) {
    return dir.File(std::to_string(index) + ".bmp");
}

// Runs a batch of every file in a child process that the signal ends when the batch is about to
// sync its temporaries; answers how the child ended.
int BatchKilledAtSync(const TempDir& dir, int signal) {
    const pid_t child = ::fork();
    if (child == 0) {
        ScopedFaults faults;
        faults.Raise(FileCall::kSync, signal);
        common::FileBatch batch;
        for (int i = 0; i < kKilledBatchFiles; ++i) {
            batch.Stage(KilledBatchFile(dir, i), Pattern(500, 9));
        }
        batch.Commit();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status) ? WTERMSIG(status) : -1;
}

std::size_t TemporariesIn(const fs::path& folder) {
    std::size_t count = 0;
    for (const std::string& name : NamesIn(folder)) {
        count += name.starts_with('.') && name.ends_with(".tmp") ? 1 : 0;
    }
    return count;
}

TEST(FileBatchKilled, LeavesTheOldFilesAndItsTemporariesGoNowOrWithTheNextBatch) {
    struct Case {
        int signal;
        bool temporariesLeft;  // SIGKILL cannot be caught; SIGINT and SIGTERM remove them
    };
    for (const Case c : {Case{SIGKILL, true}, Case{SIGTERM, false}, Case{SIGINT, false}}) {
        SCOPED_TRACE(strsignal(c.signal));
        TempDir dir;
        const Bytes oldBytes = Pattern(300, 1);
        for (int i = 0; i < kKilledBatchFiles; i += 2) {
            WriteBytes(KilledBatchFile(dir, i), oldBytes);
        }

        ASSERT_EQ(BatchKilledAtSync(dir, c.signal), c.signal);
        for (int i = 0; i < kKilledBatchFiles; ++i) {
            if (i % 2 == 0) {
                EXPECT_EQ(ReadBytes(KilledBatchFile(dir, i)), oldBytes) << i;
            } else {
                EXPECT_FALSE(fs::exists(KilledBatchFile(dir, i))) << i;
            }
        }
        EXPECT_EQ(TemporariesIn(dir.Path()), c.temporariesLeft ? kKilledBatchFiles : 0u);

        // The next batch of some of the same files removes the dead batch's temporaries of every
        // file it writes; a save still running holds its own locked, and another file's stay.
        common::TemporaryFile running;
        ASSERT_TRUE(running.Create(KilledBatchFile(dir, 1)));
        WriteBytes(dir.File(".other.bmp.abcdef.tmp"), {1});
        common::FileBatch next;
        for (int i = 0; i < kKilledBatchFiles / 2; ++i) {
            ASSERT_TRUE(next.Stage(KilledBatchFile(dir, i), Pattern(20, 3)));
        }
        ASSERT_TRUE(next.Commit());
        EXPECT_EQ(ReadBytes(KilledBatchFile(dir, 0)), Pattern(20, 3));
        const std::size_t otherFilesLeft = c.temporariesLeft ? kKilledBatchFiles / 2 : 0;
        EXPECT_EQ(TemporariesIn(dir.Path()), otherFilesLeft + 2);
        EXPECT_TRUE(fs::exists(running.Path()));
        EXPECT_TRUE(fs::exists(dir.Path() / ".other.bmp.abcdef.tmp"));
    }
}

TEST(FileBatchLimits, MoreFilesThanTheProcessMayHoldOpenAreStillWrittenTogether) {
    constexpr int kFiles = 100;
    TempDir dir;
    const pid_t child = ::fork();
    if (child == 0) {
        const rlimit few{40, 40};
        common::FileBatch batch;
        bool written = ::setrlimit(RLIMIT_NOFILE, &few) == 0;
        for (int i = 0; i < kFiles && written; ++i) {
            written = batch.Stage(dir.File(std::to_string(i) + ".bmp"), Pattern(50, 1));
        }
        ::_exit(written && batch.Commit() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(NamesIn(dir.Path()).size(), std::size_t{kFiles});
    EXPECT_EQ(TemporariesIn(dir.Path()), 0u);
}

#endif

}  // namespace
