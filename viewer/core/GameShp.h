#pragma once

// The game's shape format: a sprite put together from up to eight rectangles of a 256 x 200
// sheet, each placed at an offset from the shape's origin and possibly mirrored, the whole turned
// by one of 32 angles. Angles and rectangle sizes live in two tables of BATTLE.BIN; the records
// hold only indexes into them.

#include <array>
#include <cstdint>
#include <string>

#include "common/BattleBinLayout.h"
#include "common/Bitmap.h"

namespace viewer {

struct ShpSize {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    friend bool operator==(const ShpSize&, const ShpSize&) = default;
};

// The two tables read from BATTLE.BIN; zero until a file has been read.
struct BattleTables {
    // Where the tables lie in BATTLE.BIN; a shorter file than kMinFileSize is refused whole.
    static constexpr std::int64_t kMinFileSize = common::kBattleBinSize;
    static constexpr std::int64_t kAnglesOffset = common::kBattleAnglesOffset;
    static constexpr std::int64_t kSizesOffset = common::kBattleSizesOffset;
    static constexpr int kAngleCount = common::kBattleAngleCount;
    static constexpr int kSizeCount = common::kBattleSizeCount;
    static constexpr int kAnglesBytes = 2 * kAngleCount;
    static constexpr int kSizesBytes = 8 * kSizeCount;

    std::array<float, kAngleCount> ShpAngles{};  // degrees
    std::array<ShpSize, kSizeCount> ShpSizes{};  // pixels
};

// The tables from their bytes in the file: angles in 1/4096 of a full turn (exact in single
// precision as degrees), sizes in units of 8 pixels. Sizes are multiplied in 64 bits and held
// within the 32-bit range, so an absurd size stays absurd instead of wrapping round to a usable
// one; the blit refuses it.
BattleTables ParseBattleTables(const std::uint8_t* angleBytes, const std::uint8_t* sizeBytes);

// 0 read; -1 the file cannot be opened; -2 it is shorter than 1,388,788 bytes. The tables change
// only on 0. Other programs may read the file while it is open, not write it.
int LoadBattleTables(const std::string& path, BattleTables& tables);

struct TShpRect {
    std::int32_t SrcX = 0;  // 0-248
    std::int32_t SrcY = 0;  // 0-248
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    bool FlipH = false;
    bool FlipV = false;
    std::int32_t OffsetX = 0;  // from the origin; one more when mirrored
    std::int32_t OffsetY = 0;
    friend bool operator==(const TShpRect&, const TShpRect&) = default;
};

constexpr int kMaxShapeRects = 8;

struct TShpRecord {
    float Angle = 0;
    std::int32_t Count = 0;  // 1-8; the first Count rectangles are valid
    std::array<TShpRect, kMaxShapeRects> Rects{};
};

// Bytes of a shape record, known from its first byte: 2 header bytes and 4 per rectangle.
constexpr int ShapeRecordSize(std::uint8_t header) {
    return 2 + 4 * ((header & 7) + 1);
}

// Decodes the record at `record`, which must hold ShapeRecordSize(record[0]) bytes.
void DecodeShape(const BattleTables& tables, const std::uint8_t* record, TShpRecord& shape);

// Draws the shape from `source` (a 32-bit sheet) into `target` (32-bit) with its origin at
// (originX, originY): rectangles from the last to the first, so the first lies on top, black left
// out, then turned by the shape's angle about the origin with black transparent. Rectangles the
// blit refuses are left out; a target the rotation refuses is left as it was.
void ComposeShape(const common::Bitmap& source, const TShpRecord& shape, common::Bitmap& target,
                  int originX, int originY);

}  // namespace viewer
