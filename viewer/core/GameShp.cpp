/*
 * Reads the angle and size tables from BATTLE.BIN, decodes shape records against them and draws a
 * decoded shape. LoadBattleTables reads both tables and hands their bytes to ParseBattleTables.
 * DecodeShape then turns a record's indexes into angles and pixel rectangles. ComposeShape blits
 * those rectangles into a black staging bitmap and rotates it into the target.
 */
#include "viewer/core/GameShp.h"

#include <algorithm>
#include <limits>

#include "common/Paths.h"
#include "common/Platform.h"
#include "viewer/core/MyBMP.h"

namespace viewer {

namespace {

// 360 / 4096 degrees: one unit of the game's angles.
constexpr float kDegreesPerUnit = 0.087890625f;
// Black as a key colour; composition treats it as transparent.
constexpr ColorValue kBlack = 0;

std::uint16_t ReadU16(const std::uint8_t* p) {
    // Little-endian, low byte first.
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::int32_t ReadI32(const std::uint8_t* p) {
    const std::uint32_t value =
        static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
        (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    return static_cast<std::int32_t>(value);
}

std::int32_t TimesEight(std::int32_t units) {
    // Held in 64 bits: 0x20000000 units times 8 is 2^32, which clamps to the 32-bit maximum
    // instead of wrapping.
    const std::int64_t pixels = static_cast<std::int64_t>(units) * 8;
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(pixels, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

BattleTables ParseBattleTables(const std::uint8_t* angleBytes, const std::uint8_t* sizeBytes) {
    BattleTables tables;
    for (int i = 0; i < BattleTables::kAngleCount; ++i) {
        // 1024 units give 1024 * 0.087890625 = 90 degrees.
        tables.ShpAngles[i] = static_cast<float>(ReadU16(angleBytes + 2 * i)) * kDegreesPerUnit;
    }
    for (int i = 0; i < BattleTables::kSizeCount; ++i) {
        // Each size entry is 8 bytes, width then height.
        tables.ShpSizes[i].Width = TimesEight(ReadI32(sizeBytes + 8 * i));
        tables.ShpSizes[i].Height = TimesEight(ReadI32(sizeBytes + 8 * i + 4));
    }
    return tables;
}

int LoadBattleTables(const std::string& path, BattleTables& tables) {
    common::os::File file;
    if (!file.Open(common::ToFsPath(path), common::os::OpenMode::kRead)) {
        return -1;
    }
    if (file.Size() < BattleTables::kMinFileSize) {
        return -2;
    }
    // The size test keeps both ranges inside the file; a short read leaves zeros behind.
    std::array<std::uint8_t, BattleTables::kAnglesBytes> angles{};
    std::array<std::uint8_t, BattleTables::kSizesBytes> sizes{};
    if (file.Seek(BattleTables::kAnglesOffset)) {
        file.Read(angles.data(), angles.size());
    }
    if (file.Seek(BattleTables::kSizesOffset)) {
        file.Read(sizes.data(), sizes.size());
    }
    file.Close();
    // The caller's tables are assigned only here, so a return of -1 or -2 leaves them as they
    // were.
    tables = ParseBattleTables(angles.data(), sizes.data());
    return 0;
}

void DecodeShape(const BattleTables& tables, const std::uint8_t* record, TShpRecord& shape) {
    const std::uint8_t header = record[0];
    // The top 5 bits pick one of 32 angles and the low 3 bits hold the count less one. Header 0x1B
    // gives angle index 3 and 4 rectangles.
    shape.Angle = tables.ShpAngles[header >> 3];
    shape.Count = (header & 7) + 1;
    // Rectangle entries follow the 2 header bytes, each 4 bytes long: x offset, y offset, then a
    // 16-bit word.
    const std::uint8_t* entry = record + 2;
    for (int i = 0; i < shape.Count; ++i, entry += 4) {
        const std::uint16_t w = ReadU16(entry + 2);
        TShpRect& rect = shape.Rects[i];
        // The word holds the column in bits 0-4 and the row in bits 5-9, both in 8-pixel units,
        // the size index in bits 10-13 and the flips in bits 14 and 15. Word 0x0421 gives SrcX 8,
        // SrcY 8 and size 1.
        rect.SrcX = (w & 31) * 8;
        rect.SrcY = ((w >> 5) & 31) * 8;
        const ShpSize& size = tables.ShpSizes[(w >> 10) & 15];
        rect.Width = size.Width;
        rect.Height = size.Height;
        rect.FlipH = (w & 0x4000) != 0;
        rect.FlipV = (w & 0x8000) != 0;
        // Widened first: a mirrored offset of 127 becomes 128.
        rect.OffsetX = static_cast<std::int8_t>(entry[0]) + (rect.FlipH ? 1 : 0);
        rect.OffsetY = static_cast<std::int8_t>(entry[1]) + (rect.FlipV ? 1 : 0);
    }
}

void ComposeShape(const common::Bitmap& source, const TShpRecord& shape, common::Bitmap& target,
                  int originX, int originY) {
    // The rotation would refuse such a target and leave it as it was; skip the work.
    if (target.Format() != common::PixelFormat::k32Bit || target.Width() > kMaxRotateTarget ||
        target.Height() > kMaxRotateTarget) {
        return;
    }
    // The staging bitmap matches the target's size and row order, and starts black, which the
    // later steps treat as transparent.
    common::Bitmap staging(target.Format(), target.Width(), target.Height(), target.Order());
    staging.FillBlack();
    // The count is clamped to the array's 8 entries whatever the record held.
    const int count = std::clamp(shape.Count, 0, kMaxShapeRects);
    for (int i = count - 1; i >= 0; --i) {
        const TShpRect& rect = shape.Rects[i];
        // 64 bits: offsets and the origin may together leave the int range; such a place is
        // outside the staging bitmap anyway.
        const std::int64_t x = static_cast<std::int64_t>(originX) + rect.OffsetX;
        const std::int64_t y = static_cast<std::int64_t>(originY) + rect.OffsetY;
        const auto place = [](std::int64_t v) {
            return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(),
                                                             std::numeric_limits<int>::max()));
        };
        // The blit's result is ignored, so a refused rectangle simply adds nothing.
        BltBitmap32(source, rect.SrcX, rect.SrcY, rect.Width, rect.Height, true, kBlack, rect.FlipH,
                    rect.FlipV, staging, place(x), place(y));
    }
    // Both centres are the origin, so the origin stays put. With transparency on, the staging
    // bitmap's black leaves the target's pixels unchanged.
    RotateBitmap32(staging, originX, originY, shape.Angle, true, kBlack, target, originX, originY);
}

}  // namespace viewer
