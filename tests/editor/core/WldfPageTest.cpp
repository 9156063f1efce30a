/*
 * Checks how the WLDFACE.BIN page of the editor lays out and edits faces: offset helpers,
 * palette-button rules, and whole-editor flows through the EditorFixture. The offset tables show
 * the layout. The 131072-byte file is four 32768-byte blocks of 40 faces each. Each block holds 5
 * rows of 8 faces of 32x48 pixels at 128 bytes per sheet row, then one 32-byte palette per face
 * from offset 30720. Entries 63 to 82 also have three additional palette slots of 32 bytes each,
 * in 128-byte groups from offset 32000 of a block, six entries per block. The flow tests then
 * check that import, palette files and saving touch only those bytes.
 */
#include "editor/core/WldfPage.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "common/GameBmp.h"
#include "common/UserInteraction.h"
#include "tests/editor/core/BufferChecks.h"
#include "tests/editor/core/EditorFixture.h"

namespace editor_test {
namespace {

using editor::PageState;
using editor::WldfEntryImage;
using editor::WldfEntryPalette;
using editor::WldfFilePalette;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

// Bytes per sheet row: 8 faces of 16 bytes, since two pixels share a byte.
constexpr std::size_t kStride = 128;

// Worked example for entry 159: block 159/40 = 3 gives 98304. Then 159%40 = 39 gives row 4 (24576)
// and column 7 (112), so the image is at 122992. Its own palette is at 98304 + 30720 + 39*32 =
// 130272.
TEST(WldfPage, ImageAndOwnPaletteOffsets) {
    struct Case {
        int entry;
        std::int32_t image;
        std::int32_t own;
    };
    // Entry 8 starts a new face row, so its offset is 48 rows * 128 = 6144. Entry 40 starts block
    // 1 at 32768, and its own palette is at 32768 + 30720.
    const Case cases[] = {{0, 0, 30720},      {7, 112, 30944},      {8, 6144, 30976},
                          {10, 6176, 31040},  {39, 24688, 31968},   {40, 32768, 63488},
                          {70, 51296, 64448}, {159, 122992, 130272}};
    for (const auto& c : cases) {
        EXPECT_EQ(WldfEntryImage(c.entry), c.image) << "entry " << c.entry;
        EXPECT_EQ(WldfEntryPalette(c.entry, 0, false), c.own) << "entry " << c.entry;
        // The own palette does not depend on the choice.
        EXPECT_EQ(WldfEntryPalette(c.entry, 2, false), c.own) << "entry " << c.entry;
    }
    // Outside the page: the first face's offsets.
    EXPECT_EQ(WldfEntryImage(-1), 0);
    EXPECT_EQ(WldfEntryImage(160), 0);
    EXPECT_EQ(WldfEntryPalette(160, 1, true), 30720);
}

// Slots are 32 bytes apart within a 128-byte group per entry; each block holds six groups starting
// at 32000. For entry 70 that is block 1 (32768 + 32000 = 64768) plus (70 - 69) * 128 = 64896.
TEST(WldfPage, AdditionalSlotsOfEntries63To82) {
    struct Case {
        int entry;
        std::array<std::int32_t, 3> slots;
    };
    // Entry 69 begins block 1's groups and 75 begins block 2's. The last group ends exactly at the
    // block boundary: 32000 + 6*128 = 32768.
    const Case cases[] = {
        {63, {32000, 32032, 32064}},    {68, {32640, 32672, 32704}}, {69, {64768, 64800, 64832}},
        {70, {64896, 64928, 64960}},    {75, {97536, 97568, 97600}}, {81, {130304, 130336, 130368}},
        {82, {130432, 130464, 130496}},
    };
    for (const auto& c : cases) {
        for (int p = 0; p < 3; ++p) {
            EXPECT_EQ(WldfEntryPalette(c.entry, p, true), c.slots[std::size_t(p)])
                << "entry " << c.entry << " slot " << p;
        }
    }
    // Entries without a group fall back to their own palette even with the flag.
    EXPECT_EQ(WldfEntryPalette(62, 1, true), WldfEntryPalette(62, 0, false));
    EXPECT_EQ(WldfEntryPalette(83, 2, true), WldfEntryPalette(83, 0, false));
}

// WldfUsesExtraPalette is true only when an entry of 63 to 82 has a choice above 0.
// WldfFilePalette gives the offset that import and palette files use, or -1 where the choice is
// not allowed. The first choice maps to the own palette, not additional slot 0. For entry 63 that
// own palette is in block 1 at 63488 + 23*32 = 64224, while its slots lie in block 0.
TEST(WldfPage, ImportAndPaletteFilesUseTheOwnPaletteForTheFirstChoice) {
    struct Case {
        int entry;
        int palette;
        bool extra;
        std::int32_t file;
    };
    const Case cases[] = {
        {70, 0, false, 64448}, {70, 1, true, 64928},  {70, 2, true, 64960},
        {63, 0, false, 64224}, {82, 2, true, 130496}, {62, 0, false, 64192},
        {10, 0, false, 31040}, {10, 1, false, -1},    {83, 2, false, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(editor::WldfUsesExtraPalette(c.entry, c.palette), c.extra)
            << "entry " << c.entry << " palette " << c.palette;
        EXPECT_EQ(WldfFilePalette(c.entry, c.palette), c.file)
            << "entry " << c.entry << " palette " << c.palette;
    }
}

// With three choices on the page, entries without slot groups force the selection back to the
// first choice and leave only it enabled. Grouped entries keep a previous third choice.
TEST(WldfPage, PaletteButtonRules) {
    using Enabled = std::array<bool, 4>;
    editor::PaletteGroup group;
    group.itemCount = 3;
    for (const int entry : {62, 83, 0, 159}) {
        group.selected = 2;
        ASSERT_TRUE(editor::SetWldfPaletteChoices(entry, group));
        EXPECT_EQ(group.selected, 0) << "entry " << entry;
        EXPECT_EQ(group.itemEnabled, (Enabled{true, false, false, false})) << "entry " << entry;
    }
    for (const int entry : {63, 70, 82}) {
        group.selected = 2;
        ASSERT_TRUE(editor::SetWldfPaletteChoices(entry, group));
        EXPECT_EQ(group.selected, 2) << "entry " << entry;
        EXPECT_TRUE(group.itemEnabled[1] && group.itemEnabled[2]) << "entry " << entry;
    }
    // Indices outside 0 to 159 are refused before the group is touched.
    const editor::PaletteGroup before = group;
    EXPECT_FALSE(editor::SetWldfPaletteChoices(-1, group));
    EXPECT_FALSE(editor::SetWldfPaletteChoices(160, group));
    EXPECT_EQ(group.selected, before.selected);
    EXPECT_EQ(group.itemEnabled, before.itemEnabled);
}

// Each test starts from a full-size patterned WLDFACE.BIN and a 32x48 bitmap in the fixture's
// folder. `wldf` keeps the bytes as written, so the page buffer can be compared with them.
class WldfFlow : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        wldfPath = dir.File("WLDFACE.BIN");
        wldf = PatternedBytes(131072, 4);
        WriteBytes(wldfPath, wldf);
        bmpPath = dir.File("face.bmp");
        WriteTestBmp(bmpPath, 32, 48);
    }
    editor::Page& Wldf() { return editor.GetPage(editor::kWldfPage); }

    // Every byte that changed lies in the face's rectangle or in the one palette.
    void ExpectOnlyFaceAndPaletteChanged(int entry, std::size_t palette) {
        // The face rectangle is 48 runs of 16 bytes spaced by the stride. A palette is one run of
        // 32 bytes, 16 colour words.
        const Runs face{std::size_t(WldfEntryImage(entry)), 16, 48, kStride};
        const Runs colors{palette, 32};
        for (const std::size_t offset : ChangedOffsets(wldf, Wldf().Buffer())) {
            ASSERT_TRUE(face.Contains(offset) || colors.Contains(offset)) << "byte " << offset;
        }
        for (int y = 0; y < 48; ++y) {
            for (int x = 0; x < 32; ++x) {
                ASSERT_EQ(GamePixel(Wldf().Buffer(), face.start, kStride, x, y), TestPixel(x, y));
            }
        }
        for (int i = 0; i < 16; ++i) {
            const std::size_t slot = palette + 2 * std::size_t(i);
            // Each written colour is compared after WithStpAt merges it with the original word at
            // that slot, not as the raw test colour.
            EXPECT_EQ(WordAt(Wldf().Buffer(), slot), WithStpAt(TestColor(i), wldf, slot));
        }
    }

    std::string wldfPath;
    std::string bmpPath;
    std::vector<std::uint8_t> wldf;
};

TEST_F(WldfFlow, OpeningShowsEntryZeroUnderItsOwnPaletteAndRefusesAShortFile) {
    const std::string shortFile = dir.File("SHORT.BIN");
    // One byte short of 131072 must be refused with a single message and leave the page without a
    // file.
    WriteBytes(shortFile, std::vector<std::uint8_t>(131071, 0));
    EXPECT_FALSE(Open(editor::kWldfPage, shortFile));
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text, "SHORT.BIN のファイルサイズが不正です。");
    EXPECT_EQ(Wldf().State(), PageState::kNoFile);

    ASSERT_TRUE(Open(editor::kWldfPage, wldfPath));
    EXPECT_EQ(ui.OpenRequests().back().filter, "WLDFACE.BIN (*.bin)|*.bin");
    EXPECT_EQ(Wldf().SelectedEntry(), 0);
    // Labels are hexadecimal indices: 159 is 9F.
    EXPECT_EQ(Wldf().Labels()[159], "9F");
    EXPECT_EQ(Wldf().Palettes().selected, 0);
    EXPECT_TRUE(Wldf().Palettes().enabled);
    const common::Bitmap& shown = Wldf().Shown();
    ASSERT_EQ(shown.Width(), 32);
    ASSERT_EQ(shown.Height(), 48);
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 32; ++x) {
            ASSERT_EQ(int(shown.PixelValue(x, y)), GamePixel(wldf, 0, kStride, x, y));
        }
    }
    // A fresh open shows entry 0 under its own palette at 30720.
    EXPECT_TRUE(ShowsPalette(shown, wldf, 30720));
    EXPECT_EQ(ui.Messages().size(), 1u);
}

TEST_F(WldfFlow, Entries63To82AreShownWithTheAdditionalSlotOfEveryChoice) {
    ASSERT_TRUE(Open(editor::kWldfPage, wldfPath));
    Wldf().ChooseEntry(70);
    const std::size_t slots[] = {64896, 64928, 64960};
    for (int p : {0, 1, 2}) {
        Wldf().ChoosePalette(p);
        EXPECT_TRUE(ShowsPalette(Wldf().Shown(), wldf, slots[p])) << "choice " << p;
    }
    // For grouped entries the first choice displays additional slot 0 (64896), never the own
    // palette at 64448.
    EXPECT_FALSE(ShowsPalette(Wldf().Shown(), wldf, 64448));
    EXPECT_EQ(GamePixel(wldf, 51296, kStride, 3, 5), int(Wldf().Shown().PixelValue(3, 5)));
    // Entry 62 has no group and shows its own palette.
    Wldf().ChooseEntry(62);
    EXPECT_EQ(Wldf().Palettes().selected, 0);
    EXPECT_TRUE(ShowsPalette(Wldf().Shown(), wldf, WldfEntryPalette(62, 0, false)));
}

// Import writes the own palette (64448) for the first choice, yet the redraw reads slot 0 from the
// buffer. So the shown colours are not the imported ones, while the pixels are.
TEST_F(WldfFlow, ImportUnderTheFirstChoiceWritesTheOwnPaletteWhileTheFaceShowsSlotZero) {
    ASSERT_TRUE(Open(editor::kWldfPage, wldfPath));
    Wldf().ChooseEntry(70);
    Import(editor::kWldfPage, bmpPath);
    EXPECT_EQ(ui.OpenRequests().back().filter,
              "32x48 16色 ビットマップ (*.bmp)|*.bmp|32x48 16色 PNG (*.png)|*.png");
    EXPECT_EQ(Wldf().State(), PageState::kChanged);
    ExpectOnlyFaceAndPaletteChanged(70, 64448);
    // The face is drawn again from the buffer with additional slot 0, not with the import's
    // colours.
    EXPECT_TRUE(ShowsPalette(Wldf().Shown(), Wldf().Buffer(), 64896));
    EXPECT_EQ(int(Wldf().Shown().PixelValue(7, 9)), TestPixel(7, 9));

    // Saving writes the whole buffer.
    Wldf().SaveBinFile();
    EXPECT_EQ(ReadBytes(wldfPath), Wldf().Buffer());
    EXPECT_EQ(Wldf().State(), PageState::kUnchanged);
}

TEST_F(WldfFlow, ImportUnderTheSecondChoiceWritesSlotOne) {
    ASSERT_TRUE(Open(editor::kWldfPage, wldfPath));
    Wldf().ChooseEntry(70);
    Wldf().ChoosePalette(1);
    Import(editor::kWldfPage, bmpPath);
    ExpectOnlyFaceAndPaletteChanged(70, 64928);
    EXPECT_TRUE(ShowsPalette(Wldf().Shown(), Wldf().Buffer(), 64928));
}

TEST_F(WldfFlow, ImportIntoEntry10ChangesItsRectangleAndOwnPaletteOnly) {
    ASSERT_TRUE(Open(editor::kWldfPage, wldfPath));
    Wldf().ChooseEntry(10);
    Import(editor::kWldfPage, bmpPath);
    ExpectOnlyFaceAndPaletteChanged(10, 31040);
    EXPECT_EQ(WldfEntryImage(10), 6176);
}

// Saving a palette file under the first choice reads the own palette and masks bit 15 off each
// word. The save does not mark the page changed.
TEST_F(WldfFlow, PaletteFilesFollowTheImportRule) {
    ASSERT_TRUE(Open(editor::kWldfPage, wldfPath));
    Wldf().ChooseEntry(70);

    // Saving under "パレット1" writes the own palette, not the shown slot 0.
    const std::string own = dir.File("own.pal");
    ui.QueueSaveChoice(common::FileChoice{own, 1});
    Wldf().SavePalFile();
    EXPECT_EQ(ui.SaveRequests().back().filter,
              "RIFF標準 16色 パレット (*.pal)|*.pal|EDGE専用 256色 パレット (*.pal)|*.pal");
    std::uint16_t saved[16] = {};
    ASSERT_EQ(common::RiffPalToPalette(16, ReadBytes(own), saved), 0);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(saved[i], WordAt(wldf, 64448 + 2 * std::size_t(i)) & 0x7FFF) << i;
    }
    EXPECT_EQ(Wldf().State(), PageState::kUnchanged);

    // Loading it under "パレット3" goes into slot 2 and nowhere else; the face shows it.
    Wldf().ChoosePalette(2);
    ui.QueueOpenChoice(common::FileChoice{own, 1});
    Wldf().LoadPalFile();
    EXPECT_EQ(Wldf().State(), PageState::kChanged);
    for (const std::size_t offset : ChangedOffsets(wldf, Wldf().Buffer())) {
        ASSERT_TRUE(Runs({64960, 32}).Contains(offset)) << "byte " << offset;
    }
    for (int i = 0; i < 16; ++i) {
        const std::size_t slot = 64960 + 2 * std::size_t(i);
        EXPECT_EQ(WordAt(Wldf().Buffer(), slot), WithStpAt(saved[i], wldf, slot));
    }
    EXPECT_TRUE(ShowsPalette(Wldf().Shown(), Wldf().Buffer(), 64960));
    EXPECT_EQ(Wldf().Palettes().selected, 2);
}

// The choice carries over between grouped entries 70 and 71 but falls back at entry 90. Reopening
// another file keeps the selected entry, resets the choice to 0 and raises no message.
TEST_F(WldfFlow, ChoicesSurviveBetweenEntriesWithGroupsAndASecondOpenStartsAtTheFirst) {
    ASSERT_TRUE(Open(editor::kWldfPage, wldfPath));
    Wldf().ChooseEntry(70);
    Wldf().ChoosePalette(2);
    Wldf().ChooseEntry(71);
    EXPECT_EQ(Wldf().Palettes().selected, 2);
    EXPECT_TRUE(ShowsPalette(Wldf().Shown(), wldf, WldfEntryPalette(71, 2, true)));
    Wldf().ChooseEntry(90);
    EXPECT_EQ(Wldf().Palettes().selected, 0);
    EXPECT_EQ(Wldf().Palettes().itemEnabled, (std::array<bool, 4>{true, false, false, false}));

    Wldf().ChooseEntry(70);
    Wldf().ChoosePalette(2);
    const std::string second = dir.File("SECOND.BIN");
    const auto other = PatternedBytes(131072, 8);
    WriteBytes(second, other);
    ASSERT_TRUE(Open(editor::kWldfPage, second));
    EXPECT_EQ(Wldf().SelectedEntry(), 70);
    EXPECT_EQ(Wldf().Palettes().selected, 0);
    EXPECT_TRUE(ShowsPalette(Wldf().Shown(), other, 64896));
    EXPECT_TRUE(ui.Messages().empty());
}

// Folders a and q exist so the import and the palette save can succeed there. Each path update
// keeps the other file's name and takes only the new folder: x.pal moves to a, face.bmp moves to
// q.
TEST_F(WldfFlow, BitmapAndPalettePathsShareOneFolder) {
    std::filesystem::create_directories(dir.Path() / "a");
    std::filesystem::create_directories(dir.Path() / "q");
    editor.Status().WLDF.PalPath = dir.File("p/x.pal");
    ASSERT_TRUE(Open(editor::kWldfPage, wldfPath));
    const std::string face = dir.File("a/face.bmp");
    WriteTestBmp(face, 32, 48);
    Import(editor::kWldfPage, face);
    EXPECT_EQ(editor.Status().WLDF.PalPath, dir.File("a/x.pal"));
    ui.QueueSaveChoice(common::FileChoice{dir.File("q/y.pal"), 1});
    Wldf().SavePalFile();
    EXPECT_EQ(editor.Status().WLDF.BmpPath, dir.File("q/face.bmp"));
}

}  // namespace
}  // namespace editor_test
