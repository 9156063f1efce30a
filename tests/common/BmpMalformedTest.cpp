#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "common/BmpFile.h"
#include "tests/support/ExactCopy.h"

namespace {

using common::Bitmap;
using common::BmpStatus;
using common::PixelFormat;
using common::RgbQuad;

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kOffsetField = 10;
constexpr std::size_t kHeaderSizeField = 14;
constexpr std::size_t kWidthField = 18;
constexpr std::size_t kHeightField = 22;
constexpr std::size_t kPlanesField = 26;
constexpr std::size_t kBitsField = 28;
constexpr std::size_t kCompressionField = 30;
constexpr std::size_t kColorsUsedField = 46;

void Put16(Bytes& file, std::size_t at, std::uint32_t value) {
    file[at] = static_cast<std::uint8_t>(value);
    file[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void Put32(Bytes& file, std::size_t at, std::uint32_t value) {
    Put16(file, at, value & 0xFFFF);
    Put16(file, at + 2, value >> 16);
}

// A valid 7 x 5 file of `format` with a full colour table.
Bytes ValidFile(PixelFormat format = PixelFormat::k4Bit) {
    Bitmap bitmap(format, 7, 5);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 7; ++x) {
            bitmap.SetPixelValue(x, y, static_cast<std::uint32_t>(x + y));
        }
    }
    return common::EncodeBmp(bitmap);
}

std::uint32_t Get32(const Bytes& file, std::size_t at) {
    return file[at] | file[at + 1] << 8 | file[at + 2] << 16 |
           static_cast<std::uint32_t>(file[at + 3]) << 24;
}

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
    file.resize(Get32(file, kOffsetField));
    file.insert(file.end(), data.begin(), data.end());
    Put32(file, 2, static_cast<std::uint32_t>(file.size()));
    Put32(file, kCompressionField, format == PixelFormat::k4Bit ? 2 : 1);
    Put32(file, 34, static_cast<std::uint32_t>(data.size()));
    return file;
}

// A 16-bit file with a 40-byte header followed by three bit-field masks.
Bytes BitfieldsFile(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
    Bytes file = ValidFile(PixelFormat::k8Bit);  // 7 x 5 at one byte a pixel: 8 bytes a row
    const Bytes pixels(file.end() - 40, file.end());
    file.resize(54);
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
    Put32(file, kColorsUsedField, 0);
    return file;
}

Bytes OversizedOs2File() {
    Bytes file = ValidFile();
    file.insert(file.begin() + 54, 24, 0);
    Put32(file, kHeaderSizeField, 64);
    Put32(file, kOffsetField, Get32(file, kOffsetField) + 24);
    return file;
}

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
common::BmpResult DecodeExact(const Bytes& file, Bitmap& out) {
    return common::DecodeBmp(testing_support::ExactCopy(file).Bytes(), out);
}

struct Case {
    const char* what;
    Bytes file;
    const char* cause;  // a part of the expected reason
};

TEST(BmpMalformedTest, DamagedFilesAreRefusedWithAReasonAndLeaveTheBitmapAlone) {
    const Bytes valid = ValidFile();
    const Case cases[] = {
        {"empty", {}, "truncated"},
        {"one byte", {'B'}, "truncated"},
        {"file header only", Cut(valid, 14), "truncated"},
        {"info header cut", Cut(valid, 40), "truncated"},
        {"core header cut", Cut(With(valid, kHeaderSizeField, 12), 20), "truncated"},
        {"bad magic", With(valid, 0, 0x4E42), "signature"},
        {"header size 20", With(valid, kHeaderSizeField, 20), "unsupported header size 20"},
        {"header size 0", With(valid, kHeaderSizeField, 0), "unsupported header size 0"},
        {"header size huge", With(valid, kHeaderSizeField, 0xFFFFFFF0), "unsupported header size"},
        {"width 0", With(valid, kWidthField, 0), "width 0"},
        {"negative width", With(valid, kWidthField, static_cast<std::uint32_t>(-7)), "width -7"},
        {"width 100000", With(valid, kWidthField, 100000), "width 100000"},
        {"height 0", With(valid, kHeightField, 0), "height 0"},
        {"height INT_MIN", With(valid, kHeightField, 0x80000000u), "height -2147483648"},
        {"height 40000", With(valid, kHeightField, 40000), "height 40000"},
        {"w*h too large",
         With(With(With(valid, kWidthField, 32768), kHeightField, 32768), kBitsField - 2,
              1u | 32u << 16),
         "too large"},
        {"pixel offset past the end",
         With(valid, kOffsetField, static_cast<std::uint32_t>(valid.size() + 1)),
         "past the end of the file"},
        {"pixel offset huge", With(valid, kOffsetField, 0xFFFFFFFF), "past the end of the file"},
        {"pixel offset inside headers", With(valid, kOffsetField, 20), "inside the headers"},
        {"pixel data truncated", Cut(valid, valid.size() - 1), "pixel data runs past"},
        {"bpp 7", With(valid, kBitsField - 2, 1u | 7u << 16), "bit depth 7"},
        {"bpp 0", With(valid, kBitsField - 2, 1u | 0u << 16), "bit depth 0"},
        {"planes 2", With(valid, kPlanesField, 2u | 4u << 16), "planes"},
        {"colours used 17", With(valid, kColorsUsedField, 17), "colour table has 17"},
        {"colours used huge", With(valid, kColorsUsedField, 0xFFFFFFFF), "colour table has"},
        {"JPEG compression", With(valid, kCompressionField, 4), "unsupported compression 4"},
        {"RLE8 on 4 bits", With(valid, kCompressionField, 1), "unsupported compression 1"},
        {"bit fields on 4 bits", With(valid, kCompressionField, 3), "unsupported compression 3"},
        {"OS/2 Huffman", With(OversizedOs2File(), kCompressionField, 3),
         "unsupported compression 3"},
        {"RLE top-down", With(RleFile({0, 1}), kHeightField, static_cast<std::uint32_t>(-5)),
         "top-down"},
        {"RLE run past the padded row", RleFile({9, 0x11, 0, 1}), "past the end of a row"},
        {"RLE runs adding up past row end", RleFile({4, 0x11, 5, 0x11, 0, 1}),
         "past the end of a row"},
        {"RLE absolute run past row end", RleFile({0, 9, 1, 2, 3, 4, 5, 0, 0, 1}),
         "past the end of a row"},
        {"RLE8 absolute run past row end",
         RleFile({0, 9, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 1}, PixelFormat::k8Bit),
         "past the end of a row"},
        {"RLE delta above the image", RleFile({0, 2, 0, 5, 0, 1}), "delta"},
        {"RLE delta past the row", RleFile({0, 2, 9, 0, 0, 1}), "delta"},
        {"RLE delta after runs", RleFile({5, 0x22, 0, 2, 4, 0, 0, 1}), "delta"},
        {"RLE run past the last row", RleFile(Append(Rows(5, {0, 0}), {2, 0x11, 0, 1})),
         "past the last row"},
        {"RLE end of line past the last row", RleFile(Append(Rows(6, {0, 0}), {0, 1})),
         "past the last row"},
        {"RLE without end code", RleFile({7, 0x12, 0, 0}), "end-of-bitmap"},
        {"RLE without any data", RleFile({}), "end-of-bitmap"},
        {"RLE absolute run cut short", RleFile({0, 5, 0x12}), "end-of-bitmap"},
        {"RLE delta cut short", RleFile({0, 2, 1}), "end-of-bitmap"},
        {"RLE end code claiming a huge image",
         With(With(RleFile({0, 1}), kWidthField, 8000), kHeightField, 8000), "too short"},
        {"bit field mask not contiguous", BitfieldsFile(0x7C00, 0x0303, 0x001F), "mask 0x00000303"},
        {"16-bit mask wider than a pixel", BitfieldsFile(0x1F0000, 0x03E0, 0x001F), "mask"},
        {"bit field masks cut", Cut(BitfieldsFile(0x7C00, 0x03E0, 0x001F), 60), "masks"},
        {"bit field pixels cut", Cut(BitfieldsFile(0x7C00, 0x03E0, 0x001F), 66 + 70),
         "pixel data runs past"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bitmap bitmap(PixelFormat::k8Bit, 3, 2);
        bitmap.SetPixelValue(1, 1, 42);
        const RgbQuad entry{1, 2, 3, 0};
        bitmap.SetColorTable(42, 1, &entry);
        const common::BmpResult result = DecodeExact(c.file, bitmap);
        EXPECT_EQ(result.status, BmpStatus::kMalformed);
        EXPECT_NE(result.cause.find(c.cause), std::string::npos) << result.cause;
        EXPECT_EQ(bitmap.Format(), PixelFormat::k8Bit);
        EXPECT_EQ(bitmap.Width(), 3);
        EXPECT_EQ(bitmap.PixelColor(1, 1), 0x030201u);
    }
}

TEST(BmpMalformedTest, SloppyButReadableFilesAreAccepted) {
    // The pixel offset cuts the colour table to its first three entries; the rest are black.
    Bytes shortTable = ValidFile();
    const Bytes pixels(shortTable.end() - 20, shortTable.end());
    shortTable.resize(54 + 3 * 4);
    shortTable.insert(shortTable.end(), pixels.begin(), pixels.end());
    Put32(shortTable, kOffsetField, 54 + 3 * 4);
    Put32(shortTable, 2, static_cast<std::uint32_t>(shortTable.size()));
    Bitmap bitmap;
    common::BmpResult result = DecodeExact(shortTable, bitmap);
    ASSERT_TRUE(result.ok()) << result.cause;
    EXPECT_EQ(bitmap.ColorTableSize(), 16);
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
    EXPECT_EQ(bitmap.PixelValue(6, 4), 1u);
    EXPECT_EQ(bitmap.PixelValue(5, 1), 2u);
    EXPECT_EQ(bitmap.PixelValue(0, 0), 0u);
    result = DecodeExact(RleFile({0, 1}), bitmap);
    ASSERT_TRUE(result.ok()) << result.cause;

    // Runs over the whole stored row, padding included, as some writers make them: the pixels
    // in the padding are dropped.
    result = DecodeExact(RleFile(Append(Rows(5, {8, 0x34, 0, 0}), {0, 1})), bitmap);
    ASSERT_TRUE(result.ok()) << result.cause;
    EXPECT_EQ(bitmap.PixelValue(6, 0), 3u);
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
