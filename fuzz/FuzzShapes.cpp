// Shapes from arbitrary bytes: the first bytes give the two BATTLE.BIN tables, the rest a one- or
// two-block EVTCHR.BIN laid from the shape offset table on, so that short inputs reach the
// offsets, the records and the sizes. Every shape is counted, found, decoded and composed; a
// record may never be read outside the file and a decoded shape must stay in its ranges.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "common/Bitmap.h"
#include "viewer/core/EvtChrFile.h"
#include "viewer/core/GameShp.h"

namespace {

constexpr std::size_t kTableBytes =
    viewer::BattleTables::kAnglesBytes + viewer::BattleTables::kSizesBytes;

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// A true-colour sheet with black holes, as the view holds it.
const common::Bitmap& View() {
    static const common::Bitmap view = [] {
        common::Bitmap bitmap(common::PixelFormat::k32Bit, viewer::kSheetWidth,
                              viewer::kSheetHeight);
        for (int y = 0; y < bitmap.Height(); ++y) {
            for (int x = 0; x < bitmap.Width(); ++x) {
                bitmap.SetPixelValue(
                    x, y, (x + y) % 5 == 0 ? 0u : 0x010203u * static_cast<std::uint32_t>(x ^ y));
            }
        }
        return bitmap;
    }();
    return view;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::array<std::uint8_t, kTableBytes> tableBytes{};
    const std::size_t used = std::min(size, kTableBytes);
    std::copy_n(data, used, tableBytes.begin());
    const viewer::BattleTables tables = viewer::ParseBattleTables(
        tableBytes.data(), tableBytes.data() + viewer::BattleTables::kAnglesBytes);

    const std::span<const std::uint8_t> rest(data + used, size - used);
    const int blocks = rest.size() + viewer::kShapeTableOffset > viewer::kBlockSize ? 2 : 1;
    std::vector<std::uint8_t> file(static_cast<std::size_t>(blocks) * viewer::kBlockSize, 0);
    std::copy_n(rest.begin(), std::min(rest.size(), file.size() - viewer::kShapeTableOffset),
                file.begin() + viewer::kShapeTableOffset);

    common::Bitmap clip(common::PixelFormat::k32Bit, 80, 80);
    for (int b = 0; b < blocks; ++b) {
        const auto block = std::span<const std::uint8_t>(file)
                               .subspan(static_cast<std::size_t>(viewer::BlockBase(b)))
                               .first<viewer::kBlockSize>();
        const int count = viewer::CountShapes(block);
        Check(count >= 1 && count <= viewer::kMaxShapes);
        for (int s = 0; s < count; ++s) {
            const auto start = viewer::ShapeRecordOffset(file, b, s);
            if (!start) {
                continue;
            }
            Check(*start + viewer::ShapeRecordSize(file[*start]) <= file.size());
            viewer::TShpRecord shape;
            viewer::DecodeShape(tables, file.data() + *start, shape);
            Check(shape.Count >= 1 && shape.Count <= viewer::kMaxShapeRects);
            for (int i = 0; i < shape.Count; ++i) {
                const viewer::TShpRect& rect = shape.Rects[i];
                Check(rect.SrcX >= 0 && rect.SrcX <= 248 && rect.SrcX % 8 == 0);
                Check(rect.SrcY >= 0 && rect.SrcY <= 248 && rect.SrcY % 8 == 0);
                Check(rect.OffsetX >= -128 && rect.OffsetX <= 128);
                Check(rect.OffsetY >= -128 && rect.OffsetY <= 128);
            }
            clip.FillBlack();
            viewer::ComposeShape(View(), shape, clip, 37, 47);
        }
    }
    return 0;
}
