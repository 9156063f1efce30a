// quindle-cli: the viewer's block list, sheet export and import, and shape rendering.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <tuple>

#include "common/GameBmp.h"
#include "tests/cli/CliFixture.h"
#include "tests/support/ScriptedInteraction.h"
#include "viewer/core/EvtChrFile.h"
#include "viewer/core/GameShp.h"
#include "viewer/core/QuindleCore.h"

namespace cli_test {
namespace {

using testing_support::ReadBytes;
using testing_support::WriteBytes;

// Reads the four bytes at `at` as a little-endian unsigned 32-bit value, for example a BMP header
// field. The top byte is cast before its 24-bit shift so that shift cannot overflow a signed int;
// the lower three bytes promote to int. The caller must ensure `at + 3` is inside `bytes`.
std::uint32_t Le32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// Every test gets its own fixture object, so each one starts with its own EVTCHR and BATTLE
// samples from QuindleSample.
class QuindleCli : public CliFixture {
protected:
    // The evtchr sample has three blocks, 0 to 2, and the tests below depend on that count.
    std::string evtChr = QuindleSample("evtchr");
    std::string battle = QuindleSample("battle");
};

TEST_F(QuindleCli, HelpAndUsageErrors) {
    EXPECT_EQ(Quindle({"--help"}).status, 0);
    // For each command, --help must exit 0, and its output must start with "Usage: quindle-cli
    // <command> ". rfind with position 0 only matches at the start, so it works as a prefix test.
    for (const std::string command : {"list", "export", "import", "render", "sample"}) {
        const Outcome help = Quindle({command, "--help"});
        EXPECT_EQ(help.status, 0);
        EXPECT_EQ(help.out.rfind("Usage: quindle-cli " + command + " ", 0), 0u) << help.out;
    }
    const std::string out = File("out.bmp");
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    // Each usage error must exit 2 and print both its own message and the general usage text.
    // Arguments outside a fixed range, such as block 150 (range 0 to 149) or palette 16 (range 0
    // to 15), count as usage errors. Block 3 of this three-block file is instead a refusal with
    // status 1, tested further down.
    const Case cases[] = {
        {{}, "Usage: quindle-cli COMMAND"},
        {{"show", evtChr}, "unknown command"},
        {{"export", evtChr, "150", out}, "from 0 to 149"},
        {{"export", evtChr, "0", out, "--palette", "16"}, "from 0 to 15"},
        {{"export", evtChr, "0"}, "export takes 3 arguments, not 2"},
        {{"render", battle, evtChr, "0", "C8", out}, "SHAPE \"C8\""},
        {{"render", battle, evtChr, "0", "D2", out, "--view=1"}, "takes no value"},
        {{"sample", "unit", out}, "unknown sample \"unit\""},
    };
    for (const Case& c : cases) {
        const Outcome run = Quindle(c.args);
        // The expected message is streamed on failure, so a failing case names itself.
        EXPECT_EQ(run.status, 2) << c.says;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("Usage: quindle-cli"), std::string::npos);
    }
    // None of the rejected commands may create the output picture.
    EXPECT_FALSE(std::filesystem::exists(out));
}

// The EVTCHR sample is three 30720-byte blocks, 92160 bytes in all. LoadBattleTables returns 0
// when it reads the tables.
TEST_F(QuindleCli, SamplesHaveTheGameSizesAndPlausibleTables) {
    EXPECT_EQ(ReadBytes(evtChr).size(), 3u * 30720u);
    EXPECT_EQ(ReadBytes(battle).size(), 1388788u);
    viewer::BattleTables tables;
    ASSERT_EQ(viewer::LoadBattleTables(battle, tables), 0);
    // Both angles fit a step of 360/32 = 11.25 degrees: 8 × 11.25 = 90 and 31 × 11.25 = 348.75.
    EXPECT_EQ(tables.ShpAngles[8], 90.0f);
    EXPECT_EQ(tables.ShpAngles[31], 348.75f);
    EXPECT_EQ(tables.ShpSizes[0], (viewer::ShpSize{32, 32}));
    EXPECT_EQ(tables.ShpSizes[8], (viewer::ShpSize{48, 48}));
}

// The font transfer and the viewer take the same synthetic BATTLE.BIN: the one the editor's tool
// writes has the tables the shapes are drawn with.
TEST_F(QuindleCli, TheEditorWritesTheViewersBattleSample) {
    // The editor's BATTLE.BIN sample must be identical to the viewer's, byte for byte.
    const std::string editors = File("vorlake-battle.bin");
    const Outcome made = Vorlake({"sample", "battle", editors});
    ASSERT_EQ(made.status, 0) << made.err;
    // EXPECT_TRUE on the comparison keeps a failure from printing both vectors, each about 1.3 MB.
    EXPECT_TRUE(ReadBytes(editors) == ReadBytes(battle));

    const std::string out = File("clip.bmp");
    const Outcome run = Quindle({"render", editors, evtChr, "0", "D2", out});
    ASSERT_EQ(run.status, 0) << run.err;
    const common::Bitmap clip = LoadBitmap(out);
    // Counts the non-black pixels. More than 100 shows the shape was drawn with the editor's
    // tables, not just a blank bitmap of the right size.
    int lit = 0;
    for (int y = 0; y < clip.Height(); ++y) {
        for (int x = 0; x < clip.Width(); ++x) {
            lit += clip.PixelColor(x, y) != 0;
        }
    }
    EXPECT_GT(lit, 100);
}

TEST_F(QuindleCli, ListShowsEachBlocksShapes) {
    const Outcome run = Quindle({"list", evtChr});
    ASSERT_EQ(run.status, 0) << run.err;
    // Block 0 lists eight shapes, block 1 six and block 2 four; the render refusal below uses the
    // limit of four.
    EXPECT_EQ(Lines(run.out), (std::vector<std::string>{"0: D2 D3 D4 D5 D6 D7 D8 D9",
                                                        "1: D2 D3 D4 D5 D6 D7", "2: D2 D3 D4 D5"}));
}

// The export must match a sheet built here from the block's raw bytes. The image sits at
// kSheetOffset with rows kSheetStride apart. Palette 7 starts 32 × 7 bytes past kPaletteOffset,
// because each palette holds 16 two-byte colours.
TEST_F(QuindleCli, ExportWritesTheSheetUnderThePalette) {
    const std::string out = File("sheet.bmp");
    const Outcome run = Quindle({"export", evtChr, "1", out, "--palette", "7"});
    ASSERT_EQ(run.status, 0) << run.err;
    const common::Bitmap sheet = LoadBitmap(out);
    ASSERT_EQ(sheet.Format(), common::PixelFormat::k4Bit);
    ASSERT_EQ(sheet.Width(), 256);
    ASSERT_EQ(sheet.Height(), 200);

    const auto file = ReadBytes(evtChr);
    const std::uint8_t* block = file.data() + viewer::BlockBase(1);
    common::Bitmap expected(common::PixelFormat::k4Bit, 256, 200);
    common::Image4ToBitmap(block + viewer::kSheetOffset, expected, viewer::kSheetStride);
    std::uint16_t palette[16];
    common::ReadConsolePalette(block + viewer::kPaletteOffset + 32 * 7, 16, palette);
    common::PaletteToBitmap(common::kDepth4Bit, palette, expected);
    // ASSERT inside the loop stops at the first differing pixel and reports its x,y instead of
    // flooding the log.
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 256; ++x) {
            ASSERT_EQ(sheet.PixelValue(x, y), expected.PixelValue(x, y)) << x << "," << y;
        }
    }
    // The pixel indices alone would pass with a wrong palette, so the 16 colour-table entries are
    // compared too.
    common::RgbQuad actualColors[16], expectedColors[16];
    sheet.GetColorTable(0, 16, actualColors);
    expected.GetColorTable(0, 16, expectedColors);
    EXPECT_TRUE(std::equal(actualColors, actualColors + 16, expectedColors));
}

// Runs once for BMP and once for PNG; only the PNG run passes --png. Each run must write exactly
// 0, 1 and 2 with that extension. The folder name carries the extension so the two runs use
// separate folders.
TEST_F(QuindleCli, ExportAllWritesEveryBlocksSheetAsTheSingleExportDoes) {
    for (const std::string extension : {".bmp", ".png"}) {
        SCOPED_TRACE(extension);
        const std::string folder = File("sheets" + extension);
        std::vector<std::string> args = {"export-all", evtChr, folder, "--palette", "7"};
        if (extension == ".png") {
            args.push_back("--png");
        }
        const Outcome run = Quindle(args);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(Lines(run.out), std::vector<std::string>{"3 sheets written to " + folder});
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        // directory_iterator gives no fixed order, so the names are sorted before comparing.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names,
                  (std::vector<std::string>{"0" + extension, "1" + extension, "2" + extension}));
        // Blocks 0 and 2, the first and the last, must be byte-identical to a single export with
        // the same palette.
        for (const std::string block : {"0", "2"}) {
            const std::string single = File("single" + block + extension);
            ASSERT_EQ(Quindle({"export", evtChr, block, single, "--palette", "7"}).status, 0);
            EXPECT_EQ(ReadBytes(folder + "/" + block + extension), ReadBytes(single)) << block;
        }
    }
}

// A folder named 1.bmp makes sheet 1 impossible to write, and 0.bmp already holds three bytes. The
// run must fail with status 1 and keep the old 0.bmp. The folder must end with exactly those two
// entries, so sheets 0 and 2 were not written and nothing temporary was left.
TEST_F(QuindleCli, ExportAllThatCannotWriteOneSheetWritesNone) {
    const std::string folder = File("sheets");
    std::filesystem::create_directories(folder + "/1.bmp");  // a folder in the way
    testing_support::WriteBytes(folder + "/0.bmp", {1, 2, 3});
    const Outcome run = Quindle({"export-all", evtChr, folder});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("1.bmp への書込に失敗しました。"), std::string::npos) << run.err;
    EXPECT_EQ(ReadBytes(folder + "/0.bmp"), (std::vector<std::uint8_t>{1, 2, 3}));
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) {
        ++entries;
    }
    EXPECT_EQ(entries, 2) << "a temporary or another sheet was left behind";
}

TEST_F(QuindleCli, ImportOfAnExportLeavesTheFileAsItWas) {
    const auto before = ReadBytes(evtChr);
    // The cases cover the first palette, the last one (15) with the last block, and a PNG round
    // trip.
    for (const auto& [block, palette, name] :
         {std::tuple{"0", "0", "sheet.bmp"}, std::tuple{"2", "15", "sheet.bmp"},
          std::tuple{"1", "4", "sheet.png"}}) {
        SCOPED_TRACE(name);
        const std::string sheet = File(name);
        ASSERT_EQ(Quindle({"export", evtChr, block, sheet, "--palette", palette}).status, 0);
        // The same export must import without changes, both in place and through --output.
        const Outcome inPlace = Quindle({"import", evtChr, block, sheet, "--palette", palette});
        ASSERT_EQ(inPlace.status, 0) << inPlace.err;
        EXPECT_EQ(ReadBytes(evtChr), before);
        const std::string copy = File("copy.bin");
        ASSERT_EQ(Quindle({"import", evtChr, block, sheet, "--palette", palette, "--output", copy})
                      .status,
                  0);
        EXPECT_EQ(ReadBytes(copy), before);
    }
}

// Palette 6 of block 1 goes through SetStpBits, and the result becomes the game file. The export
// is then imported with and without --clear-stp into out.bin. ExpectStpClearedOnlyIf checks the
// palette's bytes in out.bin against chr.
TEST_F(QuindleCli, ImportKeepsBit15UnlessAskedToClearIt) {
    std::vector<std::uint8_t> chr = ReadBytes(evtChr);
    const std::size_t palette =
        static_cast<std::size_t>(viewer::BlockBase(1)) + viewer::kPaletteOffset + 32 * 6;
    SetStpBits(chr, palette);
    WriteBytes(evtChr, chr);
    const std::string sheet = File("sheet.bmp");
    ASSERT_EQ(Quindle({"export", evtChr, "1", sheet, "--palette", "6"}).status, 0);
    for (const bool clear : {false, true}) {
        SCOPED_TRACE(clear);
        std::vector<std::string> args = {"import",    evtChr, "1",        sheet,
                                         "--palette", "6",    "--output", File("out.bin")};
        if (clear) {
            args.push_back("--clear-stp");
        }
        const Outcome run = Quindle(args);
        ASSERT_EQ(run.status, 0) << run.err;
        ExpectStpClearedOnlyIf(clear, chr, ReadBytes(File("out.bin")), palette);
    }
}

// The 300×220 picture is larger than the 256×200 sheet, and it is written to out.bin, so evtChr
// must stay as it was.
TEST_F(QuindleCli, ImportChangesTheSheetAndTheChosenPaletteOnly) {
    const auto before = ReadBytes(evtChr);
    const std::string picture = File("new.bmp");
    WriteTestBmp(picture, 300, 220, 4);
    const std::string output = File("out.bin");
    const Outcome run =
        Quindle({"import", evtChr, "1", picture, "--palette", "3", "--output", output});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadBytes(evtChr), before);
    const auto after = ReadBytes(output);
    ASSERT_EQ(after.size(), before.size());
    const std::size_t base = static_cast<std::size_t>(viewer::BlockBase(1));
    // At two pixels per byte the sheet is 256 × 200 / 2 = 25600 bytes. Any changed byte must fall
    // in that range or in the 32 bytes of palette 3.
    const std::size_t sheet = base + viewer::kSheetOffset;
    const std::size_t palette = base + viewer::kPaletteOffset + 32 * 3;
    const auto changed = Differences(before, after);
    EXPECT_FALSE(changed.empty());
    for (const std::size_t offset : changed) {
        EXPECT_TRUE((offset >= sheet && offset < sheet + 25600) ||
                    (offset >= palette && offset < palette + 32))
            << offset;
    }
}

// Each refusal must exit 1 with the viewer's message. odd.bin is one byte longer than a valid
// EVTCHR, short.bin one byte shorter than BATTLE.BIN, and small.bmp one row short of 200.
TEST_F(QuindleCli, RefusalsAnswerOneWithTheViewersMessage) {
    const std::string odd = File("odd.bin");
    auto bytes = ReadBytes(evtChr);
    bytes.push_back(0);
    WriteBytes(odd, bytes);
    const std::string shortBattle = File("short.bin");
    auto battleBytes = ReadBytes(battle);
    battleBytes.pop_back();
    WriteBytes(shortBattle, battleBytes);
    const std::string small = File("small.bmp");
    WriteTestBmp(small, 256, 199);
    const std::string out = File("out.bmp");

    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    const Case cases[] = {
        {{"list", odd}, "処理できません"},
        {{"export", File("missing.bin"), "0", out}, "処理できません"},
        {{"export", evtChr, "3", out}, "the file has 3 blocks (0 to 2), not block 3"},
        {{"import", evtChr, "0", small}, "small.bmp はビットマップサイズが異なります。"},
        {{"import", evtChr, "0", testing_support::DataFile("24bit.bmp")},
         "24bit.bmp は16色ビットマップではありません。"},
        {{"import", evtChr, "0", File("none.bmp")}, "none.bmp にアクセスできません。"},
        {{"render", shortBattle, evtChr, "0", "D2", out}, "BATTLE.BIN 読込失敗"},
        {{"render", battle, evtChr, "2", "D6", out}, "block 2 has the shapes D2 to D5, not D6"},
    };
    // Afterwards the sample is unchanged and out.bmp was never created, whichever refusal came
    // first.
    const auto before = ReadBytes(evtChr);
    for (const Case& c : cases) {
        const Outcome run = Quindle(c.args);
        EXPECT_EQ(run.status, 1) << c.says;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
    EXPECT_EQ(ReadBytes(evtChr), before);
    EXPECT_FALSE(std::filesystem::exists(out));
}

// For each case the window's core is driven through ScriptedInteraction. Queued file choices
// answer OpenBattleBin and OpenEvtChr, and then the block, palette and shape are chosen. Having no
// messages shows the core accepted every choice. The tool's render, with and without --view, must
// then match ViewBitmap or ClipBitmap pixel for pixel.
TEST_F(QuindleCli, RenderComposesTheShapeAsTheWindowDoes) {
    struct Case {
        int block;
        int shape;
        int palette;
    };
    // Each case is block, shape index, palette. Every shape index stays inside its block's count
    // from the list test, for example index 3 of block 2, which has four shapes.
    const Case cases[] = {{0, 0, 0}, {0, 1, 3},  {0, 4, 5}, {0, 5, 1},
                          {0, 6, 4}, {0, 7, 15}, {1, 5, 2}, {2, 3, 9}};
    for (const Case& c : cases) {
        const std::string label = viewer::ShapeLabel(c.shape);
        SCOPED_TRACE(std::to_string(c.block) + " " + label);
        testing_support::ScriptedInteraction ui;
        viewer::QuindleCore core(ui);
        ui.QueueOpenChoice(common::FileChoice{battle, 1});
        core.OpenBattleBin();
        ui.QueueOpenChoice(common::FileChoice{evtChr, 1});
        core.OpenEvtChr();
        core.ChooseBlock(c.block);
        core.ChoosePalette(c.palette);
        core.ChooseShape(c.shape);
        ASSERT_TRUE(ui.Messages().empty());

        for (const bool view : {false, true}) {
            const std::string out = File(view ? "view.bmp" : "clip.bmp");
            std::vector<std::string> args = {
                "render", battle, evtChr,      std::to_string(c.block),
                label,    out,    "--palette", std::to_string(c.palette)};
            if (view) {
                args.push_back("--view");
            }
            const Outcome run = Quindle(args);
            ASSERT_EQ(run.status, 0) << run.err;
            const auto file = ReadBytes(out);
            // Offset 28 of a BMP file is 14 bytes into BITMAPINFOHEADER, after the 14-byte file
            // header. It holds biBitCount, and the 32-bit field at offset 30 is biCompression.
            EXPECT_EQ(file[28], 32);        // bits per pixel
            EXPECT_EQ(Le32(file, 30), 0u);  // BI_RGB
            const common::Bitmap written = LoadBitmap(out);
            const common::Bitmap& expected = view ? core.ViewBitmap() : core.ClipBitmap();
            ASSERT_EQ(written.Width(), expected.Width());
            ASSERT_EQ(written.Height(), expected.Height());
            int differing = 0;
            int lit = 0;
            for (int y = 0; y < expected.Height(); ++y) {
                for (int x = 0; x < expected.Width(); ++x) {
                    differing += written.PixelColor(x, y) != expected.PixelColor(x, y);
                    lit += written.PixelColor(x, y) != 0;
                }
            }
            EXPECT_EQ(differing, 0);
            // A blank output in both the core and the tool would pass the pixel comparison, so at
            // least 101 lit pixels are also required.
            EXPECT_GT(lit, 100);  // the shape shows
        }
    }
}

}  // namespace
}  // namespace cli_test
