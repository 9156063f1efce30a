/*
 * Checks the PNG reader and writer. Fixture files must load into exactly the indices, colours and
 * transparency they were made from. Random bitmaps of every pixel format must survive EncodePng
 * followed by DecodePng, and the writer's header and palette bytes are checked at fixed offsets. A
 * set of chunk helpers splits an encoded file into chunks, lets a test alter one, and rebuilds the
 * file with freshly computed CRCs, so damage can reach the decoder's checks that lie past the
 * checksum. Each damaged file must be refused as malformed with a Japanese cause and must leave
 * the caller's preset Picture untouched.
 */
#include "common/PngFile.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "common/ImageFile.h"
#include "tests/common/PictureFixtures.h"
#include "tests/support/ExactCopy.h"

namespace {

using common::Bitmap;
using common::ImageStatus;
using common::Picture;
using common::PixelFormat;
using common::RgbQuad;
using picture_test::kFixtureHeight;
using picture_test::kFixtureWidth;
using picture_test::PngFixture;
using picture_test::PngFixtures;
using Bytes = std::vector<std::uint8_t>;

// Each fixture is loaded from disk through the general image loader, so format detection is
// covered as well as decoding. Indexed fixtures must stay 8-bit and keep their table size; all
// others must become 32-bit.
TEST(PngFileTest, EveryKindOfPngShowsThePictureItWasMadeFrom) {
    for (const PngFixture& fixture : PngFixtures()) {
        // Names the fixture in every failure message inside this iteration.
        SCOPED_TRACE(fixture.name);
        Picture picture;
        const auto result = common::LoadImageFile(testing_support::DataFile(fixture.name), picture);
        ASSERT_TRUE(result.ok()) << result.cause;
        EXPECT_EQ(picture.format, common::ImageFormat::kPng);
        const Bitmap& bitmap = picture.bitmap;
        ASSERT_EQ(bitmap.Format(), fixture.indexed ? PixelFormat::k8Bit : PixelFormat::k32Bit);
        ASSERT_EQ(bitmap.Width(), kFixtureWidth);
        ASSERT_EQ(bitmap.Height(), kFixtureHeight);
        if (fixture.indexed) {
            EXPECT_EQ(picture.tableEntries, fixture.tableEntries);
        }
        for (int y = 0; y < kFixtureHeight; ++y) {
            for (int x = 0; x < kFixtureWidth; ++x) {
                // Transparency is compared for every pixel, but colour only for opaque ones, so a
                // transparent pixel may decode to any colour.
                ASSERT_EQ(picture.Transparent(x, y), fixture.transparent(x, y)) << x << "," << y;
                if (fixture.indexed) {
                    // For indexed fixtures the raw index must match as well as the colour it looks
                    // up, so a decoder that remapped the palette would fail here.
                    ASSERT_EQ(bitmap.PixelValue(x, y), fixture.index(x, y)) << x << "," << y;
                }
                if (!fixture.transparent(x, y)) {
                    ASSERT_EQ(bitmap.PixelColor(x, y), fixture.colour(x, y)) << x << "," << y;
                }
                if (!fixture.indexed) {
                    // In 32-bit output the top byte of each pixel value must be zero; transparency
                    // is checked only through picture.Transparent.
                    ASSERT_EQ(bitmap.PixelValue(x, y) >> 24, 0u) << "the fourth byte is no colour";
                }
            }
        }
    }
}

// Reads four bytes at `at` as a big-endian number, the order PNG uses for lengths, sizes and CRCs;
// e.g. bytes 00 00 00 0D give 13. The caller must leave at least four bytes from `at`.
std::uint32_t Be32(const Bytes& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 |
           bytes[at + 3];
}

// Random pictures survive writing and reading: indices and colour table for the indexed
// formats, colours for the others, at widths with and without a partly used last byte.
TEST(PngFileTest, EncodedBitmapsDecodeToTheSamePixelsAndTable) {
    // A fixed seed makes every run draw the same pictures, so a failure repeats.
    std::mt19937 random(11);
    const PixelFormat formats[] = {PixelFormat::k1Bit, PixelFormat::k4Bit, PixelFormat::k8Bit,
                                   PixelFormat::k24Bit, PixelFormat::k32Bit};
    for (const PixelFormat format : formats) {
        for (const int width : {1, 7, 8, 33}) {
            SCOPED_TRACE(::testing::Message()
                         << static_cast<int>(format) << " bits, width " << width);
            Bitmap bitmap(format, width, 5);
            // When the format has no colour table this vector is empty, and the table and index
            // checks below are skipped, leaving only colour comparisons.
            std::vector<RgbQuad> table(static_cast<std::size_t>(bitmap.ColorTableSize()));
            for (RgbQuad& entry : table) {
                // The fourth member stays zero; the decoded table is compared to this one as a
                // whole, so only the three colour bytes carry random values.
                entry = RgbQuad{static_cast<std::uint8_t>(random()),
                                static_cast<std::uint8_t>(random()),
                                static_cast<std::uint8_t>(random()), 0};
            }
            bitmap.SetColorTable(0, static_cast<int>(table.size()), table.data());
            for (int y = 0; y < 5; ++y) {
                for (int x = 0; x < width; ++x) {
                    // The masked random value is only a source; the checks compare against what
                    // the bitmap itself reads back, so whatever SetPixelValue keeps for the format
                    // is the expectation.
                    bitmap.SetPixelValue(x, y, static_cast<std::uint32_t>(random()) & 0xFFFFFF);
                }
            }
            Picture decoded;
            // The round trip runs entirely in memory, with no file written.
            const auto result = common::DecodePng(common::EncodePng(bitmap), decoded);
            ASSERT_TRUE(result.ok()) << result.cause;
            ASSERT_EQ(decoded.bitmap.Width(), width);
            ASSERT_EQ(decoded.bitmap.Height(), 5);
            // An opaque bitmap must not come back with an alpha plane.
            EXPECT_TRUE(decoded.alpha.empty());
            if (!table.empty()) {
                // Every entry must come back, used or not, since random indices need not reach
                // them all.
                ASSERT_EQ(decoded.tableEntries, static_cast<int>(table.size()));
                std::vector<RgbQuad> read(table.size());
                decoded.bitmap.GetColorTable(0, static_cast<int>(read.size()), read.data());
                EXPECT_EQ(read, table);
            }
            for (int y = 0; y < 5; ++y) {
                for (int x = 0; x < width; ++x) {
                    if (!table.empty()) {
                        ASSERT_EQ(decoded.bitmap.PixelValue(x, y), bitmap.PixelValue(x, y));
                    }
                    // Colours are compared for every format, so direct formats are checked only
                    // through the colour each pixel looks up.
                    ASSERT_EQ(decoded.bitmap.PixelColor(x, y), bitmap.PixelColor(x, y));
                }
            }
        }
    }
}

// Offsets follow the PNG layout: 8 signature bytes, then IHDR's length at 8, its type at 12, width
// at 16, height at 20, bit depth at 24, colour type at 25 and interlace at 28, with its CRC ending
// at 33 where PLTE begins.
TEST(PngFileTest, A16ColourBitmapBecomesA4BitIndexedPngWithA16EntryPalette) {
    Bitmap bitmap(PixelFormat::k4Bit, 5, 3);
    const RgbQuad red{0, 0, 255, 0};
    bitmap.SetColorTable(12, 1, &red);
    bitmap.SetPixelValue(0, 0, 12);
    const Bytes file = common::EncodePng(bitmap);
    // The file needs 33 bytes of signature and IHDR, 12 of PLTE framing and 48 of palette before
    // any offset below is read.
    ASSERT_GE(file.size(), 33u + 12 + 48);
    EXPECT_EQ(Be32(file, 8), 13u);  // IHDR
    EXPECT_EQ(Be32(file, 16), 5u);
    EXPECT_EQ(Be32(file, 20), 3u);
    EXPECT_EQ(file[24], 4);          // bit depth
    EXPECT_EQ(file[25], 3);          // colour type: indexed
    EXPECT_EQ(file[28], 0);          // not interlaced
    // A 4-bit bitmap gets a full 16-entry palette even though only entry 12 was set.
    EXPECT_EQ(Be32(file, 33), 48u);  // PLTE: 16 entries of 3 bytes
    EXPECT_EQ(std::string(file.begin() + 37, file.begin() + 41), "PLTE");
    // Entry 12 starts at 41 + 36. The quad's third member, 255, must come out first in the PNG
    // entry, and its second member, 0, second.
    EXPECT_EQ(file[41 + 12 * 3], 255);  // entry 12: red, green, blue
    EXPECT_EQ(file[41 + 12 * 3 + 1], 0);
}

// A file's chunks, so a test can damage one and put the file together again with fresh CRCs.
struct Chunk {
    // Four-character type such as IHDR; no length is stored, because FileOf derives it from data.
    std::string type;
    Bytes data;
};

// Computes the bitwise CRC-32 over the type bytes and then the data, as PNG does: it starts at all
// ones, shifts right one bit at a time while folding in the polynomial whenever the low bit is
// set, and inverts at the end.
std::uint32_t Crc32(const std::string& type, const Bytes& data) {
    std::uint32_t crc = 0xFFFFFFFF;
    const auto add = [&crc](std::uint8_t byte) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) {
            // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, which
            // selects the polynomial without a branch.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    };
    for (const char c : type) {
        add(static_cast<std::uint8_t>(c));
    }
    for (const std::uint8_t byte : data) {
        add(byte);
    }
    return ~crc;
}

std::vector<Chunk> ChunksOf(const Bytes& file) {
    std::vector<Chunk> chunks;
    // Chunks begin after the 8-byte signature, and each takes 12 bytes of length, type and CRC
    // plus its data, so the loop stops once fewer than 12 bytes remain. The input must be well
    // formed, with every length fitting in what remains; CRCs are dropped here.
    for (std::size_t at = 8; at + 12 <= file.size();) {
        const std::uint32_t length = Be32(file, at);
        chunks.push_back({std::string(file.begin() + static_cast<std::ptrdiff_t>(at) + 4,
                                      file.begin() + static_cast<std::ptrdiff_t>(at) + 8),
                          Bytes(file.begin() + static_cast<std::ptrdiff_t>(at) + 8,
                                file.begin() + static_cast<std::ptrdiff_t>(at + 8 + length))});
        // E.g. IHDR: 12 + 13 moves `at` from 8 to 33, the start of PLTE.
        at += 12 + length;
    }
    return chunks;
}

void Put32(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

Bytes FileOf(const std::vector<Chunk>& chunks) {
    Bytes file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (const Chunk& chunk : chunks) {
        Put32(file, static_cast<std::uint32_t>(chunk.data.size()));
        file.insert(file.end(), chunk.type.begin(), chunk.type.end());
        file.insert(file.end(), chunk.data.begin(), chunk.data.end());
        // The CRC covers type and data but not the length, matching what Crc32 takes.
        Put32(file, Crc32(chunk.type, chunk.data));
    }
    return file;
}

// The valid file, changed by `edit` and written with fresh CRCs.
Bytes Edited(const Bytes& valid, const std::function<void(std::vector<Chunk>&)>& edit) {
    std::vector<Chunk> chunks = ChunksOf(valid);
    edit(chunks);
    return FileOf(chunks);
}

// Returns the first chunk of that type by reference, so an edit changes it in place. It throws
// when none exists, which ends the test with an error.
Chunk& Find(std::vector<Chunk>& chunks, const std::string& type) {
    for (Chunk& chunk : chunks) {
        if (chunk.type == type) {
            return chunk;
        }
    }
    throw std::runtime_error("no " + type);
}

// Overwrites IHDR's first eight bytes with width and height, each big-endian, and leaves depth and
// colour type as they were.
void SetSize(std::vector<Chunk>& chunks, std::uint32_t width, std::uint32_t height) {
    Bytes& header = Find(chunks, "IHDR").data;
    for (int i = 0; i < 4; ++i) {
        header[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(width >> (24 - 8 * i));
        header[static_cast<std::size_t>(4 + i)] = static_cast<std::uint8_t>(height >> (24 - 8 * i));
    }
}

// Takes the file by value, so the shared valid file is never changed.
Bytes Cut(Bytes file, std::size_t size) {
    file.resize(size);
    return file;
}

// Toggles bit 0x10 of one byte in a copy; one flip is enough to break a CRC or a byte the decoder
// checks.
Bytes Flipped(Bytes file, std::size_t at) {
    file[at] ^= 0x10;
    return file;
}

// A 40 x 30 sheet of 16 colours, the kind of file a modder exports.
Bytes ValidFile() {
    // Pixel (x, y) gets (7x + 3y) mod 16, so row 0 alone holds all 16 indices; e.g. (39, 29) gives
    // 360 mod 16 = 8, the value the checksum test reads back.
    Bitmap bitmap(PixelFormat::k4Bit, 40, 30);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            bitmap.SetPixelValue(x, y, static_cast<std::uint32_t>((x * 7 + y * 3) % 16));
        }
    }
    return common::EncodePng(bitmap);
}

struct DamagedCase {
    const char* what;
    Bytes file;
    const char* cause;  // a part of the expected Japanese reason
};

TEST(PngFileTest, DamagedFilesAreRefusedInJapaneseAndLeaveThePictureAlone) {
    const Bytes valid = ValidFile();
    // The offset is 8 signature bytes, plus 25 for IHDR (12 of framing and 13 of data), plus 60
    // for PLTE (12 and 48), so IDAT starts at byte 93.
    const std::size_t idat = 8 + 25 + 12 + 48;  // signature, IHDR, PLTE: the IDAT chunk's start
    // Offsets below: 8 + 8 + 13 is the first byte of IHDR's CRC, idat + 8 + length + 2 lies inside
    // IDAT's CRC, idat + 12 is the fifth data byte, past the two-byte zlib header, and 8 + 25 + 8
    // is the first data byte of whatever chunk follows IHDR. A legal size whose data the file
    // cannot hold must read as cut, not as too large.
    const DamagedCase cases[] = {
        {"signature only", Cut(valid, 8), "途中で切れています"},
        {"IHDR cut", Cut(valid, 20), "途中で切れています"},
        {"IDAT cut", Cut(valid, idat + 20), "途中で切れています"},
        {"IEND missing", Cut(valid, valid.size() - 12), "途中で切れています"},
        {"IHDR CRC", Flipped(valid, 8 + 8 + 13), "CRC"},
        {"IDAT CRC", Flipped(valid, idat + 8 + Be32(valid, idat) + 2), "CRC"},
        // zlib finds that before libpng reaches the CRC.
        {"IDAT data changed under its CRC", Flipped(valid, idat + 12), "圧縮された画像データ"},
        {"PLTE colour changed under its CRC", Flipped(valid, 8 + 25 + 8), "CRC"},
        {"ancillary chunk with a wrong CRC",
         [&] {
             // The new chunk goes right after IHDR, so its data starts at 8 + 25 + 8, and the flip
             // comes after Edited has written a correct CRC.
             Bytes file = Edited(valid, [](std::vector<Chunk>& chunks) {
                 chunks.insert(chunks.begin() + 1, Chunk{"tEXt", {'a', 0, 'b'}});
             });
             return Flipped(file, 8 + 25 + 8);
         }(),
         "CRC"},
        {"zlib block of the reserved type",
         Edited(valid,
                [](std::vector<Chunk>& c) {
                    // A zlib header followed by one byte whose two block-type bits are both set, a
                    // type deflate reserves.
                    Find(c, "IDAT").data = {0x78, 0x9C, 0x07};
                }),
         "圧縮された画像データ"},
        {"zlib stream cut short",
         Edited(valid, [](std::vector<Chunk>& c) { Find(c, "IDAT").data.resize(10); }),
         "圧縮された画像データ"},
        {"width 16385", Edited(valid, [](auto& c) { SetSize(c, 16385, 1); }), "大きすぎます"},
        {"height 16385", Edited(valid, [](auto& c) { SetSize(c, 1, 16385); }), "大きすぎます"},
        {"64 Mi pixels and one row more", Edited(valid, [](auto& c) { SetSize(c, 16384, 4097); }),
         "大きすぎます"},
        {"width beyond 31 bits", Edited(valid, [](auto& c) { SetSize(c, 0x80000000u, 1); }),
         "構造"},
        {"width 0", Edited(valid, [](auto& c) { SetSize(c, 0, 30); }), "構造"},
        {"a large picture in a small file", Edited(valid, [](auto& c) { SetSize(c, 16384, 4096); }),
         "途中で切れています"},
        {"bit depth 3", Edited(valid, [](auto& c) { Find(c, "IHDR").data[8] = 3; }), "構造"},
        {"indexed without PLTE",
         Edited(valid, [](std::vector<Chunk>& c) { c.erase(c.begin() + 1); }), "構造"},
        {"IDAT before IHDR", Edited(valid, [](std::vector<Chunk>& c) { std::swap(c[0], c[2]); }),
         "構造"},
    };
    for (const DamagedCase& c : cases) {
        SCOPED_TRACE(c.what);
        Picture picture;
        // The picture is preset to a shape no decode of these files would give, so any write to it
        // on failure shows as a changed width or table count.
        picture.bitmap.Reset(PixelFormat::k8Bit, 3, 2);
        picture.tableEntries = 42;
        // An exact copy: a cut file has nothing behind its end for a reader that runs past it.
        const testing_support::ExactCopy exact(c.file);
        const auto result = common::DecodePng(exact.Bytes(), picture);
        EXPECT_EQ(result.status, ImageStatus::kMalformed);
        // Only a part of the cause is checked, so the wording around it may change.
        EXPECT_NE(result.cause.find(c.cause), std::string::npos) << result.cause;
        EXPECT_EQ(picture.bitmap.Width(), 3);
        EXPECT_EQ(picture.tableEntries, 42);
    }
}

TEST(PngFileTest, TheFuzzerCanLookPastChecksums) {
    const Bytes valid = ValidFile();
    // Flipping the last byte of IHDR's CRC leaves the image data intact. The default mode must
    // refuse the file, while kIgnore decodes it, and the bottom-right pixel reads 8 as ValidFile
    // drew it.
    const Bytes badCrc = Flipped(valid, 8 + 8 + 13 + 3);  // the IHDR CRC itself
    Picture picture;
    EXPECT_EQ(common::DecodePng(badCrc, picture).status, ImageStatus::kMalformed);
    ASSERT_TRUE(common::DecodePng(badCrc, picture, common::PngChecksums::kIgnore).ok());
    EXPECT_EQ(picture.bitmap.PixelValue(39, 29),
              static_cast<std::uint32_t>((39 * 7 + 29 * 3) % 16));
}

}  // namespace
