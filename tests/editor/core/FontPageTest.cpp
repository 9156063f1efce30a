/*
 * Tests the FONT page through the editor fixture: the size check on open, drawing a glyph in four
 * fixed shades, export and re-import, how picture indices turn into glyph pixels, the label
 * exchange option, and cancelling at a save question. The font file is 77000 bytes: 2200 glyph
 * records of 35 bytes. Each record is a 10x14 glyph at two bits per pixel, which is 140 pixels or
 * 280 bits. Pictures are encoded with EncodeBmp and imported through the scripted open dialog.
 * Results are checked by decoding a record with FontGlyphToBitmap.
 */
#include "editor/core/FontPage.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "common/BmpFile.h"
#include "common/ImageFile.h"
#include "common/UserInteraction.h"
#include "editor/core/GlyphCodec.h"
#include "tests/editor/core/BufferChecks.h"
#include "tests/editor/core/EditorFixture.h"

namespace editor_test {
namespace {

using editor::PageState;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

class FontFlow : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        fontPath = dir.File("FONT.BIN");
        font = PatternedBytes(77000, 7);
        WriteBytes(fontPath, font);
    }
    editor::Page& Font() { return editor.GetPage(editor::kFontPage); }

    // Writes a picture of the given size whose pixel x, y has index `pixel(x, y)` under the test
    // colours.
    template <typename PixelRule>
    void WritePicture(const std::string& path, int width, int height, PixelRule pixel) {
        // Starts from TestPicture, so the colour table is the test colours and only the indices
        // vary.
        common::Bitmap bitmap = TestPicture(width, height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                bitmap.SetPixelValue(x, y, std::uint32_t(pixel(x, y)));
            }
        }
        WriteBytes(path, common::EncodeBmp(bitmap));
    }

    std::string fontPath;
    std::vector<std::uint8_t> font;
};

TEST_F(FontFlow, OpeningShowsGlyphZeroInTheFourShades) {
    // A file one byte either side of 77000 is refused.
    for (const std::size_t size : {76999u, 77001u}) {
        const std::string wrong = dir.File("WRONG.BIN");
        WriteBytes(wrong, std::vector<std::uint8_t>(size, 0));
        EXPECT_FALSE(Open(editor::kFontPage, wrong));
        EXPECT_EQ(ui.Messages().back().text, "WRONG.BIN のファイルサイズが不正です。");
        EXPECT_EQ(Font().State(), PageState::kNoFile);
    }
    EXPECT_FALSE(Font().CommandsEnabled());
    ui.ClearMessages();

    // 0x1B splits into the bit pairs 00 01 10 11, so glyph 0's first four pixels take shades 0 to
    // 3: black, white, AD grey and 52 grey. The highest pair is the leftmost pixel.
    font[0] = 0x1B;
    WriteBytes(fontPath, font);
    ASSERT_TRUE(Open(editor::kFontPage, fontPath));
    EXPECT_EQ(ui.OpenRequests().back().filter, "FONT.BIN (*.bin)|*.bin");
    EXPECT_TRUE(Font().CommandsEnabled());
    EXPECT_EQ(Font().SelectedEntry(), 0);
    EXPECT_EQ(Font().Labels()[0], "0000");
    EXPECT_EQ(Font().Labels()[2199], "DA77");
    const common::Bitmap& shown = Font().Shown();
    ASSERT_EQ(shown.Width(), 10);
    ASSERT_EQ(shown.Height(), 14);
    EXPECT_EQ(shown.PixelColor(0, 0), 0x000000u);
    EXPECT_EQ(shown.PixelColor(1, 0), 0xFFFFFFu);
    EXPECT_EQ(shown.PixelColor(2, 0), 0xADADADu);
    EXPECT_EQ(shown.PixelColor(3, 0), 0x525252u);
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(FontFlow, ExportThenImportLeavesTheFontIdentical) {
    ASSERT_TRUE(Open(editor::kFontPage, fontPath));
    Font().ChooseEntry(300);
    const std::string out = dir.File("glyph.bmp");
    ui.QueueSaveChoice(common::FileChoice{out, 1});
    Font().SaveBmpFile();
    EXPECT_EQ(ui.SaveRequests().back().filter,
              "16色 ビットマップ (*.bmp)|*.bmp|16色 PNG (*.png)|*.png");
    EXPECT_EQ(editor.Status().FONT.BmpPath, out);

    common::Picture read;
    ASSERT_TRUE(common::LoadImageFile(out, read).ok());
    const common::Bitmap& exported = read.bitmap;
    ASSERT_EQ(exported.Format(), common::PixelFormat::k4Bit);
    ASSERT_EQ(exported.Width(), 10);
    ASSERT_EQ(exported.Height(), 14);
    // The exported table holds the four shades, and the rest of its 16 entries are zero.
    const common::RgbQuad table[4] = {
        {0, 0, 0, 0}, {255, 255, 255, 0}, {173, 173, 173, 0}, {82, 82, 82, 0}};
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(TableEntry(exported, i), i < 4 ? table[i] : common::RgbQuad{}) << i;
    }

    Import(editor::kFontPage, out);
    EXPECT_EQ(ui.OpenRequests().back().filter,
              "10x14 16色 ビットマップ (*.bmp)|*.bmp|10x14 16色 PNG (*.png)|*.png");
    // Importing the glyph's own export writes back the same bytes, so the state stays unchanged
    // and there is nothing to undo.
    EXPECT_EQ(Font().Buffer(), font);
    // Not a byte differs from the file: nothing to save and nothing to undo.
    EXPECT_EQ(Font().State(), PageState::kUnchanged);
    EXPECT_FALSE(Font().CanUndo());
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(FontFlow, ImportChangesOnlyTheGlyphsRecordAndFoldsHighIndices) {
    ASSERT_TRUE(Open(editor::kFontPage, fontPath));
    // Distinct colours; indices 4, 5, 14, 15 store 0, 1, 2, 3; a larger picture gives its
    // top-left corner.
    const int indices[] = {4, 5, 14, 15};
    const std::string picture = dir.File("folded.bmp");
    // The picture is 16x20, larger than a glyph, and only its top-left 10x14 area is used.
    WritePicture(picture, 16, 20, [&](int x, int y) { return indices[(x + 2 * y) % 4]; });

    struct Case {
        int glyph;
        std::size_t record;
    };
    // Glyph 100 starts at 100·35 = 3500. Glyph 2199 starts at 76965, and its record ends exactly
    // at 77000.
    for (const Case c : {Case{100, 3500}, Case{2199, 76965}}) {
        const auto before = Font().Buffer();
        Font().ChooseEntry(c.glyph);
        Import(editor::kFontPage, picture);
        for (const std::size_t offset : ChangedOffsets(before, Font().Buffer())) {
            ASSERT_TRUE(Runs({c.record, 35}).Contains(offset)) << "byte " << offset;
        }
        common::Bitmap decoded(common::PixelFormat::k4Bit, 10, 14);
        // Decoding must return 0 before the pixels are compared.
        ASSERT_EQ(editor::FontGlyphToBitmap(Font().Buffer().data() + c.record, decoded), 0);
        for (int y = 0; y < 14; ++y) {
            for (int x = 0; x < 10; ++x) {
                ASSERT_EQ(int(decoded.PixelValue(x, y)), (x + 2 * y) % 4) << x << "," << y;
            }
        }
        // Shown again with the four shades, not the picture's colours.
        EXPECT_EQ(Font().Shown().PixelColor(1, 0), 0xFFFFFFu);
    }
    EXPECT_EQ(Font().State(), PageState::kChanged);
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(FontFlow, GlyphPixelsGoByIndexThenByShade) {
    ASSERT_TRUE(Open(editor::kFontPage, fontPath));
    Font().ChooseEntry(42);
    // The four shade colours the page draws glyphs with.
    const auto shades = editor::FontPalette();
    struct Case {
        const char* name;
        std::array<int, 4> indices;  // the picture's index of shades 0-3
        bool shadeColors;            // those entries show the four shades, else test colours
    };
    const Case cases[] = {
        // Indices 0-3 stand whatever colours the picture gives them.
        {"indices 0-3", {0, 1, 2, 3}, false},
        // A paint program moved the four shades: each pixel keeps its shade, not its index's
        // low two bits (which would give 3, 2, 0, 1).
        {"shades moved", {7, 10, 4, 13}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        common::Bitmap bitmap = TestPicture(10, 14);
        // Only in the shade case are the chosen indices given the shade colours; otherwise they
        // keep the test colours.
        for (int shade = 0; shade < 4; ++shade) {
            if (c.shadeColors) {
                const common::RgbQuad entry = RgbOf(shades[static_cast<std::size_t>(shade)]);
                bitmap.SetColorTable(c.indices[static_cast<std::size_t>(shade)], 1, &entry);
            }
        }
        for (int y = 0; y < 14; ++y) {
            for (int x = 0; x < 10; ++x) {
                // Pixels cycle through the four chosen indices, so the expected shade at x, y is
                // (x + y) % 4.
                bitmap.SetPixelValue(
                    x, y, std::uint32_t(c.indices[static_cast<std::size_t>((x + y) % 4)]));
            }
        }
        const std::string picture = dir.File("glyph.bmp");
        WriteBytes(picture, common::EncodeBmp(bitmap));
        Import(editor::kFontPage, picture);

        common::Bitmap decoded(common::PixelFormat::k4Bit, 10, 14);
        ASSERT_EQ(editor::FontGlyphToBitmap(Font().Buffer().data() + 42 * 35, decoded), 0);
        for (int y = 0; y < 14; ++y) {
            for (int x = 0; x < 10; ++x) {
                ASSERT_EQ(int(decoded.PixelValue(x, y)), (x + y) % 4) << x << "," << y;
            }
        }
    }
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(FontFlow, TheExchangeOptionSwapsCodeAndHintAndKeepsTheSelection) {
    // The hint file is written after the fixture started the pages. The page is reset before
    // opening, and the labels checked below come from this file.
    WriteBytes(dir.File("HintFONT.txt"), {'a', '\n', 'b', '\n', 'c', '\n'});
    Font().Reset();
    ASSERT_TRUE(Open(editor::kFontPage, fontPath));
    Font().ChooseEntry(1);
    EXPECT_EQ(Font().Labels()[1], "0001 - b");
    EXPECT_EQ(Font().Labels()[3], "0003");

    editor.SetFontExchange(true);
    EXPECT_EQ(Font().Labels()[1], "b - 0001");
    EXPECT_EQ(Font().Labels()[3], "0003");
    EXPECT_EQ(Font().SelectedEntry(), 1);
    editor.SetFontExchange(false);
    EXPECT_EQ(Font().Labels()[1], "0001 - b");
    EXPECT_EQ(Font().SelectedEntry(), 1);
}

TEST_F(FontFlow, CancelAtTheSaveQuestionKeepsTheEditedFont) {
    ASSERT_TRUE(Open(editor::kFontPage, fontPath));
    Font().ChooseEntry(5);
    const std::string picture = dir.File("glyph.bmp");
    // A pattern that differs from the patterned record, so the import leaves the page changed.
    WritePicture(picture, 10, 14, [](int x, int y) { return (x * y) % 4; });
    Import(editor::kFontPage, picture);
    const auto edited = Font().Buffer();
    const std::size_t dialogs = ui.OpenRequests().size();

    // Cancel at the save question opens no file dialog and keeps the edited buffer, its state and
    // the selection.
    ui.QueueAnswer(common::kIdCancel);
    EXPECT_FALSE(editor.OpenGameFile(editor::kFontPage));
    EXPECT_EQ(ui.Messages().back().text, "FONT.BIN への変更を保存しますか？");
    EXPECT_EQ(ui.OpenRequests().size(), dialogs);
    EXPECT_EQ(Font().State(), PageState::kChanged);
    EXPECT_EQ(Font().Buffer(), edited);
    EXPECT_EQ(Font().SelectedEntry(), 5);

    // Save As writes the edited font under the new name, which the page adopts.
    const std::string copy = dir.File("COPY.BIN");
    // Save As writes the edited buffer to the new name only, leaves the original file as read, and
    // makes the page unchanged under its new path.
    ui.QueueSaveChoice(common::FileChoice{copy, 1});
    Font().SaveAsBinFile();
    EXPECT_EQ(ReadBytes(copy), edited);
    EXPECT_EQ(ReadBytes(fontPath), font);
    EXPECT_EQ(editor.Status().FONT.BinPath, copy);
    EXPECT_EQ(Font().State(), PageState::kUnchanged);
}

}  // namespace
}  // namespace editor_test
