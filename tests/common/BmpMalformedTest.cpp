/*
 * Builds damaged and merely sloppy BMP files from one valid 7 x 5 encoding and checks how
 * DecodeBmp treats each. The helpers write little-endian fields at fixed header offsets, rebuild
 * the pixel section as RLE or 16-bit bit-field data, or cut the file short. DecodeExact then hands
 * each file to the decoder as an exact-size copy. The first test expects every damaged file to be
 * refused as malformed, with a cause holding a given fragment, and the target bitmap to keep its
 * earlier format, width and colour. The second test expects short tables, unpadded rows,
 * incomplete RLE and odd optional fields to decode.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "common/BmpFile.h"
#include "tests/support/ExactCopy.h"

namespace {

using common::Bitmap;
using common::ImageStatus;
using common::PixelFormat;
using common::RgbQuad;

using Bytes = std::vector<std::uint8_t>;

// Byte offsets of header fields in the standard BMP layout: the file header takes 14 bytes, so the
// info header's size field sits at 14 and its width at 14 + 4 = 18.
constexpr std::size_t kOffsetField = 10;
constexpr std::size_t kHeaderSizeField = 14;
constexpr std::size_t kWidthField = 18;
constexpr std::size_t kHeightField = 22;
constexpr std::size_t kPlanesField = 26;
constexpr std::size_t kBitsField = 28;
constexpr std::size_t kCompressionField = 30;
constexpr std::size_t kColorsUsedField = 46;

// Writes the low byte first, so 0x1234 at offset 10 gives file[10] = 0x34 and file[11] = 0x12;
// bits above 16 are dropped, and at + 1 must lie inside the vector.
void Put16(Bytes& file, std::size_t at, std::uint32_t value) {
    file[at] = static_cast<std::uint8_t>(value);
    file[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

// Two little-endian halves; the tests also use it at kBitsField - 2 to set planes (low half) and
// bit depth (high half) in one call, e.g. 1u | 7u << 16 gives one plane of 7 bits.
void Put32(Bytes& file, std::size_t at, std::uint32_t value) {
    Put16(file, at, value & 0xFFFF);
    Put16(file, at + 2, value >> 16);
}

// A valid 7 x 5 file of `format` with a full colour table.
Bytes ValidFile(PixelFormat format = PixelFormat::k4Bit) {
    Bitmap bitmap(format, 7, 5);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 7; ++x) {
            // Values x + y run from 0 to 10, so they fit a 16-entry table and pixel (6, 4) holds
            // 10.
            bitmap.SetPixelValue(x, y, static_cast<std::uint32_t>(x + y));
        }
    }
    return common::EncodeBmp(bitmap);
}

// The top byte is widened to 32 bits before the shift, because a promoted uint8_t is an int and
// shifting 0x80 or more into bit 31 would overflow it.
std::uint32_t Get32(const Bytes& file, std::size_t at) {
    return file[at] | file[at + 1] << 8 | file[at + 2] << 16 |
           static_cast<std::uint32_t>(file[at + 3]) << 24;
}

// Takes the file by value, so each case edits its own copy and nested With calls stack their
// edits.
Bytes With(Bytes file, std::size_t at, std::uint32_t value) {
    Put32(file, at, value);
    return file;
}

Bytes Cut(Bytes file, std::size_t size) {
    file.resize(size);
    return file;
}

// The 7 x 5 file with its pixels replaced by RLE data (RLE4 for 4 bits, RLE8 for 8).
Bytes RleFile(const Bytes& data, PixelFormat format = PixelFormat::k4Bit) {
    Bytes file = ValidFile(format);
    // Keeps the headers and colour table by truncating at the pixel offset, then appends the RLE
    // bytes there.
    file.resize(Get32(file, kOffsetField));
    file.insert(file.end(), data.begin(), data.end());
    // Offset 2 is the file-size field, and offset 34 is the image-size field, set to the RLE byte
    // count.
    Put32(file, 2, static_cast<std::uint32_t>(file.size()));
    // Compression 2 is RLE4 and 1 is RLE8 in the BMP format.
    Put32(file, kCompressionField, format == PixelFormat::k4Bit ? 2 : 1);
    Put32(file, 34, static_cast<std::uint32_t>(data.size()));
    return file;
}

// A 16-bit file with a 40-byte header followed by three bit-field masks.
Bytes BitfieldsFile(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
    Bytes file = ValidFile(PixelFormat::k8Bit);  // 7 x 5 at one byte a pixel: 8 bytes a row
    // The last 40 bytes are the 8-bit pixels: 5 rows of 8 bytes each.
    const Bytes pixels(file.end() - 40, file.end());
    // Keeps only the 14-byte file header and 40-byte info header, dropping the 8-bit colour table.
    file.resize(54);
    // Three 4-byte masks follow the header, so the pixels start at 54 + 12 = 66, the offset set
    // below.
    for (const std::uint32_t mask : {red, green, blue}) {
        file.resize(file.size() + 4);
        Put32(file, file.size() - 4, mask);
    }
    // 7 pixels of two bytes need 16 bytes a row: twice the 8-bit rows.
    file.insert(file.end(), pixels.begin(), pixels.end());
    file.insert(file.end(), pixels.begin(), pixels.end());
    Put32(file, 2, static_cast<std::uint32_t>(file.size()));
    Put32(file, kOffsetField, 66);
    Put16(file, kBitsField, 16);
    Put32(file, kCompressionField, 3);
    // A colours-used count of 0, with 16 bits a pixel, means no colour table is read.
    Put32(file, kColorsUsedField, 0);
    return file;
}

// Inserts 24 zero bytes after the 40-byte info header and declares a 64-byte header, moving the
// pixel offset by 24 so the table and pixels stay where the offset points.
Bytes OversizedOs2File() {
    Bytes file = ValidFile();
    file.insert(file.begin() + 54, 24, 0);
    Put32(file, kHeaderSizeField, 64);
    Put32(file, kOffsetField, Get32(file, kOffsetField) + 24);
    return file;
}

// Repeats one row of codes, e.g. Rows(5, {0, 0}) gives five RLE end-of-line codes.
Bytes Rows(int count, Bytes row) {
    Bytes out;
    for (int i = 0; i < count; ++i) {
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

Bytes Append(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Decodes from an exact copy, so a read past the end of the file is caught by the sanitizers.
common::ImageResult DecodeExact(const Bytes& file, Bitmap& out) {
    // The copy is exactly the file's size, so any byte read beyond it lands outside the
    // allocation.
    return common::DecodeBmp(testing_support::ExactCopy(file).Bytes(), out);
}

// `what` labels the trace for each case; `cause` only has to appear somewhere in the decoder's
// cause text.
struct Case {
    const char* what;
    Bytes file;
    const char* cause;  // a part of the expected reason
};

TEST(BmpMalformedTest, DamagedFilesAreRefusedWithAReasonAndLeaveTheBitmapAlone) {
    const Bytes valid = ValidFile();
    // Worked cases: with 4 bits a pixel a 7-wide row is stored in 4 bytes, or 8 pixels, so a run
    // of 9 overflows it; 32768 x 32768 at 32 bits needs 4 GiB; six end-of-line codes step past
    // five rows; 0x0303 sets bits 0, 1, 8 and 9, so it is not one block; cutting at 60 keeps 6 of
    // the 12 mask bytes, and at 66 + 70 keeps 70 of the 80 pixel bytes.
    const Case cases[] = {
        {"empty", {}, "途中で切れています"},
        {"one byte", {'B'}, "途中で切れています"},
        {"file header only", Cut(valid, 14), "途中で切れています"},
        {"info header cut", Cut(valid, 40), "途中で切れています"},
        {"core header cut", Cut(With(valid, kHeaderSizeField, 12), 20), "途中で切れています"},
        {"bad magic", With(valid, 0, 0x4E42), "\"BM\""},
        {"header size 20", With(valid, kHeaderSizeField, 20), "ヘッダーサイズです（20）"},
        {"header size 0", With(valid, kHeaderSizeField, 0), "ヘッダーサイズです（0）"},
        {"header size huge", With(valid, kHeaderSizeField, 0xFFFFFFF0), "ヘッダーサイズ"},
        {"幅です（0）", With(valid, kWidthField, 0), "幅です（0）"},
        {"negative width", With(valid, kWidthField, static_cast<std::uint32_t>(-7)),
         "幅です（-7）"},
        {"幅です（100000）", With(valid, kWidthField, 100000), "幅です（100000）"},
        {"高さです（0）", With(valid, kHeightField, 0), "高さです（0）"},
        {"height INT_MIN", With(valid, kHeightField, 0x80000000u), "高さです（-2147483648）"},
        {"高さです（40000）", With(valid, kHeightField, 40000), "高さです（40000）"},
        {"w*h too large",
         With(With(With(valid, kWidthField, 32768), kHeightField, 32768), kBitsField - 2,
              1u | 32u << 16),
         "大きすぎます"},
        {"pixel offset past the end",
         With(valid, kOffsetField, static_cast<std::uint32_t>(valid.size() + 1)),
         "位置がファイルの終わり"},
        {"pixel offset huge", With(valid, kOffsetField, 0xFFFFFFFF), "位置がファイルの終わり"},
        {"pixel offset inside headers", With(valid, kOffsetField, 20), "ヘッダーの中"},
        {"pixel data truncated", Cut(valid, valid.size() - 1), "画素データがファイルの終わり"},
        {"bpp 7", With(valid, kBitsField - 2, 1u | 7u << 16), "色深度です（7）"},
        {"bpp 0", With(valid, kBitsField - 2, 1u | 0u << 16), "色深度です（0）"},
        {"planes 2", With(valid, kPlanesField, 2u | 4u << 16), "カラープレーン"},
        {"colours used 17", With(valid, kColorsUsedField, 17), "カラーテーブルの 17 色"},
        {"colours used huge", With(valid, kColorsUsedField, 0xFFFFFFFF), "カラーテーブルの"},
        {"JPEG compression", With(valid, kCompressionField, 4), "圧縮 4、"},
        {"RLE8 on 4 bits", With(valid, kCompressionField, 1), "圧縮 1、"},
        {"bit fields on 4 bits", With(valid, kCompressionField, 3), "圧縮 3、"},
        {"OS/2 Huffman", With(OversizedOs2File(), kCompressionField, 3), "圧縮 3、"},
        {"RLE top-down", With(RleFile({0, 1}), kHeightField, static_cast<std::uint32_t>(-5)),
         "上から下"},
        {"RLE run past the padded row", RleFile({9, 0x11, 0, 1}), "行の終わり"},
        {"RLE runs adding up past row end", RleFile({4, 0x11, 5, 0x11, 0, 1}), "行の終わり"},
        {"RLE absolute run past row end", RleFile({0, 9, 1, 2, 3, 4, 5, 0, 0, 1}), "行の終わり"},
        {"RLE8 absolute run past row end",
         RleFile({0, 9, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 1}, PixelFormat::k8Bit), "行の終わり"},
        {"RLE delta above the image", RleFile({0, 2, 0, 5, 0, 1}), "RLE の移動"},
        {"RLE delta past the row", RleFile({0, 2, 9, 0, 0, 1}), "RLE の移動"},
        {"RLE delta after runs", RleFile({5, 0x22, 0, 2, 4, 0, 0, 1}), "RLE の移動"},
        {"RLE run past the last row", RleFile(Append(Rows(5, {0, 0}), {2, 0x11, 0, 1})),
         "最後の行"},
        {"RLE end of line past the last row", RleFile(Append(Rows(6, {0, 0}), {0, 1})), "最後の行"},
        {"RLE without end code", RleFile({7, 0x12, 0, 0}), "終端コード"},
        {"RLE without any data", RleFile({}), "終端コード"},
        {"RLE absolute run cut short", RleFile({0, 5, 0x12}), "終端コード"},
        {"RLE delta cut short", RleFile({0, 2, 1}), "終端コード"},
        {"RLE end code claiming a huge image",
         With(With(RleFile({0, 1}), kWidthField, 8000), kHeightField, 8000), "短すぎます"},
        {"bit field mask not contiguous", BitfieldsFile(0x7C00, 0x0303, 0x001F),
         "マスクです（0x00000303）"},
        {"16-bit mask wider than a pixel", BitfieldsFile(0x1F0000, 0x03E0, 0x001F), "マスク"},
        {"bit field masks cut", Cut(BitfieldsFile(0x7C00, 0x03E0, 0x001F), 60), "マスクがファイル"},
        {"bit field pixels cut", Cut(BitfieldsFile(0x7C00, 0x03E0, 0x001F), 66 + 70),
         "画素データがファイルの終わり"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The target starts with a different format, size and colour, so any partial write before
        // the refusal would show.
        Bitmap bitmap(PixelFormat::k8Bit, 3, 2);
        bitmap.SetPixelValue(1, 1, 42);
        const RgbQuad entry{1, 2, 3, 0};
        // Entry 42 holds 1, 2, 3, so pixel (1, 1) reads 0x030201 only while both the old pixel and
        // the old table survive.
        bitmap.SetColorTable(42, 1, &entry);
        const common::ImageResult result = DecodeExact(c.file, bitmap);
        EXPECT_EQ(result.status, ImageStatus::kMalformed);
        EXPECT_NE(result.cause.find(c.cause), std::string::npos) << result.cause;
        EXPECT_EQ(bitmap.Format(), PixelFormat::k8Bit);
        EXPECT_EQ(bitmap.Width(), 3);
        EXPECT_EQ(bitmap.PixelColor(1, 1), 0x030201u);
    }
}

TEST(BmpMalformedTest, SloppyButReadableFilesAreAccepted) {
    // The pixel offset cuts the colour table to its first three entries; the rest are black.
    Bytes shortTable = ValidFile();
    // The last 20 bytes are the 4-bit pixels: 5 rows of 4 bytes.
    const Bytes pixels(shortTable.end() - 20, shortTable.end());
    // Keeps the 54 header bytes plus three 4-byte table entries, then puts the pixels right after
    // them.
    shortTable.resize(54 + 3 * 4);
    shortTable.insert(shortTable.end(), pixels.begin(), pixels.end());
    Put32(shortTable, kOffsetField, 54 + 3 * 4);
    Put32(shortTable, 2, static_cast<std::uint32_t>(shortTable.size()));
    Bitmap bitmap;
    common::ImageResult result = DecodeExact(shortTable, bitmap);
    ASSERT_TRUE(result.ok()) << result.cause;
    // The table still reports all 16 entries; those past the third come back black.
    EXPECT_EQ(bitmap.ColorTableSize(), 16);
    // The pixel value survives as 6 + 4 = 10 even though entry 10 lies beyond the stored table.
    EXPECT_EQ(bitmap.PixelValue(6, 4), 10u);

    // The last row without its padding.
    const Bytes unpadded =
        Cut(ValidFile(PixelFormat::k8Bit), ValidFile(PixelFormat::k8Bit).size() - 1);
    result = DecodeExact(unpadded, bitmap);
    ASSERT_TRUE(result.ok()) << result.cause;
    EXPECT_EQ(bitmap.PixelValue(6, 0), 6u);

    // RLE data that ends every row, the last one too, before the end-of-bitmap code; a delta
    // to the very end of a row; the rest of the rows left out.
    result =
        DecodeExact(RleFile(Append(Rows(4, {7, 0x12, 0, 0}), {0, 2, 7, 0, 0, 0, 0, 1})), bitmap);
    ASSERT_TRUE(result.ok()) << result.cause;
    // The first RLE row fills y = 4, so the even x = 6 gets 1, odd x = 5 at y = 1 gets 2, and the
    // row y = 0 that was never written stays 0.
    EXPECT_EQ(bitmap.PixelValue(6, 4), 1u);
    EXPECT_EQ(bitmap.PixelValue(5, 1), 2u);
    EXPECT_EQ(bitmap.PixelValue(0, 0), 0u);
    // An end-of-bitmap code alone is enough; every pixel stays at 0.
    result = DecodeExact(RleFile({0, 1}), bitmap);
    ASSERT_TRUE(result.ok()) << result.cause;

    // Runs over the whole stored row, padding included, as some writers make them: the pixels
    // in the padding are dropped.
    result = DecodeExact(RleFile(Append(Rows(5, {8, 0x34, 0, 0}), {0, 1})), bitmap);
    ASSERT_TRUE(result.ok()) << result.cause;
    EXPECT_EQ(bitmap.PixelValue(6, 0), 3u);
    // Each absolute run of 8 bytes spans the padded 8-bit row, so pixel (6, 2) gets the seventh
    // byte, 7.
    result = DecodeExact(
        RleFile(Append(Rows(5, {0, 8, 1, 2, 3, 4, 5, 6, 7, 8, 0, 0}), {0, 1}), PixelFormat::k8Bit),
        bitmap);
    ASSERT_TRUE(result.ok()) << result.cause;
    EXPECT_EQ(bitmap.PixelValue(6, 2), 7u);

    // A header's resolution, image size and important-colour fields are not trusted.
    Bytes ignored = With(With(ValidFile(), 34, 0xFFFFFFFF), 38, 0xFFFFFFFF);
    result = DecodeExact(With(ignored, 50, 0xFFFFFFFF), bitmap);
    ASSERT_TRUE(result.ok()) << result.cause;
}

}  // namespace
