// What Windows does differently from POSIX, run on Windows (or under Wine): file attributes
// across every write, files other programs hold open, names outside the ANSI code page and the
// settings file's code page.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/Bitmap.h"
#include "common/FileBatch.h"
#include "common/ImageFile.h"
#include "common/IniFile.h"
#include "common/MyIO.h"
#include "common/MyIOBmp.h"
#include "common/Paths.h"
#include "common/Platform.h"
#include "common/SafeWrite.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadBytes;
using testing_support::ScriptedInteraction;
using testing_support::TempDir;
using testing_support::WriteBytes;
using Bytes = std::vector<std::uint8_t>;

// The three attributes a rewrite must carry over. Others, such as archive, may change on any write
// and are masked away in every comparison.
constexpr DWORD kKept = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

DWORD AttributesOf(const std::string& path) {
    // On failure this returns INVALID_FILE_ATTRIBUTES, all bits set, so a missing file shows all
    // three kept attributes and fails the comparisons.
    return ::GetFileAttributesW(common::ToFsPath(path).c_str());
}

void SetAttributes(const std::string& path, DWORD attributes) {
    // A failed assertion inside this helper returns only from the helper; the calling test carries
    // on.
    ASSERT_TRUE(::SetFileAttributesW(common::ToFsPath(path).c_str(), attributes));
}

std::vector<std::string> FilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(common::FromFsPath(entry.path().filename()));
    }
    return names;
}

// A handle another program holds on the file, with that program's share mode.
class HeldOpen {
public:
    // OPEN_EXISTING leaves the handle invalid for a missing file; the tests assert IsOpen before
    // using it.
    HeldOpen(const std::string& path, DWORD access, DWORD share)
        : handle_(::CreateFileW(common::ToFsPath(path).c_str(), access, share, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~HeldOpen() {
        if (IsOpen()) {
            ::CloseHandle(handle_);
        }
    }
    // Not copyable, so the handle is closed once, by the one owner.
    HeldOpen(const HeldOpen&) = delete;
    HeldOpen& operator=(const HeldOpen&) = delete;

    bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
    // The first bytes as the holder sees them now.
    Bytes ReadFromStart(std::size_t count) const {
        // Seeks to the start on every call, so repeated calls see the same first bytes; a short
        // read shrinks the result, which then fails any comparison with whole contents.
        Bytes bytes(count);
        DWORD got = 0;
        LARGE_INTEGER start{};
        ::SetFilePointerEx(handle_, start, nullptr, FILE_BEGIN);
        ::ReadFile(handle_, bytes.data(), static_cast<DWORD>(count), &got, nullptr);
        bytes.resize(got);
        return bytes;
    }

private:
    HANDLE handle_;
};

Bytes Pattern(std::size_t size, std::uint8_t seed) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        // seed + 7i, wrapping at 256: seed 1 gives 25 at i = 40. Two seeds below 256 differ at
        // every position, so before and after never coincide.
        bytes[i] = static_cast<std::uint8_t>(seed + i * 7);
    }
    return bytes;
}

// Every way the programs write a file the user already has, each answering whether it
// reported success. All of them change the file's first bytes.
struct Writer {
    const char* name;
    std::function<bool(const std::string& path)> write;
};

std::vector<Writer> EveryWriter() {
    // One shared 64-byte block, built once; each writer makes its own interaction, so no messages
    // carry over between calls.
    static const Bytes bytes = Pattern(64, 100);
    return {
        {"WriteWholeFile",
         [](const std::string& path) {
             ScriptedInteraction ui;
             // The writers that return a code report success with 0.
             return common::WriteWholeFile(ui, path, bytes.data(), 64, false) == 0;
         }},
        {"SaveBitmapFile",
         [](const std::string& path) {
             ScriptedInteraction ui;
             common::Bitmap bitmap(common::PixelFormat::k4Bit, 8, 8);
             return common::SaveBitmapFile(ui, path, bitmap, false) == 0;
         }},
        {"SavePaletteFile",
         [](const std::string& path) {
             ScriptedInteraction ui;
             // Only the first three entries are set; the other thirteen are zero.
             const std::uint16_t palette[16] = {1, 2, 3};
             return common::SavePaletteFile(ui, path, 0, 16, palette) == 0;
         }},
        {"PatchFileRange",
         [](const std::string& path) {
             return common::PatchFileRange(path, bytes.data(), 0, 16) == 0;
         }},
        {"FileBatch",
         [](const std::string& path) {
             common::FileBatch batch;
             // Both steps must succeed for the write to count.
             return batch.Stage(path, bytes) && batch.Commit();
         }},
        {"IniFile::SaveToFile",
         [](const std::string& path) {
             common::IniFile ini;
             ini.WriteString("PATH", "BMP_PATH", "C:\\bmp\\");
             return ini.SaveToFile(path);
         }},
    };
}

TEST(WindowsAttributes, EveryWriteKeepsReadOnlyHiddenAndSystem) {
    const DWORD cases[] = {
        FILE_ATTRIBUTE_READONLY,
        FILE_ATTRIBUTE_HIDDEN,
        FILE_ATTRIBUTE_SYSTEM,
        FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM,
        FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM,
        FILE_ATTRIBUTE_NORMAL,
    };
    for (const Writer& writer : EveryWriter()) {
        // Each writer meets each attribute set in a fresh folder, so no file or temporary from one
        // case is seen by the next.
        for (const DWORD attributes : cases) {
            SCOPED_TRACE(testing::Message() << writer.name << ", attributes " << attributes);
            TempDir dir;
            const std::string path = dir.File("UNIT.BIN");
            const Bytes before = Pattern(200, 1);
            WriteBytes(path, before);
            SetAttributes(path, attributes);
            // Compares against what Windows actually kept after setting: FILE_ATTRIBUTE_NORMAL
            // masks to 0.
            const DWORD set = AttributesOf(path) & kKept;

            EXPECT_TRUE(writer.write(path));
            EXPECT_EQ(AttributesOf(path) & kKept, set);
            // Reset once checked, so this case's read-only or system state does not stay on the
            // file for the rest of the iteration.
            SetAttributes(path, FILE_ATTRIBUTE_NORMAL);
            EXPECT_NE(ReadBytes(path), before);
            // Exactly one name: any temporary a writer used must be gone, not left beside the
            // target.
            EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"UNIT.BIN"});
        }
    }
}

TEST(WindowsAttributes, ANewFileGetsNoneAndTheTemporaryIsGone) {
    for (const Writer& writer : EveryWriter()) {
        if (std::string(writer.name) == "PatchFileRange") {
            continue;  // patches only existing files
        }
        SCOPED_TRACE(writer.name);
        TempDir dir;
        const std::string path = dir.File("new.bin");
        EXPECT_TRUE(writer.write(path));
        // A fresh file must not come out read-only, hidden or system.
        EXPECT_EQ(AttributesOf(path) & kKept, 0u);
        EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"new.bin"});
    }
}

// Another program has the game file open. If it lets others delete the file, the safe write
// may take its place; if not (the C runtime's fopen, our own reads), nothing may change.
TEST(WindowsReplaceWhileOpen, AHolderThatDoesNotShareDeletionKeepsTheFileAsItWas) {
    struct Case {
        const char* holder;
        DWORD access;
        DWORD share;
    };
    // None of these share modes includes FILE_SHARE_DELETE, so the file may not be renamed over or
    // removed while held.
    const Case cases[] = {
        {"fopen for reading", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE},
        {"fopen for updating", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE},
        {"exclusive", GENERIC_READ, 0},
        {"our own read", GENERIC_READ, FILE_SHARE_READ},
    };
    for (const Case& c : cases) {
        for (const DWORD attributes : {DWORD{FILE_ATTRIBUTE_NORMAL},
                                       DWORD{FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN}}) {
            SCOPED_TRACE(testing::Message() << c.holder << ", attributes " << attributes);
            TempDir dir;
            const std::string path = dir.File("WLDFACE.BIN");
            const Bytes before = Pattern(300, 2);
            WriteBytes(path, before);
            SetAttributes(path, attributes);
            {
                HeldOpen holder(path, c.access, c.share);
                ASSERT_TRUE(holder.IsOpen());
                ScriptedInteraction ui;
                const Bytes bytes = Pattern(300, 9);
                // Silent mode still reports the failure: -3 and exactly one message naming the
                // file.
                EXPECT_EQ(
                    common::SaveFileWithPrompt(ui, common::kWriteSilently, path, bytes.data(), 300),
                    -3);
                ASSERT_EQ(ui.Messages().size(), 1u);
                EXPECT_EQ(ui.Messages()[0].text, "WLDFACE.BIN への書込に失敗しました。");
                // The holder's handle, still open, sees the old bytes.
                EXPECT_EQ(holder.ReadFromStart(300), before);
            }
            // Checked after the holder's block closes its handle: attributes, content and folder
            // are all as before the save.
            EXPECT_EQ(AttributesOf(path) & kKept, attributes & kKept);
            SetAttributes(path, FILE_ATTRIBUTE_NORMAL);
            EXPECT_EQ(ReadBytes(path), before);
            EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"WLDFACE.BIN"});
        }
    }
}

// Whether a rename may replace a file that is open with deletion shared depends on the file
// system and the Windows version (Wine refuses it): either way the file is whole, old or new.
TEST(WindowsReplaceWhileOpen, AHolderThatSharesDeletionSeesTheOldFileAndTheNewOneIsWhole) {
    TempDir dir;
    const std::string path = dir.File("EVTFACE.BIN");
    const Bytes before = Pattern(300, 3);
    const Bytes after = Pattern(300, 4);
    WriteBytes(path, before);
    SetAttributes(path, FILE_ATTRIBUTE_HIDDEN);
    int result = 0;
    {
        // This holder does allow deletion, so the rename may succeed.
        HeldOpen holder(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
        ASSERT_TRUE(holder.IsOpen());
        ScriptedInteraction ui;
        result = common::SaveFileWithPrompt(ui, common::kWriteSilently, path, after.data(), 300);
        // Whatever happened to the name, the holder's open handle still reads the old content.
        EXPECT_EQ(holder.ReadFromStart(300), before);
    }
    ASSERT_TRUE(result == 0 || result == -3) << result;
    // The content on disk must match whichever result was reported, never a mix.
    EXPECT_EQ(ReadBytes(path), result == 0 ? after : before);
    EXPECT_EQ(AttributesOf(path) & kKept, DWORD{FILE_ATTRIBUTE_HIDDEN});
    EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"EVTFACE.BIN"});
}

TEST(WindowsReplaceWhileOpen, APatchIsAWholeReplacementThatAnOpenFileRefusesUntouched) {
    struct Case {
        const char* holder;
        DWORD access;
        int result;  // -3: the file cannot be read; -4: it cannot be replaced
    };
    const Case cases[] = {
        {"another program writing", GENERIC_READ | GENERIC_WRITE, -3},
        {"another program reading", GENERIC_READ, -4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.holder);
        TempDir dir;
        const std::string path = dir.File("BATTLE.BIN");
        const Bytes before = Pattern(64, 5);
        WriteBytes(path, before);
        const Bytes patch(8, 0xEE);
        {
            // Readers and writers are shared, deletion is not, so the file cannot be replaced
            // while held.
            HeldOpen holder(path, c.access, FILE_SHARE_READ | FILE_SHARE_WRITE);
            ASSERT_TRUE(holder.IsOpen());
            EXPECT_EQ(common::PatchFileRange(path, patch.data(), 8, 8), c.result);
            // A refused patch changes no byte, neither in the holder's view nor on disk
            // afterwards, including the 8 it targeted.
            EXPECT_EQ(holder.ReadFromStart(64), before);
        }
        EXPECT_EQ(ReadBytes(path), before);
        EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"BATTLE.BIN"});
    }
}

// The names are checked through the wide API, independently of the UTF-8 conversion.
TEST(WindowsJapaneseNames, FilesAreWrittenAndReadUnderTheirOwnNames) {
    TempDir dir;
    // A wide literal, so the folder name never passes through a narrow conversion.
    const fs::path folder = dir.Path() / L"改造 データ";
    fs::create_directory(folder);
    // From here on only UTF-8 strings reach the code under test.
    const std::string utf8Folder = common::FromFsPath(folder);
    ScriptedInteraction ui;

    const Bytes bytes = Pattern(40, 6);
    EXPECT_EQ(common::WriteWholeFile(ui, utf8Folder + "\\ユニット.BIN", bytes.data(), 40, false),
              0);
    EXPECT_TRUE(fs::is_regular_file(folder / L"ユニット.BIN"));
    Bytes read(40);
    // The write used a backslash and the reads use a forward slash; both must reach the same file.
    EXPECT_EQ(common::LoadFileExact(ui, utf8Folder + "/ユニット.BIN", read.data(), 40), 0);
    EXPECT_EQ(read, bytes);
    EXPECT_EQ(common::FileSizeByName(utf8Folder + "/ユニット.BIN"), 40);

    // Both picture formats: the PNG one goes through libpng, built for Windows on its own.
    common::Bitmap bitmap(common::PixelFormat::k4Bit, 4, 4);
    bitmap.SetPixelValue(1, 2, 7);
    for (const std::wstring name : {L"顔 01.bmp", L"顔 02.png"}) {
        const std::string utf8Path = utf8Folder + "/" + common::FromFsPath(name);
        SCOPED_TRACE(utf8Path);
        EXPECT_EQ(common::SaveBitmapFile(ui, utf8Path, bitmap, false), 0);
        EXPECT_TRUE(fs::is_regular_file(folder / name));
        common::Picture loaded;
        // The pixel set at (1,2) must survive the round trip through each format.
        EXPECT_TRUE(common::LoadImageFile(utf8Path, loaded).ok());
        EXPECT_EQ(loaded.bitmap.PixelValue(1, 2), 7u);
    }

    EXPECT_EQ(common::PatchFileRange(utf8Folder + "/ユニット.BIN", bytes.data(), 0, 4), 0);
    // None of the calls given ui reported anything.
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_EQ(FilesIn(folder),
              (std::vector<std::string>{"ユニット.BIN", "顔 01.bmp", "顔 02.png"}));
}

// A folder name in the system's ANSI code page and its UTF-8 form, for the code pages the
// programs meet: Japanese Windows, and western Windows (and Wine's default).
struct AnsiSample {
    std::string utf8;
    std::string ansi;
};

std::optional<AnsiSample> SampleOfThisCodePage() {
    // Code pages without a sample make the ANSI tests skip.
    switch (::GetACP()) {
        case 932:
            return AnsiSample{"C:\\ゲーム\\", "C:\\\x83\x51\x81\x5B\x83\x80\\"};
        case 1252:
            return AnsiSample{"C:\\Café\\", "C:\\Caf\xE9\\"};
        default:
            return std::nullopt;
    }
}

std::string TextOf(const std::string& path) {
    // Raw bytes with no code page conversion, so comparisons see exactly the encoding on disk.
    const Bytes bytes = ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

TEST(WindowsSettingsCodePage, WrittenInTheAnsiCodePageWhenItHoldsEveryCharacter) {
    const auto sample = SampleOfThisCodePage();
    if (!sample) {
        GTEST_SKIP() << "no sample for code page " << ::GetACP();
    }
    TempDir dir;
    const std::string path = dir.File("Vorlake.ini");
    common::IniFile ini;
    ini.WriteString("PATH", "BMP_PATH", sample->utf8);
    ASSERT_TRUE(ini.SaveToFile(path));
    // The saved form ends lines with a bare LF and follows the section with an empty line.
    EXPECT_EQ(TextOf(path), "[PATH]\nBMP_PATH=" + sample->ansi + "\n\n");

    common::IniFile back;
    ASSERT_TRUE(back.LoadFromFile(path));
    EXPECT_EQ(back.ReadString("PATH", "BMP_PATH", ""), sample->utf8);
}

// Needs no sample, so it runs under any code page.
TEST(WindowsSettingsCodePage, UnicodeBeyondTheCodePageIsWrittenAsUtf8AndReadBack) {
    TempDir dir;
    const std::string path = dir.File("Vorlake.ini");
    // U+20BB7 is in no ANSI code page; the Korean and the Japanese are not both in one.
    const std::string name = "C:\\𠮷野家\\한글 ゲーム\\";
    common::IniFile ini;
    ini.WriteString("PATH", "PAL_PATH", name);
    ASSERT_TRUE(ini.SaveToFile(path));
    EXPECT_EQ(TextOf(path), "[PATH]\nPAL_PATH=" + name + "\n\n");

    common::IniFile back;
    ASSERT_TRUE(back.LoadFromFile(path));
    EXPECT_EQ(back.ReadString("PATH", "PAL_PATH", ""), name);
}

TEST(WindowsSettingsCodePage, AFileInEitherEncodingReadsTheSame) {
    const auto sample = SampleOfThisCodePage();
    if (!sample) {
        GTEST_SKIP() << "no sample for code page " << ::GetACP();
    }
    TempDir dir;
    for (const std::string& stored : {sample->ansi, sample->utf8}) {
        const std::string path = dir.File("Vorlake.ini");
        // CRLF endings and no trailing empty line, unlike what SaveToFile writes, so loading must
        // accept both.
        const std::string text = "[PATH]\r\nBMP_PATH=" + stored + "\r\n";
        WriteBytes(path, Bytes(text.begin(), text.end()));
        common::IniFile ini;
        ASSERT_TRUE(ini.LoadFromFile(path));
        // Either stored form must read back as the same UTF-8 text.
        EXPECT_EQ(ini.ReadString("PATH", "BMP_PATH", ""), sample->utf8);
    }
}

}  // namespace
