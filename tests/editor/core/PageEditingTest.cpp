// The page's edits in place as the zoom window and the clipboard drive them: each is one undo
// step named after the edit and the entry, and changes no byte outside the entry's rectangle and
// the palette an import writes to.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/EditCaptions.h"
#include "common/GeneralError.h"
#include "common/StrokeSession.h"
#include "editor/core/EntryImage.h"
#include "editor/core/WldfPage.h"
#include "tests/editor/core/BufferChecks.h"
#include "tests/editor/core/EditorFixture.h"

namespace editor_test {
namespace {

// UNIT entry 70 ("46", 48 x 48) under パレット2.
constexpr int kEntry = 70;
constexpr int kPalette = 1;

class PageEditing : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        ASSERT_TRUE(Open(editor::kUnitPage, unitPath));
        Unit().ChooseEntry(kEntry);
        Unit().ChoosePalette(kPalette);
    }

    Runs Rectangle() {
        const common::PixelLayout layout = *Unit().EditLayout();
        return {std::size_t(layout.offset), std::size_t(layout.width / 2),
                std::size_t(layout.height), std::size_t(layout.stride)};
    }
    std::size_t ImportPalette() {
        return std::size_t(Unit().Description().paletteFileOffset(kEntry, kPalette));
    }
    std::string LastStep() { return std::string(Unit().History().UndoName()); }
    std::size_t FileSizeOf(int kind) {
        return std::size_t(editor.GetPage(kind).Description().facts.fileSize);
    }
};

struct StrokeCase {
    const char* name;
    common::PixelTool tool;
    // The press, then each position the mouse moved to.
    std::vector<std::pair<int, int>> path;
    const char* step;
};

TEST_F(PageEditing, EachStrokeIsOneStepInsideTheEntry) {
    const StrokeCase cases[] = {
        {"PencilAcrossTheEntryAndOut",
         common::PixelTool::kPencil,
         {{0, 0}, {47, 47}, {60, 47}},
         "鉛筆 46"},
        {"FillFromTheLastPixel", common::PixelTool::kFill, {{47, 47}}, "塗りつぶし 46"},
        {"ReplaceAnIndex", common::PixelTool::kReplace, {{5, 5}}, "この色を置き換え 46"},
    };
    for (const StrokeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> before = Unit().Buffer();
        common::StrokeSession stroke(before, c.tool, common::ToolButton::kLeft, {15, 0},
                                     *Unit().EditLayout());
        stroke.Press(c.path[0].first, c.path[0].second);
        for (std::size_t i = 1; i < c.path.size(); ++i) {
            stroke.MoveTo(c.path[i].first, c.path[i].second);
        }
        EXPECT_TRUE(Unit().ApplyPixelWrites(stroke.Writes(), common::StrokeStepName(c.tool)));
        EXPECT_EQ(Unit().Buffer(), stroke.Bytes());
        EXPECT_EQ(LastStep(), c.step);
        // The steps undone before are gone: the stroke is the one step.
        EXPECT_EQ(Unit().History().StepCount(), 1u);
        const auto changed = ChangedOffsets(before, Unit().Buffer());
        EXPECT_FALSE(changed.empty());
        for (const std::size_t offset : changed) {
            EXPECT_TRUE(Rectangle().Contains(offset)) << offset;
        }
        Unit().Undo();
        EXPECT_EQ(Unit().Buffer(), before);
    }
}

TEST_F(PageEditing, AWriteOutsideTheEntryWritesNothing) {
    const std::size_t outside = Rectangle().start + Rectangle().length;
    const common::ByteWrites writes = {{std::int64_t(Rectangle().start), 0x11},
                                       {std::int64_t(outside), 0x22}};
    EXPECT_THROW(Unit().ApplyPixelWrites(writes, common::kPencilStep), common::GeneralError);
    EXPECT_EQ(Unit().Buffer(), original);
    EXPECT_FALSE(Unit().CanUndo());
}

TEST_F(PageEditing, APaletteWordGoesWhereAnImportWritesColours) {
    const std::size_t palette = ImportPalette();
    EXPECT_EQ(Unit().EditPaletteOffset(), std::int64_t(palette));
    EXPECT_TRUE(Unit().SetPaletteWord(6, 0x8421));
    const auto changed = ChangedOffsets(original, Unit().Buffer());
    EXPECT_EQ(changed, (std::vector<std::size_t>{palette + 12, palette + 13}));
    EXPECT_EQ(WordAt(Unit().Buffer(), palette + 12), 0x8421);
    EXPECT_EQ(Unit().EditPalette()[6], 0x8421);
    EXPECT_EQ(LastStep(), "パレットの色 46");
    // The same word again changes nothing and adds no step.
    EXPECT_FALSE(Unit().SetPaletteWord(6, 0x8421));
    EXPECT_EQ(Unit().History().StepCount(), 1u);
}

TEST_F(PageEditing, PalettesThatAreShownButNotImportedIntoAreNotEdited) {
    // A WLDFACE face with additional palettes shows パレット1 from them but imports into its own.
    const std::string wldface = dir.File("WLDFACE.BIN");
    testing_support::WriteBytes(wldface, PatternedBytes(FileSizeOf(editor::kWldfPage), 3));
    ASSERT_TRUE(Open(editor::kWldfPage, wldface));
    editor::Page& page = editor.GetPage(editor::kWldfPage);
    page.ChooseEntry(70);
    ASSERT_TRUE(editor::HasWldfExtraPalettes(70));
    const std::int64_t shown = page.Description().entryGeometry(70, 0).paletteOffset;
    EXPECT_EQ(page.EditPaletteOffset(), editor::WldfFilePalette(70, 0));
    EXPECT_NE(page.EditPaletteOffset(), shown);

    // The FONT page's colours lie in no file.
    const std::string font = dir.File("FONT.BIN");
    testing_support::WriteBytes(font, PatternedBytes(FileSizeOf(editor::kFontPage), 7));
    ASSERT_TRUE(Open(editor::kFontPage, font));
    editor::Page& glyphs = editor.GetPage(editor::kFontPage);
    EXPECT_EQ(common::MaxPixelIndex(*glyphs.EditLayout()), 3);
    EXPECT_EQ(glyphs.EditPaletteOffset(), -1);
    EXPECT_FALSE(glyphs.SetPaletteWord(1, 0x7FFF));
    EXPECT_FALSE(glyphs.CanUndo());
}

TEST_F(PageEditing, APasteFollowsTheImportRulesAsOneStep) {
    // Indices 0-15 of an indexed picture are taken as they are; its colours become the palette.
    EXPECT_TRUE(Unit().PastePicture(TestPicture(50, 49)));
    EXPECT_EQ(LastStep(), "貼り付け 46");
    EXPECT_EQ(Unit().History().StepCount(), 1u);
    const auto& bytes = Unit().Buffer();
    const Runs rectangle = Rectangle();
    for (const std::size_t offset : ChangedOffsets(original, bytes)) {
        EXPECT_TRUE(rectangle.Contains(offset) ||
                    (offset >= ImportPalette() && offset < ImportPalette() + 32))
            << offset;
    }
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 48; ++x) {
            ASSERT_EQ(GamePixel(bytes, rectangle.start, rectangle.stride, x, y), TestPixel(x, y));
        }
    }

    // A picture smaller than the entry is refused with its message, and nothing changes.
    const auto pasted = Unit().Buffer();
    EXPECT_FALSE(Unit().PastePicture(TestPicture(47, 48)));
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_NE(ui.Messages()[0].text.find("48x48"), std::string::npos);
    EXPECT_EQ(Unit().Buffer(), pasted);
    EXPECT_EQ(Unit().History().StepCount(), 1u);
}

}  // namespace
}  // namespace editor_test
