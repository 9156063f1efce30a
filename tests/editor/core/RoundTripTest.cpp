// Export, then import unchanged or as a paint program saves it: the game file keeps every byte
// the picture does not change, on every page and under every palette choice.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/BmpFile.h"
#include "common/ImageFile.h"
#include "editor/core/UnitPage.h"
#include "tests/editor/core/BufferChecks.h"
#include "tests/editor/core/EditorFixture.h"

namespace editor_test {
namespace {

using editor::PageState;
using testing_support::WriteBytes;

// Every palette of the page's file made game-like: the UNIT palettes lie one after another from
// 61440, each WLDFACE sheet ends in 64 palettes from 30720, each EVTFACE block has 8 from 6144.
std::vector<std::uint8_t> GameLikeFile(int kind) {
    struct Palettes {
        std::size_t first;
        std::size_t count;
        std::size_t repeat;  // 0: one run
        std::size_t runs;
    };
    const Palettes layouts[] = {{61440, 123, 0, 1}, {30720, 64, 32768, 4}, {6144, 8, 8192, 8}};
    auto bytes = PatternedBytes(std::size_t(editor::FactsOf(kind)->fileSize), unsigned(kind) + 20);
    if (kind == editor::kFontPage) {
        return bytes;
    }
    const Palettes& layout = layouts[kind];
    for (std::size_t run = 0; run < layout.runs; ++run) {
        for (std::size_t p = 0; p < layout.count; ++p) {
            MakeGameLikePalette(bytes, layout.first + run * layout.repeat + 32 * p);
        }
    }
    return bytes;
}

class RoundTrip : public EditorFixture {
protected:
    editor::Page& PageOf(int kind) { return editor.GetPage(kind); }

    void OpenGameLike(int kind) {
        file = GameLikeFile(kind);
        const std::string path = dir.File(editor::FactsOf(kind)->tabCaption);
        WriteBytes(path, file);
        const bool asks = PageOf(kind).State() == PageState::kChanged;
        if (asks) {
            ui.QueueAnswer(common::kIdNo);
        }
        ASSERT_TRUE(Open(kind, path));
        if (asks) {
            ASSERT_EQ(ui.Messages().size(), 1u);
            ui.ClearMessages();
        }
    }

    common::Bitmap Export(int kind, const std::string& name) {
        const std::string path = dir.File(name);
        ui.QueueSaveChoice(common::FileChoice{path, 1});
        PageOf(kind).SaveBmpFile();
        common::Picture read;
        EXPECT_TRUE(common::LoadImageFile(path, read).ok());
        return read.bitmap;
    }

    void ImportPicture(int kind, const common::Bitmap& picture) {
        const std::string path = dir.File("edited.bmp");
        WriteBytes(path, common::EncodeBmp(picture));
        Import(kind, path);
    }

    std::vector<std::uint8_t> file;
};

struct Choice {
    int kind;
    int entry;
    std::vector<int> palettes;
};

TEST_F(RoundTrip, ExportThenImportChangesNoByteOnAnyPageUnderAnyPaletteChoice) {
    // Entries of each kind: one palette, three (shown with other slots on WLDFACE 63-82), the
    // fourth "パレットS", the first and last of each page.
    const Choice choices[] = {
        {editor::kUnitPage, 0, {0}},           {editor::kUnitPage, 61, {0}},
        {editor::kUnitPage, 62, {0, 1, 2}},    {editor::kUnitPage, 70, {0, 1, 2}},
        {editor::kUnitPage, 76, {0, 1, 2, 3}}, {editor::kUnitPage, 81, {0, 1, 2}},
        {editor::kWldfPage, 0, {0}},           {editor::kWldfPage, 62, {0}},
        {editor::kWldfPage, 63, {0, 1, 2}},    {editor::kWldfPage, 70, {0, 1, 2}},
        {editor::kWldfPage, 82, {0, 1, 2}},    {editor::kWldfPage, 159, {0}},
        {editor::kEvtfPage, 0, {0}},           {editor::kEvtfPage, 63, {0}},
        {editor::kFontPage, 0, {0}},           {editor::kFontPage, 300, {0}},
        {editor::kFontPage, 2199, {0}},
    };
    for (const Choice& c : choices) {
        OpenGameLike(c.kind);
        for (const int palette : c.palettes) {
            SCOPED_TRACE(std::string(editor::FactsOf(c.kind)->tabCaption) + " entry " +
                         std::to_string(c.entry) + " palette " + std::to_string(palette));
            PageOf(c.kind).ChooseEntry(c.entry);
            PageOf(c.kind).ChoosePalette(palette);
            ASSERT_EQ(PageOf(c.kind).Palettes().selected, palette);
            ImportPicture(c.kind, Export(c.kind, "entry.bmp"));
            // No byte differs from the file, so nothing is left to save or to undo.
            EXPECT_EQ(PageOf(c.kind).State(), PageState::kUnchanged);
            EXPECT_FALSE(PageOf(c.kind).CanUndo());
            ASSERT_TRUE(ChangedOffsets(file, PageOf(c.kind).Buffer()).empty());
            // The same as a 4-bit PNG, brought back as it was written.
            Export(c.kind, "entry.png");
            Import(c.kind, dir.File("entry.png"));
            ASSERT_TRUE(ChangedOffsets(file, PageOf(c.kind).Buffer()).empty());
        }
    }
    EXPECT_TRUE(ui.Messages().empty());
}

// A paint program's way of saving the same picture: a new colour table and pixels that follow it.
common::Bitmap Reordered(const common::Bitmap& exported) {
    common::Bitmap picture = exported;
    for (int i = 0; i < 16; ++i) {
        const common::RgbQuad entry = TableEntry(exported, i);
        picture.SetColorTable((i + 1) % 16, 1, &entry);
    }
    for (int y = 0; y < exported.Height(); ++y) {
        for (int x = 0; x < exported.Width(); ++x) {
            picture.SetPixelValue(x, y, (exported.PixelValue(x, y) + 1) % 16);
        }
    }
    return picture;
}

// Only the colours of slots 14, 9, 7 and 1, in a table of four.
constexpr int kFourSlots[] = {14, 9, 7, 1};

common::Bitmap Shortened(const common::Bitmap& exported) {
    common::Bitmap picture(common::PixelFormat::k4Bit, exported.Width(), exported.Height());
    for (int i = 0; i < 4; ++i) {
        const common::RgbQuad entry = TableEntry(exported, kFourSlots[i]);
        picture.SetColorTable(i, 1, &entry);
    }
    for (int y = 0; y < exported.Height(); ++y) {
        for (int x = 0; x < exported.Width(); ++x) {
            picture.SetPixelValue(x, y, static_cast<std::uint32_t>((x + 3 * y) % 4));
        }
    }
    return picture;
}

TEST_F(RoundTrip, AReorderedOrShortenedColourTableKeepsTheGamesPaletteOrder) {
    // UNIT entry 70 has three palettes over one image: none of them may move.
    struct Case {
        const char* name;
        common::Bitmap (*edit)(const common::Bitmap&);
        int (*expected)(int before, int x, int y);
    };
    const Case cases[] = {
        // Each pixel back in its slot; of two slots of one colour the lowest (opaque black 5
        // goes to transparent 0, slot 12 to slot 9) since the picture no longer tells them apart.
        {"reordered", Reordered,
         [](int before, int, int) { return before == 5    ? 0
                                           : before == 12 ? 9
                                                          : before; }},
        {"shortened", Shortened, [](int, int x, int y) { return kFourSlots[(x + 3 * y) % 4]; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenGameLike(editor::kUnitPage);
        Unit().ChooseEntry(70);
        Unit().ChoosePalette(1);
        ImportPicture(editor::kUnitPage, c.edit(Export(editor::kUnitPage, "entry.bmp")));

        const std::size_t image = std::size_t(editor::UnitEntryImage(70));
        const Runs rectangle{image, 24, 48, 128};
        for (const std::size_t offset : ChangedOffsets(file, Unit().Buffer())) {
            ASSERT_TRUE(rectangle.Contains(offset)) << "byte " << offset;
        }
        for (int y = 0; y < 48; ++y) {
            for (int x = 0; x < 48; ++x) {
                ASSERT_EQ(GamePixel(Unit().Buffer(), image, 128, x, y),
                          c.expected(GamePixel(file, image, 128, x, y), x, y))
                    << x << "," << y;
            }
        }
    }
}

}  // namespace
}  // namespace editor_test
