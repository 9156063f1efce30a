#include "common/ImportBitmap16.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/GeneralError.h"
#include "tests/common/PictureFixtures.h"

namespace {

using namespace picture_test;

class ImportBitmap16Test : public ImportTest {};

TEST_F(ImportBitmap16Test, TakesPaletteAndPixelsOfAnExportedBitmap) {
    const auto source = PatternBitmap(PixelFormat::k4Bit, 32, 48);
    const auto path = Write("face.bmp", source);
    auto target = WorkingBitmap(32, 48);

    ASSERT_EQ(common::ImportBitmap16(ui_, path, target), 0);
    EXPECT_TRUE(ui_.Messages().empty());
    EXPECT_EQ(target.Format(), PixelFormat::k4Bit);
    EXPECT_EQ(target.Width(), 32);
    EXPECT_EQ(target.Height(), 48);
    EXPECT_EQ(PaletteOf(target), DistinctPalette());
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 32; ++x) {
            ASSERT_EQ(target.PixelValue(x, y), PatternIndex(x, y)) << x << "," << y;
        }
    }
}

TEST_F(ImportBitmap16Test, ClearsBit15OfAReexportedPalette) {
    auto source = PatternBitmap(PixelFormat::k4Bit, 10, 14);
    auto withBit15 = DistinctPalette();
    for (auto& color : withBit15) {
        color |= 0x8000;
    }
    common::PaletteToBitmap(common::kDepth4Bit, withBit15.data(), source);
    const auto path = Write("unit.bmp", source);
    auto target = WorkingBitmap(10, 14);

    ASSERT_EQ(common::ImportBitmap16(ui_, path, target), 0);
    EXPECT_EQ(PaletteOf(target), DistinctPalette());
}

TEST_F(ImportBitmap16Test, TakesTheTopLeftOfALargerBitmap) {
    const auto path = Write("big.bmp", PatternBitmap(PixelFormat::k4Bit, 48, 64));
    auto target = WorkingBitmap(32, 48);

    ASSERT_EQ(common::ImportBitmap16(ui_, path, target), 0);
    EXPECT_EQ(target.Width(), 32);
    EXPECT_EQ(target.Height(), 48);
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 32; ++x) {
            ASSERT_EQ(target.PixelValue(x, y), PatternIndex(x, y)) << x << "," << y;
        }
    }
}

TEST_F(ImportBitmap16Test, RefusesBitmapsThatAreNot16Colours) {
    for (auto format :
         {PixelFormat::k24Bit, PixelFormat::k8Bit, PixelFormat::k1Bit, PixelFormat::k32Bit}) {
        SCOPED_TRACE(static_cast<int>(format));
        ui_.ClearMessages();
        const auto path = Write("other.bmp", PatternBitmap(format, 32, 48));
        auto target = WorkingBitmap(32, 48);
        const auto before = Snapshot(target);
        EXPECT_EQ(common::ImportBitmap16(ui_, path, target), -2);
        ExpectOneError("other.bmp は16色ビットマップではありません。");
        EXPECT_EQ(Snapshot(target), before);
    }
}

TEST_F(ImportBitmap16Test, RefusesBitmapsNarrowerOrLowerThanTheTarget) {
    struct Case {
        int width, height;
    };
    for (const auto c : {Case{31, 48}, Case{32, 47}, Case{31, 100}, Case{100, 1}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        ui_.ClearMessages();
        const auto path = Write("small.bmp", PatternBitmap(PixelFormat::k4Bit, c.width, c.height));
        auto target = WorkingBitmap(32, 48);
        const auto before = Snapshot(target);
        EXPECT_EQ(common::ImportBitmap16(ui_, path, target), -3);
        ExpectOneError("small.bmp はビットマップサイズが異なります。");
        EXPECT_EQ(Snapshot(target), before);
    }
}

TEST_F(ImportBitmap16Test, TheFormatIsCheckedBeforeTheSize) {
    const auto path = Write("tiny.bmp", PatternBitmap(PixelFormat::k8Bit, 2, 2));
    auto target = WorkingBitmap(32, 48);
    EXPECT_EQ(common::ImportBitmap16(ui_, path, target), -2);
}

TEST_F(ImportBitmap16Test, AMissingFileIsNamedWithoutItsFolder) {
    auto target = WorkingBitmap(32, 48);
    const auto before = Snapshot(target);
    EXPECT_EQ(common::ImportBitmap16(ui_, dir_.File("missing.bmp"), target), -1);
    ExpectOneError("missing.bmp にアクセスできません。");
    EXPECT_EQ(Snapshot(target), before);
}

TEST_F(ImportBitmap16Test, ADamagedFileEndsTheActionWithTheTargetUnchanged) {
    const auto whole = common::EncodeBmp(PatternBitmap(PixelFormat::k4Bit, 32, 48));
    const std::vector<std::vector<std::uint8_t>> damaged = {
        {'B', 'M'},
        std::vector<std::uint8_t>(whole.begin(), whole.begin() + 60),
    };
    for (std::size_t i = 0; i < damaged.size(); ++i) {
        SCOPED_TRACE(i);
        const auto path = dir_.File("damaged.bmp");
        WriteBytes(path, damaged[i]);
        auto target = WorkingBitmap(32, 48);
        const auto before = Snapshot(target);
        try {
            common::ImportBitmap16(ui_, path, target);
            ADD_FAILURE() << "no error";
        } catch (const common::GeneralError& error) {
            // The general report names the file and says why, in Japanese.
            EXPECT_EQ(std::string(error.what()).rfind("damaged.bmp を読み込めません。", 0), 0u)
                << error.what();
        }
        EXPECT_TRUE(ui_.Messages().empty());
        EXPECT_EQ(Snapshot(target), before);
    }
}

TEST_F(ImportBitmap16Test, ReducesColoursAndMatchesPixelsToTheReducedPalette) {
    Bitmap source(PixelFormat::k4Bit, 4, 2);
    // Entry 1 (7, 7, 7) reduces to black, entry 2 (8, 8, 8) stays; the rest are far away.
    const RgbQuad table[16] = {
        {0, 0, 0, 0},     {7, 7, 7, 0},       {8, 8, 8, 0},     {0, 0, 255, 0},
        {0, 255, 0, 0},   {255, 0, 0, 0},     {255, 255, 0, 0}, {0, 255, 255, 0},
        {255, 0, 255, 0}, {255, 255, 255, 0}, {132, 0, 0, 0},   {0, 132, 0, 0},
        {0, 0, 132, 0},   {132, 132, 0, 0},   {0, 132, 132, 0}, {132, 0, 132, 0},
    };
    source.SetColorTable(0, 16, table);
    const std::uint32_t indices[2][4] = {{0, 1, 2, 3}, {1, 1, 9, 2}};
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            source.SetPixelValue(x, y, indices[y][x]);
        }
    }
    const auto path = Write("greys.bmp", source);
    auto target = WorkingBitmap(4, 2);

    ASSERT_EQ(common::ImportBitmap16(ui_, path, target), 0);
    const auto palette = PaletteOf(target);
    EXPECT_EQ(palette[1], 0x0000);
    EXPECT_EQ(palette[2], 0x0421);
    EXPECT_EQ(palette[9], 0x7FFF);
    // (7, 7, 7) is nearer to the kept (8, 8, 8) than to black.
    const std::uint32_t expected[2][4] = {{0, 2, 2, 3}, {2, 2, 9, 2}};
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(target.PixelValue(x, y), expected[y][x]) << x << "," << y;
        }
    }
}

}  // namespace
