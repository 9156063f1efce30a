/*
 * Exercises the OS layer in common::os on a real temporary folder. It covers the attribute word
 * that maps POSIX permission bits to a read-only flag, and the File wrapper's open modes, sharing,
 * seeking and sizes. It also covers ReplaceFile, TakeMetadataOf carrying owner, mode and extended
 * attributes over to a freshly created file, and the Shift-JIS decoder. The permission tests skip
 * themselves on Windows, and the metadata test is compiled only elsewhere, since it calls chmod,
 * chown and the xattr functions directly.
 */
#include "common/Platform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;
using common::os::File;
using common::os::OpenMode;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

unsigned ModeOf(const fs::path& path) {
    // Keeps the permission, set-id and sticky bits and drops the file type bits.
    return static_cast<unsigned>(fs::status(path).permissions()) & 07777;
}

void SetMode(const fs::path& path, unsigned mode) {
    // replace sets all twelve bits, so each loop pass starts from exactly the listed mode.
    fs::permissions(path, static_cast<fs::perms>(mode), fs::perm_options::replace);
}

TEST(Attributes, ReadOnlyIsTheOwnersMissingWritePermission) {
#ifdef _WIN32
    GTEST_SKIP() << "POSIX permission bits";
#endif
    TempDir dir;
    const fs::path path = dir.Path() / "f";
    WriteBytes(path.string(), {1, 2});
    // The modes mix owner-writable and not, odd group and other bits, and a set-uid mode, so only
    // the owner's 0200 may decide the flag and everything else must survive a round trip.
    for (const unsigned mode : {0644u, 0444u, 0000u, 0200u, 0577u, 04755u, 0460u}) {
        SCOPED_TRACE(testing::Message() << std::oct << mode);
        SetMode(path, mode);
        std::uint32_t word = 0;
        ASSERT_TRUE(common::os::ReadAttributes(path, word));
        // 0577 is read-only although group and others may write, because the owner lacks 0200;
        // 0200 alone is not read-only.
        EXPECT_EQ((word & common::os::kReadOnly) != 0, (mode & 0200) == 0);
        EXPECT_EQ(word & (common::os::kHidden | common::os::kSystem), 0u);

        // Cleared: the owner may write, nothing else changes.
        ASSERT_TRUE(common::os::WriteAttributes(path, word & ~common::os::kProtectionMask));
        // Clearing adds 0200 and nothing else: 0444 becomes 0644, and 0577 becomes 0777.
        EXPECT_EQ(ModeOf(path), mode | 0200);
        // Written back: exactly the old mode.
        ASSERT_TRUE(common::os::WriteAttributes(path, word));
        // 04755 and 0644 both read as writable yet come back distinct, so the word must carry more
        // than the flag.
        EXPECT_EQ(ModeOf(path), mode);
    }
    std::uint32_t word = 0;
    // A missing path makes both calls answer false.
    EXPECT_FALSE(common::os::ReadAttributes(dir.Path() / "missing", word));
    EXPECT_FALSE(common::os::WriteAttributes(dir.Path() / "missing", 0));
}

TEST(Attributes, AWordWithoutARecordedModeWorksOnTheCurrentMode) {
#ifdef _WIN32
    GTEST_SKIP() << "POSIX permission bits";
#endif
    TempDir dir;
    const fs::path path = dir.Path() / "f";
    WriteBytes(path.string(), {1});
    SetMode(path, 0664);
    // With only kReadOnly, 0664 loses every write bit, giving 0444. Writing 0 then restores the
    // owner's bit alone, 0644, since the group's was already gone.
    ASSERT_TRUE(common::os::WriteAttributes(path, common::os::kReadOnly));
    EXPECT_EQ(ModeOf(path), 0444u);
    ASSERT_TRUE(common::os::WriteAttributes(path, 0));
    EXPECT_EQ(ModeOf(path), 0644u);
}

TEST(File, ReadsWritesAndSeeks) {
    TempDir dir;
    const fs::path path = dir.Path() / "data.bin";
    File file;
    ASSERT_TRUE(file.Open(path, OpenMode::kCreateNew));
    const std::string text = "0123456789";
    EXPECT_EQ(file.Write(text.data(), 10), 10);
    EXPECT_EQ(file.Size(), 10);
    ASSERT_TRUE(file.Seek(3));
    // Writing at 3 overwrites "345" in place, so the size stays 10.
    EXPECT_EQ(file.Write("abc", 3), 3);
    EXPECT_TRUE(file.Sync());
    ASSERT_TRUE(file.Seek(0));
    std::string back(12, '\0');
    // Asked for 12 bytes, only 10 exist after the start.
    EXPECT_EQ(file.Read(back.data(), 12), 10);  // the end of the file comes first
    EXPECT_EQ(back.substr(0, 10), "012abc6789");
    // A negative position is refused.
    EXPECT_FALSE(file.Seek(-1));
    EXPECT_TRUE(file.Close());
    EXPECT_FALSE(file.IsOpen());
    // A closed file reports its size as -1.
    EXPECT_EQ(file.Size(), -1);

    File again;
    // kCreateNew refuses an existing name and leaves the file's 10 bytes alone.
    EXPECT_FALSE(again.Open(path, OpenMode::kCreateNew));  // it exists now
    EXPECT_EQ(ReadBytes(path.string()).size(), 10u);
    EXPECT_FALSE(again.Open(dir.Path() / "missing", OpenMode::kRead));
    EXPECT_FALSE(again.Open(dir.Path(), OpenMode::kRead));  // a folder is not a file
}

TEST(File, OtherWritersAreRefusedWhileAFileIsOpen) {
    TempDir dir;
    const fs::path path = dir.Path() / "shared.bin";
    WriteBytes(path.string(), {1, 2, 3});
    {
        File reader;
        File secondReader;
        File writer;
        ASSERT_TRUE(reader.Open(path, OpenMode::kRead));
        EXPECT_TRUE(secondReader.Open(path, OpenMode::kRead));
        EXPECT_FALSE(writer.Open(path, OpenMode::kReadWrite));
    }
    File writer;
    File reader;
    ASSERT_TRUE(writer.Open(path, OpenMode::kReadWrite));
    // The reverse holds too: while a writer has the file, even a reader is refused, until Close.
    EXPECT_FALSE(reader.Open(path, OpenMode::kRead));
    writer.Close();
    EXPECT_TRUE(reader.Open(path, OpenMode::kRead));
}

TEST(ReplaceFile, PutsTheNewFileInTheOldOnesPlace) {
    TempDir dir;
    const fs::path source = dir.Path() / "new";
    const fs::path target = dir.Path() / "old";
    WriteBytes(source.string(), {9, 9});
    WriteBytes(target.string(), {1});
    ASSERT_TRUE(common::os::ReplaceFile(source, target));
    EXPECT_EQ(ReadBytes(target.string()), (std::vector<std::uint8_t>{9, 9}));
    // The source name is gone after the move, and a missing source fails without touching the
    // target.
    EXPECT_FALSE(fs::exists(source));
    EXPECT_FALSE(common::os::ReplaceFile(dir.Path() / "missing", target));
    EXPECT_EQ(ReadBytes(target.string()), (std::vector<std::uint8_t>{9, 9}));
}

#ifndef _WIN32
// Root saving someone else's file must leave it theirs, with its mode and its extended
// attributes (where access lists live); all through the new file's descriptor.
TEST(TakeMetadataOf, GivesTheNewFileTheOwnerModeAndAttributesOfTheOldOne) {
    TempDir dir;
    const fs::path old = dir.Path() / "old";
    const fs::path fresh = dir.Path() / "new";
    WriteBytes(dir.File("old"), {1});
    // 0461 differs from the new file's 0600 in every digit, so a partial copy of the mode shows.
    ASSERT_EQ(::chmod(old.c_str(), 0461), 0);
    // The temporary folder's file system may not support user attributes; their check is then
    // skipped.
    const bool hasAttributes = ::setxattr(old.c_str(), "user.vq", "kept", 4, 0) == 0;
    const bool root = ::geteuid() == 0;
    // Giving the file to another owner needs root; the ids need not exist.
    if (root) {
        ASSERT_EQ(::chown(old.c_str(), 4321, 4322), 0);
    }
    common::os::File file;
    ASSERT_TRUE(file.Open(fresh, common::os::OpenMode::kCreateNew));
    struct stat info {};
    ASSERT_EQ(::stat(fresh.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);  // nobody else reads a half-written file
    EXPECT_TRUE(file.TakeMetadataOf(old));
    file.Close();
    ASSERT_EQ(::stat(fresh.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0461u);
    if (root) {
        EXPECT_EQ(info.st_uid, 4321u);
        EXPECT_EQ(info.st_gid, 4322u);
    }
    if (hasAttributes) {
        char value[8] = {};
        EXPECT_EQ(::getxattr(fresh.c_str(), "user.vq", value, sizeof value), 4);
        EXPECT_EQ(std::string(value, 4), "kept");
    }
    common::os::File other;
    EXPECT_FALSE(other.Open(fresh, common::os::OpenMode::kCreateNew));  // it exists
    // Without an open descriptor there is nothing to apply the metadata to, so the call fails.
    EXPECT_FALSE(other.TakeMetadataOf(old));                            // not open
}
#endif

TEST(DecodeCp932, TurnsShiftJisIntoUtf8) {
    EXPECT_EQ(common::os::DecodeCp932("\x93\xFA\x96\x7B"), "日本");
    EXPECT_EQ(common::os::DecodeCp932("UNIT \x83\x86\x83\x6A\x83\x62\x83\x67"), "UNIT ユニット");
    EXPECT_EQ(common::os::DecodeCp932("\xB1\xB2"), "ｱｲ");  // half-width katakana
    EXPECT_EQ(common::os::DecodeCp932("\x87\x40"), "①");   // a circled digit of the extra rows
    // Empty input decodes to an empty string, not to a refusal.
    EXPECT_EQ(common::os::DecodeCp932(""), "");
}

TEST(DecodeCp932, RefusesBytesThatAreNotShiftJis) {
    EXPECT_EQ(common::os::DecodeCp932("\x93"), std::nullopt);        // a lead byte alone
    EXPECT_EQ(common::os::DecodeCp932("ab\x81\x20"), std::nullopt);  // a bad trail byte
    // A whole result or none: the first two bytes here decode in the test above, but the trailing
    // lead byte still makes the call answer nullopt.
    EXPECT_EQ(common::os::DecodeCp932("\x93\xFA\x96"), std::nullopt);
}

}  // namespace
