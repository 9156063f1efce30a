/*
 * Tests the EVTFACE page: where each face's pixels and palette lie, the size check on open,
 * drawing, importing pictures and exporting them. The file is 65536 bytes, made of eight 8192-byte
 * blocks. Each block holds eight 32x48 faces at 4 bits per pixel (768 bytes each, 6144 in all),
 * then eight 32-byte palettes, then a tail from byte 6400 on that imports and saves must leave as
 * read. EvtfFlow builds on the editor fixture and adds a patterned face file. Files and pictures
 * come in through the scripted dialogs, and the page state shows whether the buffer differs from
 * the file.
 */
#include "editor/core/EvtfPage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ImageFile.h"
#include "common/UserInteraction.h"
#include "tests/editor/core/BufferChecks.h"
#include "tests/editor/core/EditorFixture.h"

namespace editor_test {
namespace {

using editor::EvtfEntryImage;
using editor::EvtfEntryPalette;
using editor::PageState;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

// Bytes per face row: 32 pixels at 4 bits each.
constexpr std::size_t kFaceStride = 16;
// Each 8192-byte block ends in 1792 bytes the editor never interprets.
constexpr std::size_t kBlock = 8192;
// The 6144 face bytes plus eight 32-byte palettes.
constexpr std::size_t kTailStart = 6400;

TEST(EvtfPage, FaceOffsets) {
    struct Case {
        int entry;
        std::int32_t image;
        std::int32_t palette;
    };
    // Entry 9 is block 1, position 1, so its image is at 8192 + 768 = 8960 and its palette at 8192
    // + 6144 + 32 = 14368. The out-of-range entries -1 and 64 fall back to entry 0's offsets.
    const Case cases[] = {{0, 0, 6144},       {7, 5376, 6368}, {8, 8192, 14336}, {9, 8960, 14368},
                          {63, 62720, 63712}, {-1, 0, 6144},   {64, 0, 6144}};
    for (const auto& c : cases) {
        EXPECT_EQ(EvtfEntryImage(c.entry), c.image) << "entry " << c.entry;
        EXPECT_EQ(EvtfEntryPalette(c.entry), c.palette) << "entry " << c.entry;
    }
}

class EvtfFlow : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        evtfPath = dir.File("EVTFACE.BIN");
        evtf = PatternedBytes(65536, 5);
        WriteBytes(evtfPath, evtf);
    }
    editor::Page& Evtf() { return editor.GetPage(editor::kEvtfPage); }

    std::string evtfPath;
    std::vector<std::uint8_t> evtf;
};

TEST_F(EvtfFlow, FacesAreDrawnFromPackedRowsWithTheirOwnPalette) {
    // A file one byte short and one a byte long are both refused, and the page stays without a
    // file.
    for (const std::size_t size : {65535u, 65537u}) {
        const std::string wrong = dir.File("WRONG.BIN");
        WriteBytes(wrong, std::vector<std::uint8_t>(size, 0));
        EXPECT_FALSE(Open(editor::kEvtfPage, wrong));
        EXPECT_EQ(ui.Messages().back().text, "WRONG.BIN のファイルサイズが不正です。");
        EXPECT_EQ(Evtf().State(), PageState::kNoFile);
    }
    ui.ClearMessages();

    ASSERT_TRUE(Open(editor::kEvtfPage, evtfPath));
    EXPECT_EQ(ui.OpenRequests().back().filter, "EVTFACE.BIN (*.bin)|*.bin");
    EXPECT_EQ(Evtf().Labels()[9], "01-02");
    // The face page offers no palette list, because each face uses its own palette.
    EXPECT_TRUE(Evtf().Palettes().itemCount == 0 && !Evtf().PaletteMenuActive());
    Evtf().ChooseEntry(9);
    const common::Bitmap& shown = Evtf().Shown();
    ASSERT_EQ(shown.Width(), 32);
    ASSERT_EQ(shown.Height(), 48);
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 32; ++x) {
            // Each shown pixel must equal the 4-bit value read from the file at the face's offset,
            // using 16-byte rows.
            ASSERT_EQ(int(shown.PixelValue(x, y)), GamePixel(evtf, 8960, kFaceStride, x, y));
        }
    }
    EXPECT_TRUE(ShowsPalette(shown, evtf, 14368));

    // A second file keeps face 9 and draws it from the new file.
    const std::string second = dir.File("SECOND.BIN");
    // A different pattern, so matching palettes prove the face was redrawn from the new file.
    const auto other = PatternedBytes(65536, 6);
    WriteBytes(second, other);
    ASSERT_TRUE(Open(editor::kEvtfPage, second));
    EXPECT_EQ(Evtf().SelectedEntry(), 9);
    EXPECT_TRUE(ShowsPalette(Evtf().Shown(), other, 14368));
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(EvtfFlow, ImportsChangeOnlyTheFaceAndItsPaletteAndTheBlockTailsSurvive) {
    ASSERT_TRUE(Open(editor::kEvtfPage, evtfPath));
    const std::string big = dir.File("big.bmp");
    // The picture is twice the face size in each direction; the face takes the picture's top-left
    // 32x48 area.
    WriteTestBmp(big, 64, 96);

    Evtf().ChooseEntry(63);
    Import(editor::kEvtfPage, big);
    EXPECT_EQ(ui.OpenRequests().back().filter,
              "32x48 16色 ビットマップ (*.bmp)|*.bmp|32x48 16色 PNG (*.png)|*.png");
    // Face 63 is the last in the file: its 768 face bytes and 32 palette bytes are the only bytes
    // allowed to change.
    const Runs face{62720, 768};
    const Runs palette{63712, 32};
    for (const std::size_t offset : ChangedOffsets(evtf, Evtf().Buffer())) {
        ASSERT_TRUE(face.Contains(offset) || palette.Contains(offset)) << "byte " << offset;
    }
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 32; ++x) {
            ASSERT_EQ(GamePixel(Evtf().Buffer(), face.start, kFaceStride, x, y), TestPixel(x, y));
        }
    }
    for (int i = 0; i < 16; ++i) {
        const std::size_t slot = palette.start + 2 * std::size_t(i);
        // Each palette word takes the test colour, combined by WithStpAt with the old word at that
        // slot, because keeping the STP bit is on until a later test turns it off.
        EXPECT_EQ(WordAt(Evtf().Buffer(), slot), WithStpAt(TestColor(i), evtf, slot));
    }

    // Every face imported, saved, imported again and saved again: the tails stay as read.
    for (int round = 0; round < 2; ++round) {
        for (int entry = 0; entry < 64; ++entry) {
            Evtf().ChooseEntry(entry);
            Import(editor::kEvtfPage, big);
        }
        Evtf().SaveBinFile();
        ASSERT_EQ(Evtf().State(), PageState::kUnchanged);
    }
    const auto saved = ReadBytes(evtfPath);
    ASSERT_EQ(saved.size(), evtf.size());
    for (std::size_t block = 0; block < 8; ++block) {
        // Checks bytes 6400 to 8191 of each block.
        for (std::size_t i = block * kBlock + kTailStart; i < (block + 1) * kBlock; ++i) {
            ASSERT_EQ(saved[i], evtf[i]) << "byte " << i;
        }
    }
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(EvtfFlow, ATooShortPictureIsRefusedWithNothingChanged) {
    ASSERT_TRUE(Open(editor::kEvtfPage, evtfPath));
    const std::string shortPicture = dir.File("short.bmp");
    // One row short of 48 is refused.
    WriteTestBmp(shortPicture, 32, 47);
    Import(editor::kEvtfPage, shortPicture);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text, "short.bmp はビットマップサイズが異なります。");
    EXPECT_EQ(Evtf().Buffer(), evtf);
    EXPECT_EQ(Evtf().State(), PageState::kUnchanged);
    // No picture path is recorded, because nothing was imported.
    EXPECT_EQ(editor.Status().EVTF.BmpPath, "");
}

TEST_F(EvtfFlow, ExportThenImportChangesNoByteUnlessStpIsToBeCleared) {
    // Face 12 gets 16 distinct colours, some with bit 15 set.
    std::vector<std::uint8_t> bytes = evtf;
    for (int i = 0; i < 16; ++i) {
        // Every third colour gets bit 15 set, so the later re-import has bits both to keep and to
        // clear.
        const auto bit15 = static_cast<std::uint16_t>(i % 3 == 0 ? 0x8000 : 0);
        PutWord(bytes, std::size_t(EvtfEntryPalette(12)) + 2 * std::size_t(i),
                static_cast<std::uint16_t>(TestColor(i) | bit15));
    }
    WriteBytes(evtfPath, bytes);
    ASSERT_TRUE(Open(editor::kEvtfPage, evtfPath));
    Evtf().ChooseEntry(12);

    const std::string out = dir.File("face12.bmp");
    ui.QueueSaveChoice(common::FileChoice{out, 1});
    Evtf().SaveBmpFile();
    EXPECT_EQ(ui.SaveRequests().back().filter,
              "16色 ビットマップ (*.bmp)|*.bmp|16色 PNG (*.png)|*.png");
    EXPECT_EQ(editor.Status().EVTF.BmpPath, out);
    EXPECT_EQ(Evtf().State(), PageState::kUnchanged);
    common::Picture read;
    ASSERT_TRUE(common::LoadImageFile(out, read).ok());
    const common::Bitmap& exported = read.bitmap;
    EXPECT_EQ(exported.Format(), common::PixelFormat::k4Bit);
    EXPECT_EQ(exported.Width(), 32);
    EXPECT_EQ(exported.Height(), 48);

    // Re-importing the page's own export rebuilds the same bytes, bit 15 included, so the page
    // stays unchanged.
    Import(editor::kEvtfPage, out);
    // No byte differs from the file: nothing to save.
    EXPECT_EQ(Evtf().State(), PageState::kUnchanged);
    EXPECT_EQ(Evtf().Buffer(), bytes);

    // With "STPビットを保持する" off the old rule comes back: bit 15 cleared, nothing else.
    editor.SetKeepStp(false);
    Import(editor::kEvtfPage, out);
    const std::size_t palette = std::size_t(EvtfEntryPalette(12));
    for (const std::size_t offset : ChangedOffsets(bytes, Evtf().Buffer())) {
        ASSERT_TRUE(Runs({palette, 32}).Contains(offset)) << "byte " << offset;
    }
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(WordAt(Evtf().Buffer(), palette + 2 * std::size_t(i)), TestColor(i));
    }
}

}  // namespace
}  // namespace editor_test
