// PNG files through the one import of the pages and the viewer's sheet.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/GeneralError.h"
#include "common/ImageFile.h"
#include "common/ImportBitmap16.h"
#include "common/IndexedImport.h"
#include "common/PictureFit.h"
#include "common/PngFile.h"
#include "tests/common/PictureFixtures.h"

namespace {

using namespace picture_test;

// Splits a 0xRRGGBB value into its three bytes and reduces it to the console colour form that
// palette slots hold, so expected slots compare as 16-bit values.
std::uint16_t Reduced(std::uint32_t rgb) {
    return common::RgbToConsoleColor(static_cast<std::uint8_t>(rgb >> 16),
                                     static_cast<std::uint8_t>(rgb >> 8),
                                     static_cast<std::uint8_t>(rgb));
}

// The target as a page holds an entry: distinct colours, every index in use.
Bitmap EntryBitmap(int width, int height) {
    Bitmap bitmap = PatternBitmap(PixelFormat::k4Bit, width, height);
    return bitmap;
}

// The same picture with its colours written out, 24 or 32 bits a pixel.
Bitmap TrueColourCopy(const Bitmap& indexed, PixelFormat format) {
    // Each pixel's colour is looked up through the indexed picture's table and written as a direct
    // value, so the copy keeps the colours but loses the indices.
    Bitmap copy(format, indexed.Width(), indexed.Height());
    for (int y = 0; y < indexed.Height(); ++y) {
        for (int x = 0; x < indexed.Width(); ++x) {
            copy.SetPixelValue(x, y, indexed.PixelColor(x, y));
        }
    }
    return copy;
}

class ImportPngTest : public ImportTest {
protected:
    // The import as a page makes it: the picture the file gives, placed by the import rules
    // into `target`, the entry's pixels with its colour table showing the entry's palette.
    int Import(const std::string& path, Bitmap& target) {
        // The palette that target's colour table shows now goes both to ImportBitmap16 and to the
        // import rules; the file's picture is loaded into a separate Bitmap, so target is touched
        // only once both stages succeed.
        const Palette shown = PaletteOf(target);
        Bitmap picture;
        const int result =
            common::ImportBitmap16(ui_, path, target.Width(), target.Height(), shown, picture);
        // A refusal returns its negative code before target changes, which the refusal and damage
        // tests check with Snapshot.
        if (result < 0) {
            return result;
        }
        // With StpRule::kKeep only the pixels are copied back; the imported palette reaches target
        // through the pixels' colour table, which the tests read with PaletteOf.
        const auto imported = common::ImportIndexedPicture(picture, target.Width(), target.Height(),
                                                           shown, common::StpRule::kKeep);
        // This branch fails the test and returns the accepted result with target unchanged.
        if (!imported) {
            ADD_FAILURE() << "the import rules refused an accepted picture";
            return result;
        }
        target = imported->pixels;
        return 0;
    }

    std::string WritePng(const std::string& name, const Bitmap& bitmap) {
        return WriteFile(name, common::EncodePng(bitmap));
    }
};

TEST_F(ImportPngTest, IndexedPngsUsingIndices0To15AreTakenByIndex) {
    struct Case {
        std::string file;
        int tableEntries;  // PLTE entries that give colours; the other slots stay
    };
    // tableEntries counts the entries expected to set a slot: a slot at or past it must keep the
    // colour it had before the import.
    const std::string exported = WritePng("face.png", PatternBitmap(PixelFormat::k4Bit, 8, 6));
    const Case cases[] = {
        {exported, 16},
        {testing_support::DataFile("png_pal8_256.png"), 16},
        {testing_support::DataFile("png_pal2.png"), 4},
        {testing_support::DataFile("png_pal4_short.png"), 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ui_.ClearMessages();
        common::Picture picture;
        // The file is decoded here as well, so the expected colours and indices come from the
        // decoder itself.
        ASSERT_TRUE(common::LoadImageFile(c.file, picture).ok());
        auto target = WorkingBitmap(kFixtureWidth, kFixtureHeight);
        const Palette before = PaletteOf(target);

        ASSERT_EQ(Import(c.file, target), 0);
        EXPECT_TRUE(ui_.Messages().empty());
        const Palette after = PaletteOf(target);
        for (int slot = 0; slot < 16; ++slot) {
            std::uint16_t expected = before[static_cast<std::size_t>(slot)];
            // Example: for png_pal2.png with 4 entries, slots 0 to 3 take the file's colours
            // reduced to console precision, and slots 4 to 15 keep the values read into before.
            if (slot < c.tableEntries) {
                RgbQuad entry{};
                picture.bitmap.GetColorTable(slot, 1, &entry);
                expected = common::RgbToConsoleColor(entry.red, entry.green, entry.blue);
            }
            EXPECT_EQ(after[static_cast<std::size_t>(slot)], expected) << "slot " << slot;
        }
        for (int y = 0; y < kFixtureHeight; ++y) {
            for (int x = 0; x < kFixtureWidth; ++x) {
                // Indices pass through unchanged: these files go by index, with no matching by
                // colour.
                ASSERT_EQ(target.PixelValue(x, y), picture.bitmap.PixelValue(x, y))
                    << x << "," << y;
            }
        }
    }
}

TEST_F(ImportPngTest, ATrueColourCopyOfAnExportChangesNothing) {
    // The entry's 16 colours are distinct: a copy without a colour table tells the slots apart
    // by colour alone.
    const Bitmap entry = EntryBitmap(32, 48);
    for (const PixelFormat format : {PixelFormat::k24Bit, PixelFormat::k32Bit}) {
        SCOPED_TRACE(static_cast<int>(format));
        const auto path = WritePng("copy.png", TrueColourCopy(entry, format));
        // The target starts as the entry itself, so the round trip must give back identical bytes
        // in both pixels and palette.
        Bitmap target = entry;
        ASSERT_EQ(Import(path, target), 0);
        EXPECT_EQ(Snapshot(target), Snapshot(entry));
    }
}

TEST_F(ImportPngTest, EveryOtherKindIsTakenByColourIntoThePalette) {
    for (const PngFixture& fixture : PngFixtures()) {
        // Indexed files with at most 16 entries, and any picture whose top-left rectangle uses
        // only indices 0 to 15, go by index and are covered by the first test, so they are skipped
        // here.
        if (fixture.indexed && fixture.tableEntries <= 16) {
            continue;
        }
        const std::string file = testing_support::DataFile(fixture.name);
        common::Picture picture;
        ASSERT_TRUE(common::LoadImageFile(file, picture).ok());
        if (common::UsesFirst16Indices(picture, kFixtureWidth, kFixtureHeight)) {
            continue;
        }
        SCOPED_TRACE(fixture.name);
        auto target = EntryBitmap(kFixtureWidth, kFixtureHeight);
        ASSERT_EQ(Import(file, target), 0);
        const Palette palette = PaletteOf(target);
        for (int y = 0; y < kFixtureHeight; ++y) {
            for (int x = 0; x < kFixtureWidth; ++x) {
                const std::uint32_t slot = target.PixelValue(x, y);
                // Transparent pixels must land in slot 0; every other pixel must land in a slot
                // holding its colour at console precision.
                if (fixture.transparent(x, y)) {
                    ASSERT_EQ(slot, 0u) << x << "," << y;
                } else {
                    ASSERT_EQ(palette[slot], Reduced(fixture.colour(x, y))) << x << "," << y;
                }
            }
        }
    }
}

TEST_F(ImportPngTest, NewColoursFillTheSlotsNoPixelUsesInOrder) {
    const Palette distinct = DistinctPalette();
    Bitmap picture(PixelFormat::k24Bit, 3, 2);
    const std::uint32_t newA = 0xF8F8F8;
    const std::uint32_t newB = 0x080808;
    // Converts a slot's console colour to 0xRRGGBB so these pixels match their existing slots
    // exactly after reduction.
    const auto rgb = [&](int slot) {
        std::uint8_t r = 0, g = 0, b = 0;
        common::ConsoleColorToRgb(distinct[static_cast<std::size_t>(slot)], r, g, b);
        return std::uint32_t{r} << 16 | std::uint32_t{g} << 8 | b;
    };
    // The pixels match slots 0, 3 and 1; the two new colours take the lowest slots those pixels
    // leave unused, 2 and 4, in scan order: newA at (1,0) comes before newB at (0,1), so newA gets
    // 2 and newB gets 4.
    const std::uint32_t rows[2][3] = {{rgb(0), newA, rgb(3)}, {newB, rgb(1), newA}};
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            picture.SetPixelValue(x, y, rows[y][x]);
        }
    }
    const auto path = WritePng("new.png", picture);
    auto target = EntryBitmap(3, 2);

    ASSERT_EQ(Import(path, target), 0);
    Palette expected = distinct;
    expected[2] = Reduced(newA);
    expected[4] = Reduced(newB);
    EXPECT_EQ(PaletteOf(target), expected);
    const std::uint32_t indices[2][3] = {{0, 2, 3}, {4, 1, 2}};
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(target.PixelValue(x, y), indices[y][x]) << x << "," << y;
        }
    }
}

TEST_F(ImportPngTest, RefusalsAreInJapaneseAndChangeNothing) {
    struct Case {
        std::string file;
        int result;
        std::string message;
    };
    // -2 covers both more than 16 colours (the count appears in the message) and content that is
    // not an image, an empty file included; -3 covers a picture smaller than the fixture size; -1
    // covers a missing file.
    const Case cases[] = {
        {testing_support::DataFile("png_rgb17.png"), -2,
         "png_rgb17.png は16色を超えています。(17色)"},
        {WriteFile("notes.png", {'h', 'e', 'l', 'l', 'o', '\n'}), -2,
         "notes.png は対応していない画像形式です。"},
        {WriteFile("empty.png", {}), -2, "empty.png は対応していない画像形式です。"},
        {WritePng("small.png", PatternBitmap(PixelFormat::k4Bit, 7, 6)), -3,
         "small.png はビットマップサイズが異なります。"},
        {dir_.File("missing.png"), -1, "missing.png にアクセスできません。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        ui_.ClearMessages();
        auto target = EntryBitmap(kFixtureWidth, kFixtureHeight);
        const auto before = Snapshot(target);
        EXPECT_EQ(Import(c.file, target), c.result);
        // Each refusal records exactly one error, and target's pixels and palette must stay as
        // they were.
        ExpectOneError(c.message);
        EXPECT_EQ(Snapshot(target), before);
    }
}

TEST_F(ImportPngTest, ADamagedPngEndsTheActionWithAJapaneseReportNamingTheFile) {
    const auto whole = common::EncodePng(PatternBitmap(PixelFormat::k4Bit, 8, 6));
    // Dropping the last 20 bytes leaves the decoder short of data; unlike the BMP test, the whole
    // report text is checked, the file name and then the reason.
    const auto path =
        WriteFile("cut.png", std::vector<std::uint8_t>(whole.begin(), whole.end() - 20));
    auto target = EntryBitmap(8, 6);
    const auto before = Snapshot(target);
    try {
        Import(path, target);
        ADD_FAILURE() << "no error";
    } catch (const common::GeneralError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "cut.png を読み込めません。ファイルが途中で切れています。");
    }
    // The report goes out only through the exception: no message, and an unchanged target.
    EXPECT_TRUE(ui_.Messages().empty());
    EXPECT_EQ(Snapshot(target), before);
}

TEST_F(ImportPngTest, TheContentDecidesNotTheName) {
    const Bitmap source = PatternBitmap(PixelFormat::k4Bit, 8, 6);
    // Each file carries the other format's extension, one of them in capitals, and must still
    // import by what its bytes are.
    const std::string pngNamedBmp = WritePng("really a png.bmp", source);
    const std::string bmpNamedPng = Write("really a bmp.PNG", source);
    for (const std::string& path : {pngNamedBmp, bmpNamedPng}) {
        SCOPED_TRACE(path);
        auto target = WorkingBitmap(8, 6);
        ASSERT_EQ(Import(path, target), 0);
        // Matching Snapshots mean both pixels and palette come from the source, so the working
        // bitmap's earlier colours are fully replaced.
        EXPECT_EQ(Snapshot(target), Snapshot(source));
    }
    EXPECT_TRUE(ui_.Messages().empty());
}

}  // namespace
