/*
 * Tests the file helpers that save, patch and load data files. Each test checks the return code,
 * the messages recorded by a ScriptedInteraction, the file contents afterwards and that no extra
 * file is left in the folder. SaveFileWithPrompt and PatchFileWithPrompt choose from a save mode
 * whether to ask a save question, an overwrite question or nothing before writing. A protected
 * file's exact mode must be the same after the call. The load and read helpers demand an exact
 * size and leave the destination buffer untouched on every failure. Answers are queued on the
 * interaction before each call, and AllAnswersUsed checks that every queued answer was consumed.
 */
#include "common/MyIO.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "common/BmpFile.h"
#include "common/Paths.h"
#include "common/Platform.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/TempDir.h"

#ifdef __linux__
#include <sys/mount.h>
#endif

namespace {

namespace fs = std::filesystem;
using common::kIdCancel;
using common::kIdNo;
using common::kIdYes;
using testing_support::ReadBytes;
using testing_support::ScriptedInteraction;
using testing_support::TempDir;
using testing_support::WriteBytes;
using Bytes = std::vector<std::uint8_t>;
using Shown = std::vector<std::pair<std::string, int>>;

// This is the overwrite question exactly as shown, with CRLF between its two lines. Several tests
// compare recorded messages against it.
const std::string kOverwrite = "ファイルは既に存在します。\r\n上書きしますか？";

// Flattens the recorded messages into text and kind pairs, so a whole sequence can be checked with
// one EXPECT_EQ.
Shown ShownBy(const ScriptedInteraction& ui) {
    Shown shown;
    for (const auto& message : ui.Messages()) {
        shown.emplace_back(message.text, message.kind);
    }
    return shown;
}

// Fills byte i with seed + 7*i, truncated to a byte; seed 1 gives 1, 8, 15 and so on. Buffers with
// different seeds differ, so a partial or stale write shows up in a comparison.
Bytes Pattern(std::size_t size, std::uint8_t seed) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<std::uint8_t>(seed + i * 7);
    }
    return bytes;
}

// Returns the mode masked to 07777, so it compares directly with octal literals such as 0444.
unsigned ModeOf(const std::string& path) {
    return static_cast<unsigned>(fs::status(common::ToFsPath(path)).permissions()) & 07777;
}

// The replace option sets every permission bit at once, unlike add or remove, so the mode ends
// exactly as given.
void SetMode(const std::string& path, unsigned mode) {
    fs::permissions(common::ToFsPath(path), static_cast<fs::perms>(mode),
                    fs::perm_options::replace);
}

// Everything in the folder except the named files: a failed save must leave no temporary behind.
std::vector<std::string> StrayFiles(const fs::path& folder, const std::vector<std::string>& known) {
    std::vector<std::string> stray;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = common::FromFsPath(entry.path().filename());
        // Only the bare filename is compared, so a subfolder counts as stray too, but its contents
        // are not walked.
        if (std::find(known.begin(), known.end(), name) == known.end()) {
            stray.push_back(name);
        }
    }
    return stray;
}

// From the cases: modes 0 and 3 ask the save question, where No returns 1 without writing, Cancel
// returns -1, and Yes writes and returns 0. Mode 1 writes silently whether or not the file exists.
// Mode 2 asks to overwrite only when the file exists, and No gives -1. Any other mode returns -10
// and asks nothing.
TEST(SaveFileWithPrompt, FollowsTheSaveModeTable) {
    struct Case {
        int saveMode;
        bool fileExists;
        // nullopt means no answer is queued, so the message list and AllAnswersUsed catch a
        // question that was asked or skipped when it should not have been.
        std::optional<int> answer;
        int result;
        bool questionAsked;  // the save question of modes 0 and 3
        bool overwriteAsked;
        bool written;
    };
    const Case cases[] = {
        {0, true, kIdNo, 1, true, false, false},
        {0, true, kIdCancel, -1, true, false, false},
        {0, true, kIdYes, 0, true, false, true},
        {3, true, kIdNo, 1, true, false, false},
        {3, true, kIdCancel, -1, true, false, false},
        {3, true, kIdYes, 0, true, false, true},
        {1, true, std::nullopt, 0, false, false, true},
        {1, false, std::nullopt, 0, false, false, true},
        {2, true, kIdNo, -1, false, true, false},
        {2, true, kIdYes, 0, false, true, true},
        {2, false, std::nullopt, 0, false, false, true},
        {4, true, std::nullopt, -10, false, false, false},
        {7, true, std::nullopt, -10, false, false, false},
        {-1, true, std::nullopt, -10, false, false, false},
    };
    // The old file is longer than the new data (300 against 200 bytes). A write that kept the old
    // length would leave old bytes at the end and fail the comparison.
    const Bytes oldBytes = Pattern(300, 1);
    const Bytes newBytes = Pattern(200, 99);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "save mode " << c.saveMode << ", exists " << c.fileExists
                                        << ", answer " << c.answer.value_or(0));
        // A fresh folder for each case keeps one case's file from carrying into the next.
        TempDir dir;
        const std::string path = dir.File("UNIT.BIN");
        if (c.fileExists) {
            WriteBytes(path, oldBytes);
        }
        ScriptedInteraction ui;
        if (c.answer) {
            ui.QueueAnswer(*c.answer);
        }
        EXPECT_EQ(common::SaveFileWithPrompt(ui, c.saveMode, path, newBytes.data(),
                                             static_cast<std::int32_t>(newBytes.size())),
                  c.result);
        Shown expected;
        if (c.questionAsked) {
            expected.emplace_back("UNIT.BIN への変更を保存しますか？", common::kSaveQuestion);
        }
        if (c.overwriteAsked) {
            expected.emplace_back(kOverwrite, common::kYesNoQuestion);
        }
        EXPECT_EQ(ShownBy(ui), expected);
        EXPECT_TRUE(ui.AllAnswersUsed());
        if (c.written) {
            EXPECT_EQ(ReadBytes(path), newBytes);
        } else if (c.fileExists) {
            EXPECT_EQ(ReadBytes(path), oldBytes);
        } else {
            EXPECT_FALSE(fs::exists(common::ToFsPath(path)));
        }
        // Any name other than UNIT.BIN left in the folder would be an extra file left by the save.
        EXPECT_EQ(StrayFiles(dir.Path(), {"UNIT.BIN"}), std::vector<std::string>());
    }
}

TEST(WriteWholeFile, KeepsTheExactModeOfAProtectedFile) {
#ifdef _WIN32
    GTEST_SKIP() << "POSIX permission bits";
#endif
    // Tests may run as root, who can write anything: the mode bits are what must survive.
    for (const unsigned mode : {0444u, 0400u, 0464u, 0555u, 0000u, 0750u, 0604u}) {
        SCOPED_TRACE(testing::Message() << std::oct << mode);
        TempDir dir;
        const std::string path = dir.File("WLDFACE.BIN");
        WriteBytes(path, Pattern(64, 3));
        SetMode(path, mode);
        ScriptedInteraction ui;
        const Bytes newBytes = Pattern(80, 5);
        // kWriteSilently asks nothing, so no answer is queued and no message may appear.
        EXPECT_EQ(common::SaveFileWithPrompt(ui, common::kWriteSilently, path, newBytes.data(), 80),
                  0);
        EXPECT_TRUE(ui.Messages().empty());
        // The mode after the save must equal the mode before, including 0000 and modes where the
        // owner has no write bit.
        EXPECT_EQ(ModeOf(path), mode);
        SetMode(path, 0600);  // so the check can read it whatever the mode was
        EXPECT_EQ(ReadBytes(path), newBytes);
    }
}

TEST(WriteWholeFile, CreatesAMissingFileAndWritesThroughALink) {
    TempDir dir;
    ScriptedInteraction ui;
    const std::string created = dir.File("new.bin");
    const Bytes bytes = Pattern(10, 0);
    EXPECT_EQ(common::WriteWholeFile(ui, created, bytes.data(), 10, true), 0);
    EXPECT_EQ(ReadBytes(created), bytes);
    EXPECT_TRUE(ui.Messages().empty());

    const Bytes empty;
    // A null pointer with a count of zero succeeds and leaves an empty file.
    EXPECT_EQ(common::WriteWholeFile(ui, dir.File("empty.bin"), nullptr, 0, false), 0);
    EXPECT_EQ(ReadBytes(dir.File("empty.bin")), empty);

#ifndef _WIN32  // MinGW's library cannot make symbolic links
    // The link stays a link; the file it names receives the bytes.
    const std::string link = dir.File("link.bin");
    // The link target is relative, so it resolves against the link's own folder.
    fs::create_symlink("new.bin", common::ToFsPath(link));
    const Bytes other = Pattern(20, 9);
    EXPECT_EQ(common::WriteWholeFile(ui, link, other.data(), 20, false), 0);
    // The bytes must reach the file the link names, and the link must not be replaced by a regular
    // file.
    EXPECT_TRUE(fs::is_symlink(common::ToFsPath(link)));
    EXPECT_EQ(ReadBytes(created), other);
    EXPECT_EQ(StrayFiles(dir.Path(), {"new.bin", "empty.bin", "link.bin"}),
              std::vector<std::string>());
#endif
}

TEST(WriteWholeFile, RefusesWhatCannotBeWrittenAndLeavesTheTargetAsItWas) {
    TempDir dir;
    ScriptedInteraction ui;
    const Bytes bytes = Pattern(16, 4);

    // A folder in the target's place cannot be replaced; its protection comes back.
    const std::string folder = dir.File("FONT.BIN");
    fs::create_directory(common::ToFsPath(folder));
    WriteBytes(dir.File("FONT.BIN/inside"), bytes);
    SetMode(folder, 0555);
    const unsigned folderMode = ModeOf(folder);  // Windows keeps no read-only mark on folders
    // -3 is the write-failure code. It comes with one error message that names the target by its
    // last path component only.
    EXPECT_EQ(common::SaveFileWithPrompt(ui, common::kWriteSilently, folder, bytes.data(), 16), -3);
    EXPECT_EQ(ShownBy(ui), (Shown{{"FONT.BIN への書込に失敗しました。", common::kError}}));
    EXPECT_EQ(ModeOf(folder), folderMode);
    EXPECT_EQ(ReadBytes(dir.File("FONT.BIN/inside")), bytes);

    // A folder that is really a file: nothing can be created in it.
    WriteBytes(dir.File("plain"), bytes);
    // The parent in this path is a regular file, so nothing can be created under it and the call
    // returns -3.
    EXPECT_EQ(common::WriteWholeFile(ui, dir.File("plain/x.bin"), bytes.data(), 16, false), -3);
    EXPECT_EQ(ReadBytes(dir.File("plain")), bytes);

    // A negative count writes nothing.
    EXPECT_EQ(common::WriteWholeFile(ui, dir.File("plain"), bytes.data(), -1, false), -3);
    EXPECT_EQ(ReadBytes(dir.File("plain")), bytes);
    // Neither failure may leave an extra file behind in the folder.
    EXPECT_EQ(StrayFiles(dir.Path(), {"FONT.BIN", "plain"}), std::vector<std::string>());
}

#ifdef __linux__
// A real file system that fills up: the write of the new contents comes up short.
class FullDisk : public testing::Test {
protected:
    // Mounts a 64 KiB tmpfs over a fresh subfolder. Mounting needs privileges, so the tests are
    // skipped where it fails.
    void SetUp() override {
        folder_ = dir_.Path() / "small";
        fs::create_directory(folder_);
        if (::mount("tmpfs", folder_.c_str(), "tmpfs", 0, "size=64k") != 0) {
            GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
        }
        mounted_ = true;
    }
    // TearDown runs before the members are destroyed, so the detach unmounts the tmpfs before
    // TempDir removes the folder.
    void TearDown() override {
        if (mounted_) {
            ::umount2(folder_.c_str(), MNT_DETACH);
        }
    }
    std::string File(const std::string& name) const { return common::FromFsPath(folder_ / name); }
    TempDir dir_;
    fs::path folder_;
    bool mounted_ = false;
};

TEST_F(FullDisk, AFailedSaveLeavesTheOldFileByteForByte) {
    const std::string path = File("EVTCHR.BIN");
    const Bytes oldBytes = Pattern(40000, 1);
    // The old and new contents together (80000 bytes) exceed the 64 KiB mount, so this save fails.
    // The later 8000-byte save fits alongside the old file.
    WriteBytes(path, oldBytes);
    SetMode(path, 0444);
    const Bytes newBytes = Pattern(40000, 2);
    ScriptedInteraction ui;
    EXPECT_EQ(common::SaveFileWithPrompt(ui, common::kWriteSilently, path, newBytes.data(),
                                         static_cast<std::int32_t>(newBytes.size())),
              -3);
    EXPECT_EQ(ShownBy(ui), (Shown{{"EVTCHR.BIN への書込に失敗しました。", common::kError}}));
    // The read-only mode survives the failed save. It is then opened up only so the check can read
    // the file.
    EXPECT_EQ(ModeOf(path), 0444u);
    SetMode(path, 0644);
    EXPECT_EQ(ReadBytes(path), oldBytes);
    EXPECT_EQ(StrayFiles(folder_, {"EVTCHR.BIN"}), std::vector<std::string>());

    // With the space back, the same save goes through.
    const Bytes smaller = Pattern(8000, 3);
    // The file is still 0644 from the read check, and the same path now succeeds because the
    // smaller data fits.
    EXPECT_EQ(common::WriteWholeFile(ui, path, smaller.data(), 8000, false), 0);
    EXPECT_EQ(ReadBytes(path), smaller);
}

// Nothing can be created beside the file, and its protection is never lifted to write it in
// place instead.
TEST_F(FullDisk, AReadOnlyFileSystemIsAWriteFailure) {
    const std::string path = File("BATTLE.BIN");
    const Bytes oldBytes = Pattern(64, 1);
    WriteBytes(path, oldBytes);
    SetMode(path, 0444);
    // Remounts the same tmpfs read-only, so creating files and writing in place both fail.
    ASSERT_EQ(::mount("tmpfs", folder_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k"), 0);
    const Bytes patch(4, 0);
    ScriptedInteraction ui;
    EXPECT_EQ(common::SaveFileWithPrompt(ui, common::kWriteSilently, path, patch.data(), 4), -3);
    // Patching returns -4 for the same failure where saving and bitmap saving return -3. All three
    // show the same error message.
    EXPECT_EQ(common::PatchFileWithPrompt(ui, common::kWriteSilently, path, patch.data(), 0, 4),
              -4);
    EXPECT_EQ(
        common::SaveBitmapFile(ui, path, common::Bitmap(common::PixelFormat::k4Bit, 2, 2), false),
        -3);
    EXPECT_EQ(ShownBy(ui), (Shown{{"BATTLE.BIN への書込に失敗しました。", common::kError},
                                  {"BATTLE.BIN への書込に失敗しました。", common::kError},
                                  {"BATTLE.BIN への書込に失敗しました。", common::kError}}));
    EXPECT_EQ(ReadBytes(path), oldBytes);
    EXPECT_EQ(ModeOf(path), 0444u);
}
#endif

// Open failures return -2, and the message ends in (2) for both a missing file and a folder. A
// size one byte off either way, or a negative expected size, returns -3. Every case shows exactly
// one error and leaves all 100 destination bytes at 0xAA.
TEST(LoadFileExact, RefusesEachFailureAndLeavesTheDestination) {
    TempDir dir;
    const Bytes file = Pattern(100, 7);
    WriteBytes(dir.File("exact.bin"), file);
    WriteBytes(dir.File("short.bin"), Pattern(99, 7));
    WriteBytes(dir.File("long.bin"), Pattern(101, 7));
    fs::create_directory(dir.Path() / "folder.bin");
    struct Case {
        std::string name;
        std::int32_t expected;
        int result;
        std::string message;
    };
    const Case cases[] = {
        {"missing.bin", 100, -2, "missing.bin を開けません。(2)"},
        {"folder.bin", 100, -2, "folder.bin を開けません。(2)"},
        {"short.bin", 100, -3, "short.bin のファイルサイズが不正です。"},
        {"long.bin", 100, -3, "long.bin のファイルサイズが不正です。"},
        {"exact.bin", -100, -3, "exact.bin のファイルサイズが不正です。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedInteraction ui;
        Bytes destination(100, 0xAA);
        EXPECT_EQ(common::LoadFileExact(ui, dir.File(c.name), destination.data(), c.expected),
                  c.result);
        EXPECT_EQ(ShownBy(ui), (Shown{{c.message, common::kError}}));
        EXPECT_EQ(destination, Bytes(100, 0xAA));
    }
    ScriptedInteraction ui;
    Bytes destination(100, 0xAA);
    EXPECT_EQ(common::LoadFileExact(ui, dir.File("exact.bin"), destination.data(), 100), 0);
    EXPECT_EQ(destination, file);
    EXPECT_TRUE(ui.Messages().empty());
}

// ReadFileExact uses its own codes: -1 with (1) in the message for a file that cannot be opened,
// and -2 for a size one byte short or long.
TEST(ReadFileExact, RefusesEachFailureWithItsOwnCode) {
    TempDir dir;
    const Bytes file = Pattern(88, 2);
    WriteBytes(dir.File("RIFF.pal"), file);
    struct Case {
        std::string name;
        std::int32_t expected;
        int result;
        std::string message;
    };
    const Case cases[] = {
        {"none.pal", 88, -1, "none.pal を開けません。(1)"},
        {"RIFF.pal", 87, -2, "RIFF.pal のファイルサイズが不正です。"},
        {"RIFF.pal", 89, -2, "RIFF.pal のファイルサイズが不正です。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedInteraction ui;
        // The buffer has 89 bytes, enough for the largest expected size in the table, and is
        // filled with 0x55 to show that nothing was copied.
        Bytes destination(89, 0x55);
        EXPECT_EQ(common::ReadFileExact(ui, dir.File(c.name), destination.data(), c.expected),
                  c.result);
        EXPECT_EQ(ShownBy(ui), (Shown{{c.message, common::kError}}));
        EXPECT_EQ(destination, Bytes(89, 0x55));
    }
    ScriptedInteraction ui;
    Bytes destination(88);
    EXPECT_EQ(common::ReadFileExact(ui, dir.File("RIFF.pal"), destination.data(), 88), 0);
    EXPECT_EQ(destination, file);
}

// While another handle holds the file open for reading and writing, LoadFileExact returns -2 and
// leaves the buffer alone. Once that handle is closed, the same call succeeds.
TEST(LoadFileExact, RefusesAFileAnotherProgramIsWriting) {
    TempDir dir;
    const std::string path = dir.File("UNIT.BIN");
    WriteBytes(path, Pattern(32, 0));
    common::os::File writer;
    ASSERT_TRUE(writer.Open(common::ToFsPath(path), common::os::OpenMode::kReadWrite));
    ScriptedInteraction ui;
    Bytes destination(32, 0xEE);
    EXPECT_EQ(common::LoadFileExact(ui, path, destination.data(), 32), -2);
    EXPECT_EQ(destination, Bytes(32, 0xEE));
    writer.Close();
    EXPECT_EQ(common::LoadFileExact(ui, path, destination.data(), 32), 0);
}

TEST(PatchFileRange, WritesInsideTheFileOnlyAndNeverChangesItsLength) {
    TempDir dir;
    const std::string path = dir.File("BOOT.BIN");
    const Bytes original = Pattern(64, 0);
    WriteBytes(path, original);
    const Bytes patch(8, 0xFF);

    // Offset 56 plus 8 bytes ends exactly at the 64-byte end, the furthest range allowed.
    EXPECT_EQ(common::PatchFileRange(path, patch.data(), 56, 8), 0);
    Bytes expected = original;
    std::fill(expected.begin() + 56, expected.end(), 0xFF);
    EXPECT_EQ(ReadBytes(path), expected);

    // Each pair either reaches past the end (57+8 is 65, 64+1 is 65) or is negative.
    // PatchFileRange returns -1 and PatchFileWithPrompt returns -11, with no message and no change
    // to the file.
    const std::pair<std::int32_t, std::int32_t> outside[] = {{57, 8}, {-1, 8}, {64, 1}, {0, -1}};
    for (const auto& [offset, count] : outside) {
        SCOPED_TRACE(testing::Message() << offset << "+" << count);
        EXPECT_EQ(common::PatchFileRange(path, patch.data(), offset, count), -1);
        ScriptedInteraction ui;
        EXPECT_EQ(common::PatchFileWithPrompt(ui, common::kWriteSilently, path, patch.data(),
                                              offset, count),
                  -11);
        EXPECT_TRUE(ui.Messages().empty());
        EXPECT_EQ(ReadBytes(path), expected);
    }
    // A missing file gives -3 and is not created by the attempt.
    EXPECT_EQ(common::PatchFileRange(dir.File("missing.bin"), patch.data(), 0, 8), -3);
    EXPECT_FALSE(fs::exists(dir.Path() / "missing.bin"));
}

TEST(PatchFileWithPrompt, AsksAndReportsAsTheSaver) {
    TempDir dir;
    const std::string path = dir.File("WORLD.BIN");
    const Bytes original = Pattern(32, 5);
    WriteBytes(path, original);
    const Bytes patch(4, 0);
    {
        ScriptedInteraction ui;
        ui.QueueAnswer(kIdNo);
        // No to the save question gives 1, Cancel gives -1, No to the overwrite question gives -1,
        // and the unknown mode 9 gives -10 without asking.
        EXPECT_EQ(
            common::PatchFileWithPrompt(ui, common::kAskBeforeOpening, path, patch.data(), 0, 4),
            1);
        ui.QueueAnswer(kIdCancel);
        EXPECT_EQ(common::PatchFileWithPrompt(ui, common::kAskOnClosing, path, patch.data(), 0, 4),
                  -1);
        ui.QueueAnswer(kIdNo);
        EXPECT_EQ(
            common::PatchFileWithPrompt(ui, common::kConfirmOverwrite, path, patch.data(), 0, 4),
            -1);
        EXPECT_EQ(common::PatchFileWithPrompt(ui, 9, path, patch.data(), 0, 4), -10);
        // Kinds 2 and 4 are the values the other tests compare as the save question and the yes-no
        // question.
        EXPECT_EQ(ShownBy(ui), (Shown{{"WORLD.BIN への変更を保存しますか？", 2},
                                      {"WORLD.BIN への変更を保存しますか？", 2},
                                      {kOverwrite, 4}}));
        EXPECT_EQ(ReadBytes(path), original);
    }
    {
        ScriptedInteraction ui;
        // A missing file under kWriteSilently returns -2. Its message, unlike LoadFileExact's, has
        // no number in parentheses.
        EXPECT_EQ(common::PatchFileWithPrompt(ui, common::kWriteSilently, dir.File("gone.bin"),
                                              patch.data(), 0, 4),
                  -2);
        EXPECT_EQ(ShownBy(ui), (Shown{{"gone.bin を開けません。", common::kError}}));
    }
}

TEST(PatchFileRange, PutsTheProtectionBackOnEveryPath) {
#ifdef _WIN32
    GTEST_SKIP() << "POSIX permission bits";
#endif
    TempDir dir;
    const std::string path = dir.File("BATTLE.BIN");
    WriteBytes(path, Pattern(16, 1));
    SetMode(path, 0440);
    const Bytes patch(4, 0xCC);
    // The 0440 mode must come back after a successful patch (655), after an out-of-range one (657)
    // and after a blocked open (663).
    EXPECT_EQ(common::PatchFileRange(path, patch.data(), 4, 4), 0);
    EXPECT_EQ(ModeOf(path), 0440u);
    EXPECT_EQ(common::PatchFileRange(path, patch.data(), 14, 4), -1);
    EXPECT_EQ(ModeOf(path), 0440u);

    // Another program writing the file keeps it from being opened.
    SetMode(path, 0644);
    common::os::File writer;
    ASSERT_TRUE(writer.Open(common::ToFsPath(path), common::os::OpenMode::kReadWrite));
    SetMode(path, 0440);
    EXPECT_EQ(common::PatchFileRange(path, patch.data(), 0, 4), -3);
    EXPECT_EQ(ModeOf(path), 0440u);
    writer.Close();

    SetMode(path, 0644);
    // Only the first patch, bytes 4 to 7, reached the file.
    Bytes expected = Pattern(16, 1);
    std::fill(expected.begin() + 4, expected.begin() + 8, 0xCC);
    EXPECT_EQ(ReadBytes(path), expected);
}

TEST(SaveBitmapFile, WritesTheEncodedBitmapAndKeepsTheProtection) {
    TempDir dir;
    common::Bitmap bitmap(common::PixelFormat::k4Bit, 10, 14);
    bitmap.SetPixelValue(3, 4, 9);
    const std::string path = dir.File("glyph.bmp");
    WriteBytes(path, Pattern(10, 0));
    SetMode(path, 0444);

    ScriptedInteraction ui;
    ui.QueueAnswer(kIdNo);
    // With the overwrite check on, answering No returns -1 and leaves the read-only mode in place.
    EXPECT_EQ(common::SaveBitmapFile(ui, path, bitmap, true), -1);
    EXPECT_EQ(ShownBy(ui), (Shown{{kOverwrite, common::kYesNoQuestion}}));
    EXPECT_EQ(ModeOf(path), 0444u);

    ui.ClearMessages();
    // Without the check, the read-only file is replaced by the encoded bitmap without a message
    // and keeps 0444.
    EXPECT_EQ(common::SaveBitmapFile(ui, path, bitmap, false), 0);
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_EQ(ModeOf(path), 0444u);
    EXPECT_EQ(ReadBytes(path), common::EncodeBmp(bitmap));

    // The target is a protected folder: the write fails and the protection comes back.
    const std::string folder = dir.File("folder.bmp");
    fs::create_directory(common::ToFsPath(folder));
    SetMode(folder, 0500);
    const unsigned folderMode = ModeOf(folder);  // Windows keeps no read-only mark on folders
    EXPECT_EQ(common::SaveBitmapFile(ui, folder, bitmap, false), -3);
    EXPECT_EQ(ShownBy(ui), (Shown{{"folder.bmp への書込に失敗しました。", common::kError}}));
    EXPECT_EQ(ModeOf(folder), folderMode);
    EXPECT_EQ(StrayFiles(dir.Path(), {"glyph.bmp", "folder.bmp"}), std::vector<std::string>());
}

TEST(ClearWriteProtection, RemembersTheWordAndRestoresIt) {
    TempDir dir;
    const std::string path = dir.File("a.bin");
    std::uint32_t attributes = 123;
    int restoreFlag = 5;
    // For a missing file the call succeeds and sets both outputs to zero, whatever they held
    // before.
    EXPECT_EQ(common::ClearWriteProtection(path, attributes, restoreFlag), 0);
    EXPECT_EQ(attributes, 0u);
    EXPECT_EQ(restoreFlag, 0);

    WriteBytes(path, Pattern(4, 0));
    SetMode(path, 0644);
    const unsigned writable = ModeOf(path);  // 0666 on Windows, which has one read-only mark
    // A writable file needs no restoring, so the flag stays 0 and the saved word has no protection
    // bit.
    EXPECT_EQ(common::ClearWriteProtection(path, attributes, restoreFlag), 0);
    EXPECT_EQ(restoreFlag, 0);
    EXPECT_EQ(attributes & common::os::kProtectionMask, 0u);

    SetMode(path, 0444);
    // A read-only file is made writable, the flag is set to 1, and the read-only mark is kept in
    // the saved word for RestoreWriteProtection.
    EXPECT_EQ(common::ClearWriteProtection(path, attributes, restoreFlag), 0);
    EXPECT_EQ(restoreFlag, 1);
    EXPECT_EQ(attributes & common::os::kProtectionMask, common::os::kReadOnly);
    EXPECT_EQ(ModeOf(path), writable);
    EXPECT_EQ(common::RestoreWriteProtection(path, attributes, restoreFlag), 0);
    EXPECT_EQ(ModeOf(path), 0444u);
    // Restoring with a zero word and flag 0 leaves the mode unchanged.
    EXPECT_EQ(common::RestoreWriteProtection(path, 0, 0), 0);
    EXPECT_EQ(ModeOf(path), 0444u);
}

TEST(FileSizeByName, ReadsTheDirectoryEntry) {
    TempDir dir;
    WriteBytes(dir.File("empty"), {});
    WriteBytes(dir.File("some"), Pattern(70000, 0));
    fs::create_directory(dir.Path() / "folder");
    EXPECT_EQ(common::FileSizeByName(dir.File("empty")), 0);
    EXPECT_EQ(common::FileSizeByName(dir.File("some")), 70000);
    // A missing file and a directory both give -1, while an empty file gives 0, so -1 alone marks
    // failure.
    EXPECT_EQ(common::FileSizeByName(dir.File("missing")), -1);
    EXPECT_EQ(common::FileSizeByName(dir.File("folder")), -1);
}

TEST(ConfirmOverwrite, AsksOnlyAboutAnExistingFile) {
    TempDir dir;
    ScriptedInteraction ui;
    // A name that does not exist returns 0 without asking. For an existing file, Yes gives 0 and
    // No gives -1, and each asks the same overwrite question.
    EXPECT_EQ(common::ConfirmOverwrite(ui, dir.File("new.bmp")), 0);
    EXPECT_TRUE(ui.Messages().empty());
    WriteBytes(dir.File("old.bmp"), {1});
    ui.QueueAnswer(kIdYes);
    EXPECT_EQ(common::ConfirmOverwrite(ui, dir.File("old.bmp")), 0);
    ui.QueueAnswer(kIdNo);
    EXPECT_EQ(common::ConfirmOverwrite(ui, dir.File("old.bmp")), -1);
    EXPECT_EQ(ShownBy(ui), (Shown{{kOverwrite, 4}, {kOverwrite, 4}}));
}

}  // namespace
