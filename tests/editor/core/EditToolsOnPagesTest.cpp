// The pixel tools and the paste on real page geometry: the tools read an entry exactly as the
// page draws it, and neither they nor a paste change a byte outside the entry's rectangle and
// the palette the import addresses.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <variant>
#include <vector>

#include "common/BufferTransaction.h"
#include "common/EditMemory.h"
#include "common/IndexedPixels.h"
#include "common/PastePicture.h"
#include "common/PixelTools.h"
#include "common/UndoableBuffer.h"
#include "editor/core/EntryImage.h"
#include "editor/core/EntryPixels.h"
#include "editor/core/EvtfPage.h"
#include "editor/core/FontPage.h"
#include "editor/core/GlyphCodec.h"
#include "editor/core/UnitPage.h"
#include "editor/core/WldfPage.h"
#include "tests/editor/core/BufferChecks.h"
#include "tests/editor/core/SyntheticFiles.h"

namespace editor_test {
namespace {

using common::PixelLayout;

// Entries are laid out with palette 0. Palette 0 gives the pixel positions the tools read; the
// paste test instead takes its palette from the entry's own geometry.
PixelLayout LayoutOf(const editor::PageDescription& page, int entry) {
    return editor::PixelLayoutOf(page.entryGeometry(entry, 0));
}

// Indices are read row by row, top to bottom. The comparison with ReadPixelIndices expects that
// function to use the same order.
std::vector<std::uint8_t> PixelsOf(const common::Bitmap& bitmap) {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < bitmap.Height(); ++y) {
        for (int x = 0; x < bitmap.Width(); ++x) {
            pixels.push_back(static_cast<std::uint8_t>(bitmap.PixelValue(x, y)));
        }
    }
    return pixels;
}

Runs RectangleOf(const PixelLayout& layout) {
    // A stride of 0 marks the glyph layout, which is one run of kGlyphBytes bytes. Any other
    // layout is height rows of width / 2 bytes each, since two 4-bit pixels share a byte, placed
    // stride bytes apart.
    if (layout.stride == 0) {
        return {std::size_t(layout.offset), editor::kGlyphBytes};
    }
    return {std::size_t(layout.offset), std::size_t(layout.width / 2), std::size_t(layout.height),
            std::size_t(layout.stride)};
}

struct PageCase {
    const char* name;
    editor::PageDescription page;
    int entry;
};

// Each case tries the first and last entry of a page, and the unit page also the entries on both
// sides of 67/68, on a file filled from a pattern.
TEST(EditToolsOnPages, ToolsSeeTheEntryAsDrawnAndStayInsideItsRectangle) {
    const PageCase cases[] = {
        {"UnitFirst", editor::UnitPageDescription(), 0},
        {"UnitLastSmall", editor::UnitPageDescription(), 67},
        {"UnitFirstLarge", editor::UnitPageDescription(), 68},
        {"UnitLast", editor::UnitPageDescription(), 81},
        {"WldfaceFirst", editor::WldfPageDescription(), 0},
        {"WldfaceLast", editor::WldfPageDescription(), 159},
        {"EvtfaceFirst", editor::EvtfPageDescription(), 0},
        {"EvtfaceLast", editor::EvtfPageDescription(), 63},
        {"Glyph", editor::FontPageDescription(), 1},
        {"LastGlyph", editor::FontPageDescription(), editor::kFontGlyphs - 1},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.name);
        const PixelLayout layout = LayoutOf(c.page, c.entry);
        const auto file = PatternedBytes(std::size_t(c.page.facts.fileSize), 7);
        common::Bitmap drawn;
        // The drawn bitmap must equal the tool layer's reading of the same bytes; otherwise a tool
        // would paint pixels other than the ones the page shows.
        c.page.drawEntry(file, c.entry, 0, drawn);
        ASSERT_EQ(common::ReadPixelIndices(file, layout), PixelsOf(drawn));

        // The new index is chosen to differ from the top-right corner's index: 0 if the corner
        // already holds the last index, otherwise the last index. This way the fill and the
        // replace always have something to change.
        const int last = common::MaxPixelIndex(layout);
        const int corner = *common::PickIndex(file, layout, layout.width - 1, 0);
        // The line starts and ends 5 pixels outside the entry on both axes, so any clipping fault
        // would write bytes outside the rectangle.
        const common::ByteWrites strokes[] = {
            common::FloodFill(file, layout, layout.width - 1, 0, corner == last ? 0 : last),
            common::PaintLine(file, layout, -5, -5, layout.width + 5, layout.height + 5,
                              corner == last ? 0 : last),
            common::ReplaceIndex(file, layout, corner, corner == last ? 0 : last),
        };
        // Each stroke is applied to its own fresh copy of the file, so the checks see only that
        // stroke's writes.
        for (const auto& writes : strokes) {
            auto edited = file;
            common::ApplyByteWrites(edited, writes);
            ASSERT_FALSE(writes.empty());
            for (const std::size_t offset : ChangedOffsets(file, edited)) {
                EXPECT_TRUE(RectangleOf(layout).Contains(offset)) << offset;
            }
            // After the edit the page must still draw exactly what the tool layer reads.
            c.page.drawEntry(edited, c.entry, 0, drawn);
            EXPECT_EQ(common::ReadPixelIndices(edited, layout), PixelsOf(drawn));
        }
    }
}

TEST(EditToolsOnPages, APasteGoesThroughTheImportIntoTheRectangleAndTheAddressedPalette) {
    const auto page = editor::UnitPageDescription();
    constexpr int kEntry = 70;
    constexpr int kPalette = 2;
    auto file = PatternedBytes(std::size_t(page.facts.fileSize), 3);
    // Entry 70 with palette 2 addresses a palette of its own. A game-like palette is written there
    // and read back as the colours the paste is matched against.
    const auto paletteOffset = std::size_t(editor::UnitEntryPalette(kEntry, kPalette));
    MakeGameLikePalette(file, paletteOffset);
    common::ConsolePalette shown{};
    editor::ReadBufferPalette(file, std::int64_t(paletteOffset), shown.data());
    const PixelLayout layout = editor::PixelLayoutOf(page.entryGeometry(kEntry, kPalette));

    // By colour: the palette's own colours, so no palette byte changes.
    common::Bitmap byColor(common::PixelFormat::k32Bit, 50, 50);
    // Each pixel takes the colour of slot (x + y) % 16 with bit 15 removed. Along the diagonal,
    // pixel (i, i) therefore shows slot 2i % 16.
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 50; ++x) {
            const auto quad = RgbOf(shown[std::size_t((x + y) % 16)] & 0x7FFF);
            byColor.SetPixelValue(
                x, y, std::uint32_t{quad.red} << 16 | std::uint32_t{quad.green} << 8 | quad.blue);
        }
    }
    // By index, with a colour table of new colours, which the import writes into the palette.
    common::Bitmap byIndex(common::PixelFormat::k8Bit, 48, 48);
    // Only the diagonal pixels (i, i) are given index i. The table holds new colours, so an import
    // by index has to write into the palette.
    std::vector<common::RgbQuad> table;
    for (int i = 0; i < 16; ++i) {
        table.push_back(RgbOf(TestColor(i)));
        byIndex.SetPixelValue(i, i, std::uint32_t(i));
    }
    byIndex.SetColorTable(0, 16, table.data());

    const struct {
        const char* name;
        const common::Bitmap& picture;
        bool paletteChanges;
    } cases[] = {{"ByColour", byColor, false}, {"ByIndex", byIndex, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // PictureForPaste takes both pictures to the 48 by 48 entry size against the shown
        // palette, and it must return a bitmap rather than its other alternative.
        const auto pasted = common::PictureForPaste(c.picture, 48, 48, shown);
        ASSERT_TRUE(std::holds_alternative<common::Bitmap>(pasted));
        common::EditMemory memory;
        // Each case gets its own memory and buffer, loaded with a copy of the unedited file, so
        // the two cases do not see each other's writes.
        common::UndoableBuffer buffer(file.size(), memory);
        buffer.Open([&](std::span<std::uint8_t> bytes) {
            std::ranges::copy(file, bytes.begin());
            return true;
        });
        {
            common::BufferTransaction transaction(buffer);
            page.importEntry(std::get<common::Bitmap>(pasted), transaction, kEntry, kPalette,
                             common::StpRule::kKeep);
            // The transaction only exists inside these braces, so it is finished before
            // buffer.Bytes() is read.
            transaction.Commit("paste", {kEntry, kPalette});
        }
        const std::vector<std::uint8_t>& edited = buffer.Bytes();
        // Sixteen words of two bytes each make the palette's 32 bytes.
        const Runs palette{paletteOffset, 32};
        bool paletteChanged = false;
        for (const std::size_t offset : ChangedOffsets(file, edited)) {
            paletteChanged = paletteChanged || palette.Contains(offset);
            EXPECT_TRUE(RectangleOf(layout).Contains(offset) || palette.Contains(offset)) << offset;
        }
        EXPECT_EQ(paletteChanged, c.paletteChanges);
        // By index each pixel keeps its index; by colour it takes the lowest slot of its colour
        // (the game-like palette has two of black and two of red).
        const auto lowestSlotOf = [&](std::size_t slot) {
            // The search stops at the latest at `slot` itself. A slot whose 15-bit colour also
            // appears earlier resolves to the earlier slot.
            int lowest = 0;
            while ((shown[std::size_t(lowest)] & 0x7FFF) != (shown[slot] & 0x7FFF)) {
                ++lowest;
            }
            return lowest;
        };
        // By index, pixel (i, i) must keep index i. By colour it shows slot 2i % 16, so it gets
        // the lowest slot of that colour. For example, i = 9 shows slot 18 % 16 = 2 and expects
        // lowestSlotOf(2).
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(common::PickIndex(edited, layout, i, i),
                      c.paletteChanges ? i : lowestSlotOf(std::size_t(2 * i) % 16));
        }
    }
}

}  // namespace
}  // namespace editor_test
