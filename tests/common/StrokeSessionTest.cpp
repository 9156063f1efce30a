#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "common/IndexedPixels.h"
#include "common/StrokeSession.h"

namespace {

// A 4 x 2 entry inside a 6-byte file: rows 3 bytes apart, the third byte of each row another
// entry's.
const common::PixelLayout kEntry{0, 3, 4, 2, common::PixelPacking::k4BitLowFirst};

TEST(StrokeSession, EachStepSeesTheEarlierOnesAndTheWritesGatherThem) {
    const std::vector<std::uint8_t> file{0x00, 0x00, 0xAB, 0x00, 0x00, 0xCD};
    common::StrokeSession stroke(file, common::PixelTool::kPencil, common::ToolButton::kRight,
                                 {1, 7}, kEntry);
    // Pixels 0 and 1 share the first byte: the second step must keep the first one's nibble.
    stroke.Press(0, 0);
    stroke.MoveTo(1, 0);
    stroke.MoveTo(1, 1);
    EXPECT_EQ(stroke.Bytes(), (std::vector<std::uint8_t>{0x77, 0x00, 0xAB, 0x70, 0x00, 0xCD}));
    EXPECT_EQ(stroke.Writes(), (common::ByteWrites{{0, 0x77}, {3, 0x70}}));
    EXPECT_FALSE(stroke.Picked());
}

TEST(StrokeSession, TheEyedropperPicksAndWritesNothing) {
    const std::vector<std::uint8_t> file{0x21, 0x43, 0xAB, 0x65, 0x87, 0xCD};
    common::StrokeSession stroke(file, common::PixelTool::kEyedropper, common::ToolButton::kLeft,
                                 {1, 0}, kEntry);
    stroke.Press(3, 1);
    stroke.MoveTo(0, 0);
    EXPECT_EQ(stroke.Picked(), 8);
    EXPECT_TRUE(stroke.Writes().empty());
    EXPECT_EQ(stroke.Bytes(), file);
    EXPECT_EQ(common::StrokeStepName(common::PixelTool::kEyedropper), nullptr);
    EXPECT_STREQ(common::StrokeStepName(common::PixelTool::kFill), "塗りつぶし");
}

}  // namespace
