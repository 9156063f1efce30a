#pragma once

// Synthetic BATTLE.BIN and EVTCHR.BIN contents for the viewer's tests: generated sheets,
// palettes and shapes, never game data.

#include <cstdint>
#include <vector>

#include "viewer/core/EvtChrFile.h"
#include "viewer/core/GameShp.h"

namespace viewer_testing {

inline void PutU16(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint16_t value) {
    bytes[at] = static_cast<std::uint8_t>(value);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

inline void PutI32(std::vector<std::uint8_t>& bytes, std::size_t at, std::int32_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<std::uint8_t>(u >> (8 * i));
    }
}

// Angle units (1/4096 of a turn) and sizes (units of 8 pixels) of the synthetic BATTLE.BIN.
enum AngleIndex : std::uint8_t {
    kAngle0 = 0,
    kAngle90 = 1,
    kAngle180 = 2,
    kAngle270 = 3,
    kAngle45 = 4,
    kAngleLast = 31
};
enum SizeIndex : std::uint16_t {
    kSize8x8 = 0,
    kSize16x16 = 1,
    kSize32x48 = 2,
    kSize16x8 = 3,
    kSizeAbsurd = 15
};

inline std::vector<std::uint8_t> MakeBattleBin(
    std::size_t size = static_cast<std::size_t>(viewer::BattleTables::kMinFileSize)) {
    std::vector<std::uint8_t> bytes(size, 0x5A);
    const auto angles = static_cast<std::size_t>(viewer::BattleTables::kAnglesOffset);
    const auto sizes = static_cast<std::size_t>(viewer::BattleTables::kSizesOffset);
    if (size < sizes + viewer::BattleTables::kSizesBytes) {
        return bytes;
    }
    for (int i = 0; i < viewer::BattleTables::kAngleCount; ++i) {
        PutU16(bytes, angles + 2 * i, static_cast<std::uint16_t>(i * 100));
    }
    PutU16(bytes, angles + 2 * kAngle0, 0);
    PutU16(bytes, angles + 2 * kAngle90, 1024);
    PutU16(bytes, angles + 2 * kAngle180, 2048);
    PutU16(bytes, angles + 2 * kAngle270, 3072);
    PutU16(bytes, angles + 2 * kAngle45, 512);
    PutU16(bytes, angles + 2 * kAngleLast, 4095);
    for (int i = 0; i < viewer::BattleTables::kSizeCount; ++i) {
        PutI32(bytes, sizes + 8 * i, 1);
        PutI32(bytes, sizes + 8 * i + 4, 1);
    }
    const auto putSize = [&](int index, std::int32_t w, std::int32_t h) {
        PutI32(bytes, sizes + 8 * index, w);
        PutI32(bytes, sizes + 8 * index + 4, h);
    };
    putSize(kSize16x16, 2, 2);
    putSize(kSize32x48, 4, 6);
    putSize(kSize16x8, 2, 1);
    putSize(kSizeAbsurd, 0x7FFFFFFF, 1);
    return bytes;
}

struct RectEntry {
    std::int8_t offsetX;
    std::int8_t offsetY;
    std::uint16_t word;  // source column and row in 8s, size index, mirror bits
};

inline std::uint16_t RectWord(int srcX, int srcY, int sizeIndex, bool flipH = false,
                              bool flipV = false) {
    return static_cast<std::uint16_t>((srcX / 8) | ((srcY / 8) << 5) | (sizeIndex << 10) |
                                      (flipH ? 0x4000 : 0) | (flipV ? 0x8000 : 0));
}

struct ShapeEntry {
    std::uint8_t angleIndex;
    std::vector<RectEntry> rects;  // 1 to 8
};

// Pixel value of the generated sheet of a block: 16 x 16 tiles of the values 1-15 with lines of
// value 0 between them.
inline int SheetValue(int block, int x, int y) {
    if (x % 16 == 0 || y % 16 == 0) {
        return 0;
    }
    return 1 + (x / 16 + 2 * (y / 16) + block) % 15;
}

// Entry 0 black, the others distinct (red 2i - 1) and different in each palette.
inline std::uint16_t PaletteColor(int palette, int index) {
    if (index == 0) {
        return 0;
    }
    const int red = 2 * index - 1;
    const int green = (5 * index + 4 * palette) % 32;
    const int blue = (31 - 2 * index + 3 * palette) % 32;
    return static_cast<std::uint16_t>(red | (green << 5) | (blue << 10));
}

// One block with the generated sheet and palettes and the given shapes laid one after another
// from the start of the shape area.
inline std::vector<std::uint8_t> MakeBlock(int block, const std::vector<ShapeEntry>& shapes) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(viewer::kBlockSize), 0);
    for (std::size_t i = 0; i < viewer::kShapeTableOffset; ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 7 + block);  // carried along unread
    }
    std::size_t offset = 0;
    for (std::size_t s = 0; s < shapes.size(); ++s) {
        PutI32(bytes, viewer::kShapeTableOffset + 4 * s, static_cast<std::int32_t>(offset));
        std::size_t at = viewer::kShapeAreaOffset + offset;
        const ShapeEntry& shape = shapes[s];
        bytes[at] = static_cast<std::uint8_t>((shape.angleIndex << 3) | (shape.rects.size() - 1));
        bytes[at + 1] = 0xEE;
        at += 2;
        for (const RectEntry& rect : shape.rects) {
            bytes[at] = static_cast<std::uint8_t>(rect.offsetX);
            bytes[at + 1] = static_cast<std::uint8_t>(rect.offsetY);
            PutU16(bytes, at + 2, rect.word);
            at += 4;
        }
        offset = at - viewer::kShapeAreaOffset;
    }
    for (int p = 0; p < viewer::kPaletteCount; ++p) {
        for (int i = 0; i < viewer::kPaletteColors; ++i) {
            PutU16(bytes, viewer::kPaletteOffset + viewer::kPaletteBytes * p + 2 * i,
                   PaletteColor(p, i));
        }
    }
    for (int y = 0; y < viewer::kSheetHeight; ++y) {
        for (int x = 0; x < viewer::kSheetWidth; x += 2) {
            // The game keeps the left pixel of a pair in the low nibble.
            bytes[viewer::kSheetOffset + y * viewer::kSheetStride + x / 2] =
                static_cast<std::uint8_t>(SheetValue(block, x, y) |
                                          (SheetValue(block, x + 1, y) << 4));
        }
    }
    for (std::size_t i = viewer::kSheetOffset + viewer::kSheetStride * viewer::kSheetHeight;
         i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 13 + block);
    }
    return bytes;
}

// The shapes every synthetic block carries.
inline std::vector<ShapeEntry> SampleShapes() {
    return {
        // D2: two rectangles, the second mirrored, at 0 degrees.
        {kAngle0,
         {{-16, -16, RectWord(16, 16, kSize16x16)}, {0, -16, RectWord(32, 16, kSize16x8, true)}}},
        // D3: one tall rectangle turned by 90 degrees.
        {kAngle90, {{-16, -24, RectWord(64, 32, kSize32x48)}}},
        // D4: three rectangles at 45 degrees.
        {kAngle45,
         {{-8, -8, RectWord(96, 96, kSize16x16)},
          {-24, 0, RectWord(128, 64, kSize16x8, false, true)},
          {8, 0, RectWord(160, 48, kSize8x8)}}},
    };
}

inline std::vector<std::uint8_t> MakeEvtChrBin(int blocks) {
    std::vector<std::uint8_t> file;
    for (int b = 0; b < blocks; ++b) {
        const auto block = MakeBlock(b, SampleShapes());
        file.insert(file.end(), block.begin(), block.end());
    }
    return file;
}

}  // namespace viewer_testing
