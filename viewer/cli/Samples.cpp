/*
 * Builds the synthetic EVTCHR.BIN in memory. It starts from a patterned buffer of kSampleBlocks
 * blocks, then writes each block's shape table and records, sixteen palettes and a labelled 4-bit
 * sheet at the offsets from EvtChrFile.h. SampleShapes lists each block's shapes as rectangles cut
 * from tiles, WriteShapes packs them into records, and SampleSheet draws the tiles those
 * rectangles point at. Bytes outside these areas keep the pattern.
 */
#include "viewer/cli/Samples.h"

#include <string>

#include "common/Bitmap.h"
#include "common/GameBmp.h"
#include "common/SamplePictures.h"
#include "viewer/core/EvtChrFile.h"

namespace viewer {

namespace {

constexpr int kSampleBlocks = 3;
constexpr int kTile = 32;

// Entries of the size table of the sample BATTLE.BIN.
constexpr int kSize32 = 0;  // 32 x 32, one tile
constexpr int kSize16 = 1;  // 16 x 16, a quarter tile

struct SampleRect {
    int srcX, srcY;  // pixels, multiples of 8
    int size;
    bool flipH, flipV;
    int offsetX, offsetY;
};

struct SampleShape {
    int angle;  // index into the angle table
    std::vector<SampleRect> rects;
};

// Column and row count in 32-pixel tiles, and the rectangle takes a whole tile. For example,
// Tile(3, 0, -8, -8) reads from pixel (96, 0) and is placed 8 pixels up and left.
SampleRect Tile(int column, int row, int offsetX, int offsetY, bool flipH = false,
                bool flipV = false) {
    return {column * kTile, row * kTile, kSize32, flipH, flipV, offsetX, offsetY};
}

// The resize keeps 8 - 2 * block shapes: eight for block 0, six for block 1 and four for block 2,
// so the angled and quarter-tile shapes at the end drop first. Shape 6 takes angle 3 + block, so
// it is turned differently in each block.
std::vector<SampleShape> SampleShapes(int block) {
    std::vector<SampleShape> shapes = {
        {0, {Tile(0, 0, -16, -16)}},
        {0, {Tile(1, 0, -24, -24), Tile(2, 0, -16, -16), Tile(3, 0, -8, -8)}},
        {0, {Tile(4, 0, -16, -16, true, false)}},
        {0, {Tile(5, 0, -16, -16, false, true)}},
        {0, {Tile(6, 0, -16, -16, true, true)}},
        {8, {Tile(7, 0, -16, -16)}},
        {3 + block, {Tile(0, 1, -32, -16), Tile(1, 1, 0, -16)}},
        {28, {}},
    };
    // Eight quarter tiles of tile (2, 1) in two rows of four, every other one mirrored.
    for (int i = 0; i < 8; ++i) {
        // Example with i = 5: quarter 1 reads from (80, 32). It is mirrored horizontally because i
        // is odd and vertically because i >= 4, and it is placed at offset (-16, 0).
        const int quarter = i % 4;
        shapes.back().rects.push_back({2 * kTile + (quarter % 2) * 16, kTile + (quarter / 2) * 16,
                                       kSize16, i % 2 == 1, i >= 4, -32 + (i % 4) * 16,
                                       -16 + (i / 4) * 16});
    }
    shapes.resize(static_cast<std::size_t>(8 - 2 * block));
    return shapes;
}

// Stores the low 16 bits of value little-endian, the low byte first.
void PutLe16(std::uint8_t* at, std::uint32_t value) {
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

void PutLe32(std::uint8_t* at, std::uint32_t value) {
    PutLe16(at, value & 0xFFFF);
    PutLe16(at + 2, value >> 16);
}

// The shape offset table and the records; the entries after the last shape are 0, which ends
// the count.
void WriteShapes(std::uint8_t* block, const std::vector<SampleShape>& shapes) {
    // Offset runs through the shape area. Each record takes 2 header bytes plus 4 bytes per
    // rectangle, so shape 0 (one rectangle) sits at 0, shape 1 at 6 and shape 2 at 6 + 14 = 20.
    std::int32_t offset = 0;
    for (std::size_t s = 0; s < static_cast<std::size_t>(kMaxShapes); ++s) {
        PutLe32(block + kShapeTableOffset + 4 * s,
                s < shapes.size() ? static_cast<std::uint32_t>(offset) : 0);
        if (s >= shapes.size()) {
            continue;
        }
        const SampleShape& shape = shapes[s];
        std::uint8_t* record = block + kShapeAreaOffset + offset;
        // The low three bits hold the rectangle count minus one, and the angle starts at bit 3.
        // Every shape has one to eight rectangles, so the count fits. Example: angle 28 with eight
        // rectangles gives 7 | 224 = 231.
        record[0] = static_cast<std::uint8_t>((shape.rects.size() - 1) | shape.angle << 3);
        record[1] = 0;
        for (std::size_t r = 0; r < shape.rects.size(); ++r) {
            const SampleRect& rect = shape.rects[r];
            std::uint8_t* bytes = record + 2 + 4 * r;
            // The offsets are stored as two's-complement bytes, so -16 becomes 240.
            bytes[0] = static_cast<std::uint8_t>(static_cast<std::int8_t>(rect.offsetX));
            bytes[1] = static_cast<std::uint8_t>(static_cast<std::int8_t>(rect.offsetY));
            // Packs source x and y in 8-pixel units from bits 0 and 5, the size from bit 10, and
            // the flips at bits 14 and 15. Example: quarter i = 5 packs 10 | 128 | 1024 | 16384 |
            // 32768 = 50314.
            PutLe16(bytes + 2, static_cast<std::uint32_t>(rect.srcX / 8 | (rect.srcY / 8) << 5 |
                                                          rect.size << 10 | rect.flipH << 14 |
                                                          rect.flipV << 15));
        }
        offset += static_cast<std::int32_t>(2 + 4 * shape.rects.size());
    }
}

// Tiles labelled "block-tile" (drawn as the block over the tile number), ramp bands below.
common::Bitmap SampleSheet(int block) {
    // The tiles fill the full rows of kTile pixels. The pixel rows left below the last full row
    // get the ramp bands; on a 256 x 200 sheet that is rows 192 to 199.
    common::Bitmap sheet(common::PixelFormat::k4Bit, kSheetWidth, kSheetHeight);
    common::Bitmap tile(common::PixelFormat::k4Bit, kTile, kTile);
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (int row = 0; row < kSheetHeight / kTile; ++row) {
        for (int column = 0; column < kSheetWidth / kTile; ++column) {
            const int number = row * (kSheetWidth / kTile) + column;
            // The label is the block digit, a dash and the tile number in two hex digits. For
            // example, block 1, tile 10 gives "1-0A".
            const std::string label = std::string(1, kDigits[block % 16]) + "-" +
                                      kDigits[number / 16] + kDigits[number % 16];
            common::DrawLabelPicture(tile, label);
            for (int y = 0; y < kTile; ++y) {
                for (int x = 0; x < kTile; ++x) {
                    sheet.SetPixelValue(column * kTile + x, row * kTile + y, tile.PixelValue(x, y));
                }
            }
        }
    }
    for (int y = (kSheetHeight / kTile) * kTile; y < kSheetHeight; ++y) {
        for (int x = 0; x < kSheetWidth; ++x) {
            // Each 8-pixel column steps to the next ramp index and wraps after kSampleRampCount.
            sheet.SetPixelValue(x, y,
                                common::kSampleRampFirst +
                                    static_cast<std::uint32_t>(x / 8) % common::kSampleRampCount);
        }
    }
    return sheet;
}

}  // namespace

// The palette argument grows by 0.3 from block to block and by 1/16 from palette to palette. For
// example, block 1, palette 8 passes 0.8.
std::vector<std::uint8_t> SampleEvtChr() {
    std::vector<std::uint8_t> file =
        common::PatternedBytes(static_cast<std::size_t>(kSampleBlocks) * kBlockSize, 7);
    for (int b = 0; b < kSampleBlocks; ++b) {
        std::uint8_t* block = file.data() + BlockBase(b);
        WriteShapes(block, SampleShapes(b));
        for (int p = 0; p < kPaletteCount; ++p) {
            const auto colors = common::SamplePalette(0.3 * b + p / 16.0);
            common::WriteConsolePalette(colors.data(), kPaletteColors,
                                        block + kPaletteOffset + kPaletteBytes * p);
        }
        common::BitmapToImage4(SampleSheet(b), block + kSheetOffset, kSheetStride);
    }
    return file;
}

}  // namespace viewer
