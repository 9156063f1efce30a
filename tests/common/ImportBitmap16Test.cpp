/*
 * Tests ImportBitmap16, which loads a bitmap file into the caller's picture when the file is a
 * 16-colour bitmap at least as wide and as high as the size it is given. Each test writes a file
 * into the fixture's folder and passes in a picture that is already filled. It then checks the
 * return code, the messages the scripted interaction recorded, and the picture. Success returns 0
 * with no message and a picture with the file's own size, colours and pixels. A refusal returns
 * -1, -2 or -3 with exactly one error message and leaves the picture byte for byte as it was. A
 * damaged file throws GeneralError instead.
 */
#include "common/ImportBitmap16.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/GeneralError.h"
#include "tests/common/PictureFixtures.h"

namespace {

using namespace picture_test;

// What the caller's picture holds before the import: a refusal must leave it so.
Bitmap EarlierPicture() {
    // Every palette slot is 0x7FFF and every pixel is index 7, so any write by the import shows up
    // when two Snapshots are compared.
    Bitmap earlier(PixelFormat::k4Bit, 6, 4);
    Palette palette{};
    palette.fill(0x7FFF);
    common::PaletteToBitmap(common::kDepth4Bit, palette.data(), earlier);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            earlier.SetPixelValue(x, y, 7);
        }
    }
    return earlier;
}

class ImportBitmap16Test : public ImportTest {};

TEST_F(ImportBitmap16Test, GivesTheFileAsDecodedWithItsOwnSizeAndColours) {
    struct Case {
        int width, height;
    };
    // The entry's own size, and a larger file whose top-left part the import will use.
    for (const auto c : {Case{32, 48}, Case{48, 64}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const auto path = Write("face.bmp", PatternBitmap(PixelFormat::k4Bit, c.width, c.height));
        Bitmap picture = EarlierPicture();

        // 32x48 is a lower bound, not an exact size: in the 48x64 case the picture comes back
        // 48x64, the whole file and not a crop.
        ASSERT_EQ(common::ImportBitmap16(ui_, path, 32, 48, DistinctPalette(), picture), 0);
        EXPECT_TRUE(ui_.Messages().empty());
        EXPECT_EQ(picture.Format(), PixelFormat::k4Bit);
        EXPECT_EQ(picture.Width(), c.width);
        EXPECT_EQ(picture.Height(), c.height);
        EXPECT_EQ(PaletteOf(picture), DistinctPalette());
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                ASSERT_EQ(picture.PixelValue(x, y), PatternIndex(x, y)) << x << "," << y;
            }
        }
    }
}

TEST_F(ImportBitmap16Test, RefusesBitmapsThatAreNot16Colours) {
    for (auto format :
         {PixelFormat::k24Bit, PixelFormat::k8Bit, PixelFormat::k1Bit, PixelFormat::k32Bit}) {
        // The enum is cast to int so the trace prints a number.
        SCOPED_TRACE(static_cast<int>(format));
        ui_.ClearMessages();
        const auto path = Write("other.bmp", PatternBitmap(format, 32, 48));
        auto picture = EarlierPicture();
        const auto before = Snapshot(picture);
        // Any depth other than 4 bits gets -2, and the message names the file without its folder.
        EXPECT_EQ(common::ImportBitmap16(ui_, path, 32, 48, DistinctPalette(), picture), -2);
        ExpectOneError("other.bmp は16色ビットマップではありません。");
        EXPECT_EQ(Snapshot(picture), before);
    }
}

TEST_F(ImportBitmap16Test, RefusesBitmapsNarrowerOrLowerThanTheTarget) {
    struct Case {
        int width, height;
    };
    // Each case is short in at least one dimension; {31, 100} shows that extra height cannot make
    // up for a width one short, and {100, 1} shows the reverse.
    for (const auto c : {Case{31, 48}, Case{32, 47}, Case{31, 100}, Case{100, 1}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        ui_.ClearMessages();
        const auto path = Write("small.bmp", PatternBitmap(PixelFormat::k4Bit, c.width, c.height));
        auto picture = EarlierPicture();
        const auto before = Snapshot(picture);
        EXPECT_EQ(common::ImportBitmap16(ui_, path, 32, 48, DistinctPalette(), picture), -3);
        ExpectOneError("small.bmp はビットマップサイズが異なります。");
        EXPECT_EQ(Snapshot(picture), before);
    }
}

// A 2x2 8-bit file fails both checks, so getting -2 rather than -3 pins the format check as the
// first.
TEST_F(ImportBitmap16Test, TheFormatIsCheckedBeforeTheSize) {
    const auto path = Write("tiny.bmp", PatternBitmap(PixelFormat::k8Bit, 2, 2));
    auto picture = EarlierPicture();
    EXPECT_EQ(common::ImportBitmap16(ui_, path, 32, 48, DistinctPalette(), picture), -2);
}

TEST_F(ImportBitmap16Test, AMissingFileIsNamedWithoutItsFolder) {
    auto picture = EarlierPicture();
    const auto before = Snapshot(picture);
    // dir_.File gives a full path, yet the expected message carries only the file name.
    EXPECT_EQ(
        common::ImportBitmap16(ui_, dir_.File("missing.bmp"), 32, 48, DistinctPalette(), picture),
        -1);
    ExpectOneError("missing.bmp にアクセスできません。");
    EXPECT_EQ(Snapshot(picture), before);
}

TEST_F(ImportBitmap16Test, ADamagedFileEndsTheActionWithTheTargetUnchanged) {
    // Two damaged inputs: the two signature bytes alone, and the first 60 bytes of a valid 32x48
    // encoding.
    const auto whole = common::EncodeBmp(PatternBitmap(PixelFormat::k4Bit, 32, 48));
    const std::vector<std::vector<std::uint8_t>> damaged = {
        {'B', 'M'},
        std::vector<std::uint8_t>(whole.begin(), whole.begin() + 60),
    };
    for (std::size_t i = 0; i < damaged.size(); ++i) {
        SCOPED_TRACE(i);
        const auto path = dir_.File("damaged.bmp");
        WriteBytes(path, damaged[i]);
        auto picture = EarlierPicture();
        const auto before = Snapshot(picture);
        // A damaged file is not a refusal with a code: the import throws, so reaching ADD_FAILURE
        // means no exception came.
        try {
            common::ImportBitmap16(ui_, path, 32, 48, DistinctPalette(), picture);
            ADD_FAILURE() << "no error";
        } catch (const common::GeneralError& error) {
            // The general report names the file and says why, in Japanese.
            EXPECT_EQ(std::string(error.what()).rfind("damaged.bmp を読み込めません。", 0), 0u)
                << error.what();
        }
        // The report travels only in the exception, never through ui_, and the picture must still
        // be untouched.
        EXPECT_TRUE(ui_.Messages().empty());
        EXPECT_EQ(Snapshot(picture), before);
    }
}

}  // namespace
