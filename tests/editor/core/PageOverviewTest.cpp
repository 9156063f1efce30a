/*
 * Checks that each page's entry geometry names exactly the bytes its drawing reads and its import
 * writes, then checks the overview helpers on an opened UNIT file. The geometry tests use bare
 * page descriptions from StandardPages over patterned buffers: one flips single bytes and compares
 * drawings, and one imports a 48 x 48 test picture through a buffer transaction and then inspects
 * the changed offsets. The fixture tests open files through EditorFixture and then choose entries
 * and palettes, import, load palette files and save before asking for thumbnail palettes, changed
 * entries, stale thumbnails and the shown palette.
 */
#include "editor/core/PageOverview.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "common/BufferTransaction.h"
#include "common/EditMemory.h"
#include "common/GameBmp.h"
#include "common/UndoableBuffer.h"
#include "editor/core/EntryGeometry.h"
#include "editor/core/EntryImage.h"
#include "editor/core/GlyphCodec.h"
#include "editor/core/UnitPage.h"
#include "tests/editor/core/BufferChecks.h"
#include "tests/editor/core/EditorFixture.h"

namespace editor_test {
namespace {

using editor::EntryByteRanges;
using editor::EntryGeometry;
using editor::GameBuffer;
using editor::PageDescription;

// Two bitmaps count as the same drawing only when their sizes match and every pixel's PixelColor
// matches; the scan stops at the first difference.
bool SameDrawing(const common::Bitmap& a, const common::Bitmap& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) {
        return false;
    }
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            if (a.PixelColor(x, y) != b.PixelColor(x, y)) {
                return false;
            }
        }
    }
    return true;
}

// The bitmap is sized from the entry's geometry under the same palette choice before drawEntry
// draws into it.
common::Bitmap Draw(const PageDescription& page, const GameBuffer& buffer, int entry, int palette) {
    const EntryGeometry geometry = page.entryGeometry(entry, palette);
    common::Bitmap bitmap;
    editor::SizeWorkingBitmap(bitmap, geometry.width, geometry.height);
    page.drawEntry(buffer, entry, palette, bitmap);
    return bitmap;
}

struct GeometryCase {
    int kind;
    int entry;
    int palette;
};

// The geometry must name exactly the bytes the page's drawing reads: every byte inside changes
// the picture, and the bytes next to each range do not.
TEST(EntryGeometry, NamesExactlyTheBytesTheDrawingReads) {
    // Each case is a page kind, an entry and a palette choice; the entries include the first and
    // last of each page.
    const GeometryCase cases[] = {
        {editor::kUnitPage, 0, 0},   {editor::kUnitPage, 59, 0}, {editor::kUnitPage, 60, 0},
        {editor::kUnitPage, 64, 2},  {editor::kUnitPage, 68, 1}, {editor::kUnitPage, 76, 3},
        {editor::kUnitPage, 81, 0},  {editor::kWldfPage, 0, 0},  {editor::kWldfPage, 63, 2},
        {editor::kWldfPage, 159, 0}, {editor::kEvtfPage, 0, 0},  {editor::kEvtfPage, 63, 0},
        {editor::kFontPage, 0, 0},   {editor::kFontPage, 1, 0},  {editor::kFontPage, 2199, 0},
    };
    const auto pages = editor::Editor::StandardPages();
    for (const GeometryCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " entry " + std::to_string(c.entry));
        const PageDescription& page = pages[static_cast<std::size_t>(c.kind)];
        ASSERT_TRUE(page.entryGeometry);
        GameBuffer buffer = PatternedBytes(static_cast<std::size_t>(page.facts.fileSize), 1);
        const common::Bitmap drawn = Draw(page, buffer, c.entry, c.palette);
        const auto ranges = EntryByteRanges(page.entryGeometry(c.entry, c.palette));
        ASSERT_FALSE(ranges.empty());

        std::set<std::int64_t> inside;
        for (const auto& range : ranges) {
            for (std::int64_t at = range.offset; at < range.offset + range.length; ++at) {
                inside.insert(at);
            }
        }
        // Flips one byte, redraws and restores it. XOR with 0xFF changes every bit, so the probed
        // byte always differs, and the second XOR puts it back so later probes see the unchanged
        // buffer.
        const auto drawsSame = [&](std::int64_t at) {
            const auto index = static_cast<std::size_t>(at);
            buffer[index] ^= 0xFF;
            const bool same = SameDrawing(drawn, Draw(page, buffer, c.entry, c.palette));
            buffer[index] ^= 0xFF;
            return same;
        };
        // Every byte inside the ranges must change the picture when flipped.
        for (const std::int64_t at : inside) {
            ASSERT_FALSE(drawsSame(at)) << "byte " << at << " is not drawn";
        }
        for (const auto& range : ranges) {
            // Only the byte just before and just after each range is probed. For rows {100, 12}
            // and {228, 12}, that is offsets 99, 112, 227 and 240. Neighbours that fall inside
            // another range, or outside the file, are skipped.
            for (const std::int64_t at : {range.offset - 1, range.offset + range.length}) {
                if (at >= 0 && at < page.facts.fileSize && !inside.contains(at)) {
                    ASSERT_TRUE(drawsSame(at)) << "byte " << at << " is drawn";
                }
            }
        }
    }
}

// The palette choices entry N offers; pages without a palette group draw it under choice 0.
std::vector<int> OfferedPalettes(const PageDescription& page, int entry) {
    if (!page.setPaletteChoices) {
        return {0};
    }
    // itemCount is set to the page's number of palette items before setPaletteChoices fills
    // itemEnabled, and the enabled indices are returned in ascending order.
    editor::PaletteGroup group;
    group.itemCount = static_cast<int>(page.paletteItems.size());
    EXPECT_TRUE(page.setPaletteChoices(entry, group));
    std::vector<int> offered;
    for (int palette = 0; palette < group.itemCount; ++palette) {
        if (group.itemEnabled[static_cast<std::size_t>(palette)]) {
            offered.push_back(palette);
        }
    }
    return offered;
}

// The import writes where the geometry says, for every entry under every choice it offers: the
// picture's pixels into the image's rows, its new colours into the import palette (where palette
// files load too), and no other byte; the entry then draws as the picture's indices.
TEST(EntryGeometry, EveryImportWritesOnlyTheDescribedImageAndImportPalette) {
    const common::Bitmap picture = TestPicture(48, 48);
    const auto pages = editor::Editor::StandardPages();
    for (const PageDescription& page : pages) {
        const auto file = PatternedBytes(static_cast<std::size_t>(page.facts.fileSize), 2);
        common::EditMemory memory;
        // One buffer serves every entry of the page; Open copies the pristine file back in before
        // each import, so one import's writes never carry into the next check.
        common::UndoableBuffer buffer(file.size(), memory);
        for (int entry = 0; entry < page.facts.entryCount; ++entry) {
            for (const int palette : OfferedPalettes(page, entry)) {
                SCOPED_TRACE(std::string(page.facts.tabCaption) + " entry " +
                             std::to_string(entry) + " palette " + std::to_string(palette));
                EntryGeometry image = page.entryGeometry(entry, palette);
                const std::int64_t importPalette = image.importPaletteOffset;
                // Clearing the palette offset leaves only the image rows for VisitEntryBytes, so
                // inImage does not count the shown palette; the import palette is allowed
                // separately through written.
                image.paletteOffset = -1;
                if (page.paletteFileOffset) {
                    ASSERT_EQ(importPalette, page.paletteFileOffset(entry, palette));
                }
                // Only the FONT page has no import palette, marked by a negative offset.
                ASSERT_EQ(importPalette < 0, page.kind == editor::kFontPage);

                buffer.Open([&file](std::span<std::uint8_t> bytes) {
                    std::ranges::copy(file, bytes.begin());
                    return true;
                });
                {
                    // The transaction is scoped so that it ends right after Commit, before the
                    // edited bytes are read.
                    common::BufferTransaction transaction(buffer);
                    page.importEntry(picture, transaction, entry, palette, common::StpRule::kKeep);
                    transaction.Commit("import", {entry, palette});
                }
                const GameBuffer& edited = buffer.Bytes();
                const auto inImage = [&image](std::size_t offset) {
                    bool inside = false;
                    editor::VisitEntryBytes(image, [&](const editor::ByteRange& range) {
                        inside = inside || (std::int64_t(offset) >= range.offset &&
                                            std::int64_t(offset) < range.offset + range.length);
                    });
                    return inside;
                };
                // The 16 colour words of the import palette, 2 bytes each, span 32 bytes.
                const Runs written{std::size_t(importPalette), 32};
                for (const std::size_t offset : ChangedOffsets(file, edited)) {
                    ASSERT_TRUE(inImage(offset) || (importPalette >= 0 && written.Contains(offset)))
                        << "byte " << offset;
                }
                // FONT entries have no palette in the file, so the colour and drawing checks below
                // do not apply to them.
                if (importPalette < 0) {
                    continue;
                }
                // Only the low 15 bits of each word are compared, so bit 15 is left out of the
                // check.
                for (int i = 0; i < 16; ++i) {
                    ASSERT_EQ(
                        WordAt(edited, std::size_t(importPalette) + 2 * std::size_t(i)) & 0x7FFF,
                        TestColor(i) & 0x7FFF)
                        << "slot " << i;
                }
                common::Bitmap drawn;
                // Drawn under the same palette choice, each pixel's value must be the picture's
                // own index.
                page.drawEntry(edited, entry, palette, drawn);
                for (int y = 0; y < image.height; ++y) {
                    for (int x = 0; x < image.width; ++x) {
                        ASSERT_EQ(drawn.PixelValue(x, y), std::uint32_t(TestPixel(x, y)))
                            << x << "," << y;
                    }
                }
            }
        }
    }
}

TEST(EntryGeometry, RangesOfRowsPackedImagesAndPalettes) {
    using editor::ByteRange;
    // With geometry {100, 128, 24, 3, 4, 5000}, each row is 24 pixels of 4 bits, or 12 bytes. The
    // three rows sit 128 apart at 100, 228 and 356, and the 16-word palette at 5000 takes 32
    // bytes.
    const std::vector<ByteRange> rows = EntryByteRanges(EntryGeometry{100, 128, 24, 3, 4, 5000});
    EXPECT_EQ(rows, (std::vector<ByteRange>{{100, 12}, {228, 12}, {356, 12}, {5000, 32}}));
    // A glyph: 10 x 14 pixels of 2 bits in one run, no palette in the file.
    EXPECT_EQ(EntryByteRanges(EntryGeometry{70, 0, 10, 14, 2, -1}),
              (std::vector<ByteRange>{{70, 35}}));
    // A geometry with no pixels and no palette gives no ranges at all.
    EXPECT_TRUE(EntryByteRanges(EntryGeometry{0, 0, 0, 0, 4, -1}).empty());
}

TEST(LabelMatches, FindsCodesInEitherCaseAndHintText) {
    struct Case {
        const char* label;
        const char* text;
        bool matches;
    };
    // The cases match the code in either case, the text after the dash, and a part from inside the
    // label; the empty text matches any label.
    const Case cases[] = {
        {"D4A0 - あ", "D4A0", true}, {"D4A0 - あ", "d4a0", true}, {"D4A0 - あ", "あ", true},
        {"D4A0 - あ", "4A", true},   {"D4A0 - あ", "い", false},  {"00CF", "D4", false},
        {"00CF", "", true},          {"01-02", "1-0", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(editor::LabelMatches(c.label, c.text), c.matches) << c.label << " / " << c.text;
    }
}

class PageOverview : public EditorFixture {
protected:
    // Lists, in ascending order, the UNIT entries that EntryChanged reports.
    std::vector<int> ChangedEntries() {
        std::vector<int> changed;
        for (int entry = 0; entry < editor::kUnitEntries; ++entry) {
            if (editor::EntryChanged(Unit(), entry)) {
                changed.push_back(entry);
            }
        }
        return changed;
    }
    void Choose(int entry, int palette) {
        Unit().ChooseEntry(entry);
        Unit().ChoosePalette(palette);
        // The check confirms that the entry just chosen offers the palette.
        ASSERT_EQ(Unit().Palettes().selected, palette);
    }
};

TEST_F(PageOverview, ThumbnailsTakeTheSelectedPaletteWhereTheEntryOffersIt) {
    ASSERT_TRUE(Open(editor::kUnitPage, unitPath));
    // With the fourth choice selected, only entries that offer it take it, and the rest fall back
    // to choice 0.
    Choose(76, 3);
    EXPECT_EQ(editor::ThumbnailPalette(Unit(), 76), 3);
    EXPECT_EQ(editor::ThumbnailPalette(Unit(), 70), 0);  // no "パレットS" there
    EXPECT_EQ(editor::ThumbnailPalette(Unit(), 10), 0);
    Choose(70, 2);
    // After choice 2 is selected on entry 70, entries 64 and 76 take it; entry 61 offers no such
    // choice and stays at 0.
    EXPECT_EQ(editor::ThumbnailPalette(Unit(), 64), 2);
    EXPECT_EQ(editor::ThumbnailPalette(Unit(), 76), 2);
    EXPECT_EQ(editor::ThumbnailPalette(Unit(), 61), 0);

    common::Bitmap thumbnail;
    // Entry 64 is drawn at 24 x 40 under choice 2. Its first colour-table entry must equal palette
    // word 0 converted to RGB, with the RgbQuad fields in blue, green, red order.
    editor::DrawThumbnail(Unit(), 64, thumbnail);
    EXPECT_EQ(thumbnail.Width(), 24);
    EXPECT_EQ(thumbnail.Height(), 40);
    std::uint16_t words[16];
    editor::ReadBufferPalette(Unit().Buffer(), editor::UnitEntryPalette(64, 2), words);
    common::RgbQuad first;
    thumbnail.GetColorTable(0, 1, &first);
    std::uint8_t red = 0, green = 0, blue = 0;
    common::ConsoleColorToRgb(words[0], red, green, blue);
    EXPECT_EQ(first, (common::RgbQuad{blue, green, red, 0}));
}

TEST_F(PageOverview, ChangedEntriesAreThoseThatDifferFromTheFileAsOpenedOrSaved) {
    EXPECT_TRUE(ChangedEntries().empty());  // no file yet
    ASSERT_TRUE(Open(editor::kUnitPage, unitPath));
    EXPECT_TRUE(ChangedEntries().empty());

    Unit().ChooseEntry(5);
    const std::string picture = dir.File("in.bmp");
    WriteTestBmp(picture, 24, 40);
    Import(editor::kUnitPage, picture);
    EXPECT_EQ(ChangedEntries(), std::vector<int>{5});

    // A palette file into the third palette of entry 64 changes that entry only.
    Choose(64, 2);
    const std::string pal = dir.File("p.pal");
    // The record is sized for a 16-colour RIFF palette and holds the test colours in reverse
    // order.
    std::vector<std::uint8_t> record(static_cast<std::size_t>(common::RiffPalSize(16)));
    std::uint16_t words[16];
    for (int i = 0; i < 16; ++i) {
        words[i] = TestColor(15 - i);
    }
    ASSERT_EQ(common::PaletteToRiffPal(16, words, record), 0);
    testing_support::WriteBytes(pal, record);
    // The queued choice answers the open dialog that LoadPalFile shows.
    ui.QueueOpenChoice(common::FileChoice{pal, 1});
    Unit().LoadPalFile();
    EXPECT_EQ(ChangedEntries(), (std::vector<int>{5, 64}));

    // After saving, the saved bytes become what entries are compared against, so none is changed.
    Unit().SaveBinFile();
    EXPECT_TRUE(ChangedEntries().empty());
}

TEST_F(PageOverview, OnlyThumbnailsWhoseBytesOrPaletteChoiceChangedAreStale) {
    editor::ThumbnailCache cache;
    EXPECT_TRUE(cache.Stale(Unit()).empty());  // nothing to draw before a file is open
    ASSERT_TRUE(Open(editor::kUnitPage, unitPath));
    // The first call after opening reports every entry and the next reports none, so each call
    // records what it reports.
    EXPECT_EQ(cache.Stale(Unit()).size(), static_cast<std::size_t>(editor::kUnitEntries));
    EXPECT_TRUE(cache.Stale(Unit()).empty());

    Unit().ChooseEntry(5);
    EXPECT_TRUE(cache.Stale(Unit()).empty());  // choosing draws nothing new
    const std::string picture = dir.File("in.bmp");
    WriteTestBmp(picture, 24, 40);
    Import(editor::kUnitPage, picture);
    EXPECT_EQ(cache.Stale(Unit()), std::vector<int>{5});

    // Another palette choice redraws the entries that offer it: 62 to 81.
    Choose(70, 1);
    std::vector<int> offering;
    for (int entry = 62; entry < editor::kUnitEntries; ++entry) {
        offering.push_back(entry);
    }
    EXPECT_EQ(cache.Stale(Unit()), offering);

    // After Forget every entry is stale again.
    cache.Forget();
    EXPECT_EQ(cache.Stale(Unit()).size(), static_cast<std::size_t>(editor::kUnitEntries));
}

TEST_F(PageOverview, ShownPaletteComesFromTheFileOrTheFixedShades) {
    // Before any file is open there is no palette to show.
    EXPECT_TRUE(editor::ShownPalette(Unit()).empty());
    ASSERT_TRUE(Open(editor::kUnitPage, unitPath));
    Choose(70, 2);
    std::uint16_t words[16];
    editor::ReadBufferPalette(Unit().Buffer(), editor::UnitEntryPalette(70, 2), words);
    EXPECT_EQ(editor::ShownPalette(Unit()), std::vector<std::uint16_t>(words, words + 16));

    const std::string font = dir.File("FONT.BIN");
    testing_support::WriteBytes(font, PatternedBytes(77000, 1));
    ASSERT_TRUE(Open(editor::kFontPage, font));
    // The FONT page shows the fixed FontPalette shades whatever its file holds.
    const auto shades = editor::FontPalette();
    EXPECT_EQ(editor::ShownPalette(editor.GetPage(editor::kFontPage)),
              std::vector<std::uint16_t>(shades.begin(), shades.end()));
}

}  // namespace
}  // namespace editor_test
