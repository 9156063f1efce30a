// font-transfer: the FONT page's three transfers without their question.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "common/Paths.h"
#include "editor/core/FontTransfer.h"
#include "tests/cli/CliFixture.h"

namespace cli_test {
namespace {

using testing_support::ReadBytes;
using testing_support::WriteBytes;

// Copies the characters as raw bytes, with no terminator and no newline translation.
void WriteText(const std::string& path, const std::string& text) {
    WriteBytes(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

class VorlakeFontTransfer : public CliFixture {
protected:
    // A settings file without offsets: the built-in ones apply.
    std::string NoOffsets() {
        // Each call rewrites the same empty.ini, so it is safe to call once per case.
        const std::string path = File("empty.ini");
        WriteText(path, "[CONTROL]\nADJUST_ASPECT=1\n");
        return path;
    }

    // Whether the target holds the font at exactly these offsets and is otherwise unchanged.
    void ExpectFontAt(const std::vector<std::uint8_t>& before, const std::string& target,
                      std::vector<std::size_t> offsets) {
        const auto font = ReadBytes(fontFile);
        const auto after = ReadBytes(target);
        ASSERT_EQ(after.size(), before.size());
        // The expected image is the old target with the whole font file laid over it at each
        // offset. Each offset plus the font's size must fit inside before.
        std::vector<std::uint8_t> expected = before;
        for (const std::size_t offset : offsets) {
            std::copy(font.begin(), font.end(), expected.begin() + static_cast<long>(offset));
        }
        EXPECT_TRUE(after == expected);
    }

    // Each test starts from a font sample, which is the source of every transfer below.
    std::string fontFile = VorlakeSample("font");
};

TEST_F(VorlakeFontTransfer, WritesTheFontAtTheBuiltInOffsets) {
    struct Case {
        std::string kind;
        std::vector<std::size_t> offsets;
        std::string report;
    };
    // A boot target receives the font twice, and the report joins the two offsets with "and".
    const Case cases[] = {
        {"world", {379624}, "at 379624"},
        {"battle", {945356}, "at 945356"},
        {"boot", {2591760, 3007284}, "at 2591760 and 3007284"},
    };
    for (const Case& c : cases) {
        const std::string target = VorlakeSample(c.kind);
        const auto before = ReadBytes(target);
        const Outcome run = Vorlake(
            {"font-transfer", fontFile, target, "--into", c.kind, "--settings", NoOffsets()});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find(c.report), std::string::npos) << run.out;
        ExpectFontAt(before, target, c.offsets);
    }
}

TEST_F(VorlakeFontTransfer, TakesValidOffsetsFromTheSettingsFile) {
    const std::string settings = File("Vorlake.ini");
    const std::string target = VorlakeSample("world");
    const auto before = ReadBytes(target);

    // "$1000" is read as hex, which is 4096, the offset checked below.
    WriteText(settings, "[USER_DATA_FONT]\nWORLDBIN_ADDR=$1000\n");
    ASSERT_EQ(
        Vorlake({"font-transfer", fontFile, target, "--into", "world", "--settings", settings})
            .status,
        0);
    ExpectFontAt(before, target, {4096});

    // An offset that leaves no room for the font falls back to the built-in one.
    WriteText(settings, "[USER_DATA_FONT]\nWORLDBIN_ADDR=869849\n");
    // A fresh sample is needed because the first transfer changed target. The check still compares
    // against before, so the fresh copy must start with the same bytes.
    const std::string fresh = VorlakeSample("world");
    ASSERT_EQ(Vorlake({"font-transfer", fontFile, fresh, "--into", "world", "--settings", settings})
                  .status,
              0);
    ExpectFontAt(before, fresh, {379624});
}

TEST_F(VorlakeFontTransfer, FindsTheInstalledEditorsSettings) {
    // VQ_VORLAKE_CLI is the program's path. A settings file beside it would be used instead of the
    // one under the configuration folder, so the test cannot run then.
    const std::filesystem::path beside =
        std::filesystem::path(VQ_VORLAKE_CLI).parent_path() / "Vorlake.ini";
    if (std::filesystem::exists(beside)) {
        GTEST_SKIP() << "a settings file beside the program takes precedence: " << beside;
    }
    // A user name outside the ANSI code page must not lose the way to the folder.
    const std::string config = File("設定 config");
    std::filesystem::create_directories(common::ToFsPath(config + "/Vorlake"));
    // 0x100 is 256, the offset checked at the end, so a 0x prefix is accepted as well as '$'.
    WriteText(config + "/Vorlake/Vorlake.ini", "[USER_DATA_FONT]\nBATTLEBIN_ADDR=0x100\n");
    const std::string target = VorlakeSample("battle");
    const auto before = ReadBytes(target);
#ifdef _WIN32
    const std::string variable = "LOCALAPPDATA=";
#else
    const std::string variable = "XDG_CONFIG_HOME=";
#endif
    // No --settings is passed. The second argument sets the platform's configuration folder
    // variable for the child process only.
    const Outcome run =
        Vorlake({"font-transfer", fontFile, target, "--into", "battle"}, {variable + config});
    ASSERT_EQ(run.status, 0) << run.err;
    ExpectFontAt(before, target, {256});
}

TEST_F(VorlakeFontTransfer, RefusesATargetOfAnotherSize) {
    const std::string world = VorlakeSample("world");
    const auto before = ReadBytes(world);
    // A world.bin target is refused for battle and for boot, because its size differs from each of
    // those.
    const Outcome run = Vorlake({"font-transfer", fontFile, world, "--into", "battle"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("world.bin は BATTLE.BIN のファイルサイズと異なります。"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(ReadBytes(world), before);

    const Outcome boot = Vorlake({"font-transfer", fontFile, world, "--into", "boot"});
    EXPECT_EQ(boot.status, 1);
    EXPECT_NE(boot.err.find("world.bin は BOOT.BIN のファイルサイズと異なります。"),
              std::string::npos)
        << boot.err;

    // Using world.bin as the font source fails the source's own size check.
    const Outcome font = Vorlake({"font-transfer", world, world, "--into", "world"});
    EXPECT_EQ(font.status, 1);
    EXPECT_NE(font.err.find("world.bin のファイルサイズが不正です。"), std::string::npos);

    // A --settings path that does not exist is an error rather than a fall-back to the built-in
    // offsets.
    const Outcome settings = Vorlake(
        {"font-transfer", fontFile, world, "--into", "world", "--settings", File("none.ini")});
    EXPECT_EQ(settings.status, 1);
    EXPECT_EQ(ReadBytes(world), before);
}

TEST_F(VorlakeFontTransfer, AReadOnlyTargetStaysReadOnly) {
    const std::string target = VorlakeSample("world");
    const auto before = ReadBytes(target);
    // POSIX mode 0444 makes the target read-only for everyone, yet the transfer below must still
    // succeed.
    ASSERT_EQ(chmod(target.c_str(), 0444), 0);
    const Outcome run =
        Vorlake({"font-transfer", fontFile, target, "--into", "world", "--settings", NoOffsets()});
    ASSERT_EQ(run.status, 0) << run.err;
    ExpectFontAt(before, target, {379624});
    struct stat info {};
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    // Only the permission bits are compared, and they must still be 0444 after the write.
    EXPECT_EQ(info.st_mode & 0777, 0444u);
}

}  // namespace
}  // namespace cli_test
