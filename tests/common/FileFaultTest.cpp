// Every failure path of the file services, reached by making one call of the file layer fail or
// come up short: the result, the message and its kind, and what is left on disk afterwards (the
// old bytes, the protection, no temporary file, no open handle).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/BmpFile.h"
#include "common/IniFile.h"
#include "common/MyIO.h"
#include "common/MyIOBmp.h"
#include "common/Paths.h"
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
using Shown = std::vector<std::pair<std::string, int>>;
using Arrange = std::function<void(ScopedFaults&)>;

// Phrases that follow the file name in an error box; ErrorAbout builds the text as name + phrase,
// so each phrase starts with its own space.
constexpr char kNoAccess[] = " にアクセス出来ません。";
constexpr char kWriteFailed[] = " への書込に失敗しました。";
// 0444 is read permission for owner, group and others with no write bit; every save and patch case
// starts from it, and most expect it back.
constexpr unsigned kProtected = 0444;
// What a protected file is left with when its protection could not be put back (Windows only):
// the mode without the read-only bit.
constexpr unsigned kUnprotected = 0644;

// Byte i is seed + 7 * i, truncated to 8 bits; seed 1 gives 1, 8, 15, and so on. Two patterns with
// different seeds therefore differ at every position.
Bytes Pattern(std::size_t size, std::uint8_t seed) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<std::uint8_t>(seed + i * 7);
    }
    return bytes;
}

// Turns the recorded messages into (text, kind) pairs in the order they were shown, so one
// EXPECT_EQ compares the whole sequence.
Shown ShownBy(const ScriptedInteraction& ui) {
    Shown shown;
    for (const auto& message : ui.Messages()) {
        shown.emplace_back(message.text, message.kind);
    }
    return shown;
}

// One error box with that text, or none for an empty text.
Shown ErrorBox(const std::string& text) {
    return text.empty() ? Shown{} : Shown{{text, common::kError}};
}

// One error box naming the file, or none for an empty phrase.
Shown ErrorAbout(const std::string& name, const std::string& phrase) {
    return ErrorBox(phrase.empty() ? "" : name + phrase);
}

// The bits are replaced rather than added, so 0600 after 0444 really gives the owner write access
// again.
void SetMode(const std::string& path, unsigned mode) {
    fs::permissions(common::ToFsPath(path), static_cast<fs::perms>(mode),
                    fs::perm_options::replace);
}

// Windows shows only the read-only attribute through the permission bits.
void ExpectMode(const std::string& path, unsigned mode) {
    // Off Windows only the permission, set-id and sticky bits (07777) are compared, so the
    // file-type bits of the status never take part.
    const auto perms = static_cast<unsigned>(fs::status(common::ToFsPath(path)).permissions());
#ifdef _WIN32
    EXPECT_EQ((perms & 0200) != 0, (mode & 0200) != 0);
#else
    EXPECT_EQ(perms & 07777, mode) << "mode " << std::oct << (perms & 07777);
#endif
}

// The owner gets read and write access first, so the file can be read even when it is still
// protected; the mode changes, so any ExpectMode check must come before this call.
Bytes ReadProtected(const std::string& path) {
    SetMode(path, 0600);
    return ReadBytes(path);
}

// The names are sorted so the result compares with a literal vector whatever order the directory
// lists them in; a leftover temporary shows as an extra name.
std::vector<std::string> FilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(common::FromFsPath(entry.path().filename()));
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Open handles of the process, so that a path that forgets to close its file shows.
int OpenHandles() {
#ifdef __linux__
    // Only the difference between two calls is compared, so descriptors held by the test framework
    // or by this listing cancel out.
    const auto entries = fs::directory_iterator("/proc/self/fd");
    return static_cast<int>(std::distance(fs::begin(entries), fs::end(entries)));
#else
    // Here it always answers 0, so the handle checks hold trivially.
    return 0;
#endif
}

// The whole-file savers over a protected file, one fault at a time.
struct SaveCase {
    const char* fault;
    Arrange arrange;
    int wholeFile;  // WriteWholeFile, and SaveFileWithPrompt with its message
    // SaveFileWithPrompt's phrase after the file name; WriteWholeFile is given an empty phrase by
    // the test, so no box is expected from it.
    const char* savePhrase;
    int bitmap;  // SaveBitmapFile
    const char* bitmapPhrase;
    bool replaced;  // the new contents took the old file's place
    // False only where the protection could not be put back.
    bool protectedAfter;
    // AFailedSaveOfANewFileLeavesNothingBehind skips these cases, because a new file has no old
    // attributes to read or restore.
    bool oldFileOnly = false;  // the fault concerns the old file's attributes
};

// Built once as a function-local static and shared by both save tests; each case makes exactly one
// call fail, which the tests check as Struck() == 1.
const std::vector<SaveCase>& SaveCases() {
    static const std::vector<SaveCase> cases = {
        {"attributes cannot be read", [](ScopedFaults& f) { f.Fail(FileCall::kReadAttributes); },
         -2, kNoAccess, -2, kNoAccess, false, true, true},
#ifdef _WIN32
        // Windows cannot replace a read-only file: the protection is cleared for the moment of
        // the replacement and put back on the new file.
        {"protection cannot be cleared",
         [](ScopedFaults& f) { f.Fail(FileCall::kWriteAttributes, 1, "UNIT.BIN"); }, -3,
         kWriteFailed, -3, kWriteFailed, false, true, true},
        {"protection cannot be put back",
         [](ScopedFaults& f) { f.Fail(FileCall::kWriteAttributes, 2, "UNIT.BIN"); }, 0, "", 0, "",
         true, false, true},
#else
        // The new file takes the old one's permissions through its descriptor before the rename;
        // the old file's are never touched.
        {"permissions cannot be given to the new file",
         [](ScopedFaults& f) { f.Fail(FileCall::kWriteAttributes, 1, "UNIT.BIN"); }, -2, kNoAccess,
         -2, kNoAccess, false, true, true},
#endif
        {"temporary file cannot be created", [](ScopedFaults& f) { f.Fail(FileCall::kOpen); }, -3,
         kWriteFailed, -3, kWriteFailed, false, true},
        {"nothing written", [](ScopedFaults& f) { f.Cut(FileCall::kWrite, 0); }, -3, kWriteFailed,
         -3, kWriteFailed, false, true},
        {"short write", [](ScopedFaults& f) { f.Cut(FileCall::kWrite, 100); }, -3, kWriteFailed, -3,
         kWriteFailed, false, true},
        {"sync fails", [](ScopedFaults& f) { f.Fail(FileCall::kSync); }, -3, kWriteFailed, -3,
         kWriteFailed, false, true},
        {"close fails", [](ScopedFaults& f) { f.Fail(FileCall::kClose); }, -3, kWriteFailed, -3,
         kWriteFailed, false, true},
        {"rename fails", [](ScopedFaults& f) { f.Fail(FileCall::kReplace); }, -3, kWriteFailed, -3,
         kWriteFailed, false, true},
    };
    return cases;
}

// One pixel is set, so the encoded new contents cannot be mistaken for a blank bitmap.
common::Bitmap SmallBitmap() {
    common::Bitmap bitmap(common::PixelFormat::k4Bit, 10, 14);
    bitmap.SetPixelValue(3, 4, 9);
    return bitmap;
}

enum class Saver { kWriteWholeFile, kSaveFileWithPrompt, kSaveBitmapFile };
// Indexed by the enumerator's value, so the order must follow Saver.
constexpr const char* kSaverNames[] = {"WriteWholeFile", "SaveFileWithPrompt", "SaveBitmapFile"};

// Every fault meets each of the three savers on a fresh folder. The target is made read-only
// before the faults are armed, so the setup itself is never struck.
TEST(FileFaults, WholeFileSavesLeaveTheOldFileAndItsProtection) {
    const Bytes oldBytes = Pattern(300, 1);
    const Bytes newBytes = Pattern(200, 99);
    const common::Bitmap bitmap = SmallBitmap();
    for (const SaveCase& c : SaveCases()) {
        for (const Saver saver :
             {Saver::kWriteWholeFile, Saver::kSaveFileWithPrompt, Saver::kSaveBitmapFile}) {
            SCOPED_TRACE(testing::Message()
                         << c.fault << ", " << kSaverNames[static_cast<int>(saver)]);
            TempDir dir;
            const std::string path = dir.File("UNIT.BIN");
            WriteBytes(path, oldBytes);
            SetMode(path, kProtected);
            // Counted before the saver runs and compared afterwards, so a failure path that leaves
            // its file open shows.
            const int handles = OpenHandles();
            ScriptedInteraction ui;
            int result = 0;
            {
                // The faults last only for this block, so the checks after it read and stat the
                // file with no injected failure.
                ScopedFaults faults;
                c.arrange(faults);
                switch (saver) {
                    case Saver::kWriteWholeFile:
                        result = common::WriteWholeFile(ui, path, newBytes.data(), 200, false);
                        break;
                    case Saver::kSaveFileWithPrompt:
                        result = common::SaveFileWithPrompt(ui, common::kWriteSilently, path,
                                                            newBytes.data(), 200);
                        break;
                    case Saver::kSaveBitmapFile:
                        result = common::SaveBitmapFile(ui, path, bitmap, false);
                        break;
                }
                // Exactly one strike proves the case really reached the call it targets.
                EXPECT_EQ(faults.Struck(), 1);
            }
            const bool bitmapSaver = saver == Saver::kSaveBitmapFile;
            EXPECT_EQ(result, bitmapSaver ? c.bitmap : c.wholeFile);
            // WriteWholeFile gets an empty phrase, so ErrorAbout expects no box from it.
            const char* phrase = bitmapSaver                           ? c.bitmapPhrase
                                 : saver == Saver::kSaveFileWithPrompt ? c.savePhrase
                                                                       : "";
            EXPECT_EQ(ShownBy(ui), ErrorAbout("UNIT.BIN", phrase));
            EXPECT_EQ(OpenHandles(), handles);
            EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"UNIT.BIN"});
            ExpectMode(path, c.protectedAfter ? kProtected : kUnprotected);
            // The bitmap saver writes the BMP encoding, so a replaced file is compared with
            // EncodeBmp's output, not with newBytes.
            const Bytes written = bitmapSaver ? common::EncodeBmp(bitmap) : newBytes;
            // ReadProtected lifts the protection before reading, which is why the mode is checked
            // on the line before.
            EXPECT_EQ(ReadProtected(path), c.replaced ? written : oldBytes);
        }
    }
}

// A new file is saved with kConfirmOverwrite. Every remaining fault must give -3 and the
// write-failure box, and the folder must stay empty: no temporary and no partial target.
TEST(FileFaults, AFailedSaveOfANewFileLeavesNothingBehind) {
    const Bytes bytes = Pattern(200, 3);
    for (const SaveCase& c : SaveCases()) {
        // With no old file there is nothing for these faults to strike.
        if (c.oldFileOnly) {
            continue;
        }
        SCOPED_TRACE(c.fault);
        TempDir dir;
        ScriptedInteraction ui;
        {
            ScopedFaults faults;
            c.arrange(faults);
            EXPECT_EQ(common::SaveFileWithPrompt(ui, common::kConfirmOverwrite, dir.File("new.bin"),
                                                 bytes.data(), 200),
                      -3);
            EXPECT_EQ(faults.Struck(), 1);
        }
        EXPECT_EQ(ShownBy(ui), ErrorAbout("new.bin", kWriteFailed));
        EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>());
    }
}

// Patching one range of a protected file: 8 bytes at offset 16 of 64. The file is read and
// replaced as a whole, so no failure leaves a part of the patch behind.
TEST(FileFaults, PatchesReportEachFailureAndKeepTheLengthAndProtection) {
    struct Case {
        const char* fault;
        Arrange arrange;
        int range;   // PatchFileRange
        int prompt;  // PatchFileWithPrompt, with its message
        const char* phrase;
        int reached;  // bytes of the patch that reached the file
        bool protectedAfter;
    };
    // The two patchers answer the same fault with different codes; for example, a failed attribute
    // read is -2 from PatchFileRange but -3 from PatchFileWithPrompt.
    const Case cases[] = {
        {"attributes cannot be read", [](ScopedFaults& f) { f.Fail(FileCall::kReadAttributes); },
         -2, -3, kNoAccess, 0, true},
#ifdef _WIN32
        {"protection cannot be cleared",
         [](ScopedFaults& f) { f.Fail(FileCall::kWriteAttributes, 1); }, -4, -4, kWriteFailed, 0,
         true},
        {"protection cannot be put back",
         [](ScopedFaults& f) { f.Fail(FileCall::kWriteAttributes, 2); }, 0, 0, "", 8, false},
#else
        {"permissions cannot be given to the new file",
         [](ScopedFaults& f) { f.Fail(FileCall::kWriteAttributes, 1); }, -2, -3, kNoAccess, 0,
         true},
#endif
        {"file cannot be opened", [](ScopedFaults& f) { f.Fail(FileCall::kOpen); }, -3, -2,
         " を開けません。", 0, true},
        {"file cannot be read", [](ScopedFaults& f) { f.Cut(FileCall::kRead, 10); }, -3, -2,
         " を開けません。", 0, true},
        {"nothing written", [](ScopedFaults& f) { f.Cut(FileCall::kWrite, 0); }, -4, -4,
         kWriteFailed, 0, true},
        {"short write", [](ScopedFaults& f) { f.Cut(FileCall::kWrite, 3); }, -4, -4, kWriteFailed,
         0, true},
        {"sync fails", [](ScopedFaults& f) { f.Fail(FileCall::kSync); }, -4, -4, kWriteFailed, 0,
         true},
        // The first close is the read's.
        {"close fails", [](ScopedFaults& f) { f.Fail(FileCall::kClose, 2); }, -4, -4, kWriteFailed,
         0, true},
    };
    // 5 + 7 * i reaches 0xFF only at i = 182, so these 64 bytes hold no 0xFF, and any patched byte
    // that reached the file would show.
    const Bytes original = Pattern(64, 5);
    const Bytes patch(8, 0xFF);
    // Each fault is tried once through PatchFileRange and once through PatchFileWithPrompt, each
    // time on a fresh protected file.
    for (const Case& c : cases) {
        for (const bool prompt : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.fault << (prompt ? ", with prompt" : ""));
            TempDir dir;
            const std::string path = dir.File("BATTLE.BIN");
            WriteBytes(path, original);
            SetMode(path, kProtected);
            const int handles = OpenHandles();
            ScriptedInteraction ui;
            {
                ScopedFaults faults;
                c.arrange(faults);
                if (prompt) {
                    EXPECT_EQ(common::PatchFileWithPrompt(ui, common::kWriteSilently, path,
                                                          patch.data(), 16, 8),
                              c.prompt);
                } else {
                    EXPECT_EQ(common::PatchFileRange(path, patch.data(), 16, 8), c.range);
                }
                EXPECT_EQ(faults.Struck(), 1);
            }
            // Only PatchFileWithPrompt shows a box; PatchFileRange reports through its return
            // value alone.
            EXPECT_EQ(ShownBy(ui), ErrorAbout("BATTLE.BIN", prompt ? c.phrase : ""));
            EXPECT_EQ(OpenHandles(), handles);
            EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"BATTLE.BIN"});
            ExpectMode(path, c.protectedAfter ? kProtected : kUnprotected);
            // The reached count is applied to the original: 0 keeps it as it was, and 8 (the
            // Windows put-back case) expects bytes 16 to 23 to be 0xFF.
            Bytes expected = original;
            std::fill_n(expected.begin() + 16, c.reached, 0xFF);
            EXPECT_EQ(ReadProtected(path), expected);
        }
    }
}

TEST(FileFaults, ReadersReportEachFailureAndLeaveTheFileClosed) {
    struct Case {
        const char* fault;
        Arrange arrange;
        int load;  // LoadFileExact
        std::string loadMessage;
        int read;  // ReadFileExact, which reads in place and makes no staging copy
        std::string readMessage;
    };
    const Case cases[] = {
        {"no memory for the staging copy", [](ScopedFaults& f) { f.Fail(FileCall::kStagingCopy); },
         -1, "メモリが足りません。", 0, ""},
        {"file cannot be opened", [](ScopedFaults& f) { f.Fail(FileCall::kOpen); }, -2,
         "UNIT.BIN を開けません。(2)", -1, "UNIT.BIN を開けません。(1)"},
        {"nothing read", [](ScopedFaults& f) { f.Cut(FileCall::kRead, 0); }, -4,
         "UNIT.BIN を開けません。(4)", -3, "UNIT.BIN を開けません。(3)"},
        {"short read", [](ScopedFaults& f) { f.Cut(FileCall::kRead, 60); }, -4,
         "UNIT.BIN を開けません。(4)", -3, "UNIT.BIN を開けません。(3)"},
    };
    // The file is written once and shared by every pass, since each pass must leave it unchanged,
    // as its last check confirms.
    TempDir dir;
    const std::string path = dir.File("UNIT.BIN");
    const Bytes file = Pattern(100, 7);
    WriteBytes(path, file);
    for (const Case& c : cases) {
        for (const bool load : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.fault << (load ? ", load" : ", read"));
            const int handles = OpenHandles();
            ScriptedInteraction ui;
            // The 0xAA fill shows whether a failed call wrote into the destination.
            Bytes destination(100, 0xAA);
            const int expected = load ? c.load : c.read;
            const std::string& message = load ? c.loadMessage : c.readMessage;
            {
                ScopedFaults faults;
                c.arrange(faults);
                EXPECT_EQ(load ? common::LoadFileExact(ui, path, destination.data(), 100)
                               : common::ReadFileExact(ui, path, destination.data(), 100),
                          expected);
                // A case expected to return 0 strikes nothing: ReadFileExact makes no staging
                // copy, so that fault never triggers for it.
                EXPECT_EQ(faults.Struck(), expected < 0 ? 1 : 0);
            }
            EXPECT_EQ(ShownBy(ui), ErrorBox(message));
            EXPECT_EQ(OpenHandles(), handles);
            // After a failed ReadFileExact the destination is not checked, since it reads in place
            // and may hold part of the file.
            if (expected == 0) {
                EXPECT_EQ(destination, file);
            } else if (load) {
                EXPECT_EQ(destination, Bytes(100, 0xAA));  // staged: untouched unless all arrived
            }
            EXPECT_EQ(ReadBytes(path), file);
        }
    }
}

// The settings file and the palette files go through the same layer.
TEST(FileFaults, SettingsAndPaletteFilesPassFailuresOn) {
    TempDir dir;
    const std::string iniPath = dir.File("Vorlake.ini");
    WriteBytes(iniPath, Bytes{'[', 'A', ']', '\n', 'k', '=', '1', '\n'});
    common::IniFile ini;
    {
        ScopedFaults faults;
        // Three bytes are a short read of the 8-byte file, so the load fails and the key falls
        // back to the default 7.
        faults.Cut(FileCall::kRead, 3);
        EXPECT_FALSE(ini.LoadFromFile(iniPath));
        EXPECT_EQ(ini.ReadInteger("A", "k", 7), 7);
    }
    // Without faults the same file loads, so the earlier failure came from the cut alone.
    ASSERT_TRUE(ini.LoadFromFile(iniPath));
    ini.WriteInteger("A", "k", 2);
    {
        ScopedFaults faults;
        // A failed rename must leave the loaded bytes (k=1) on disk, not the updated value 2.
        faults.Fail(FileCall::kReplace);
        EXPECT_FALSE(ini.SaveToFile(iniPath));
        EXPECT_EQ(faults.Struck(), 1);
    }
    EXPECT_EQ(ReadBytes(iniPath), (Bytes{'[', 'A', ']', '\n', 'k', '=', '1', '\n'}));

    // Entries are i * 2000, at most 30000, so all of them fit in 15 bits.
    std::vector<std::uint16_t> palette(16);
    for (std::size_t i = 0; i < palette.size(); ++i) {
        palette[i] = static_cast<std::uint16_t>(i * 2000);
    }
    const std::string palPath = dir.File("face.pal");
    ScriptedInteraction ui;
    ASSERT_EQ(common::SavePaletteFile(ui, palPath, common::kRiffPaletteFormat, 16, palette.data()),
              0);
    const Bytes saved = ReadBytes(palPath);
    std::vector<std::uint16_t> loaded(16, 0x1234);
    {
        ScopedFaults faults;
        // A 40-byte read cuts the palette file short; the load answers -2 and must leave every
        // entry at its 0x1234 sentinel.
        faults.Cut(FileCall::kRead, 40);
        EXPECT_EQ(
            common::LoadPaletteFile(ui, palPath, common::kRiffPaletteFormat, 16, loaded.data()),
            -2);
    }
    EXPECT_EQ(loaded, std::vector<std::uint16_t>(16, 0x1234));
    std::vector<std::uint16_t> other(16, 0x7FFF);
    {
        ScopedFaults faults;
        // A failed sync makes the save answer -1 and keeps the earlier palette file byte for byte.
        faults.Fail(FileCall::kSync);
        EXPECT_EQ(
            common::SavePaletteFile(ui, palPath, common::kRiffPaletteFormat, 16, other.data()), -1);
    }
    EXPECT_EQ(ReadBytes(palPath), saved);
    // One error box for the failed load, then one for the failed save, in that order.
    EXPECT_EQ(ShownBy(ui), (Shown{{"face.pal を開けません。(3)", common::kError},
                                  {"face.pal への書込に失敗しました。", common::kError}}));
    // Neither the failed settings save nor the failed palette save leaves a temporary beside its
    // target.
    EXPECT_EQ(FilesIn(dir.Path()), (std::vector<std::string>{"Vorlake.ini", "face.pal"}));
}

}  // namespace
