#include "viewer/core/EvtChrFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/support/ExactCopy.h"
#include "tests/viewer/QuindleTestData.h"

using namespace viewer_testing;

namespace {

std::vector<std::uint8_t> BlockWithOffsets(const std::vector<std::int32_t>& offsets) {
    std::vector<std::uint8_t> block(static_cast<std::size_t>(viewer::kBlockSize), 0);
    for (std::size_t s = 0; s < offsets.size(); ++s) {
        PutI32(block, viewer::kShapeTableOffset + 4 * s, offsets[s]);
    }
    return block;
}

int Count(const std::vector<std::int32_t>& offsets) {
    const auto block = BlockWithOffsets(offsets);
    return viewer::CountShapes(
        std::span<const std::uint8_t, viewer::kBlockSize>(block.data(), block.size()));
}

TEST(CountShapes, FollowsTheOffsetTable) {
    EXPECT_EQ(Count({0, 6, 0}), 2);
    EXPECT_EQ(Count({0, 4}), 1);
    EXPECT_EQ(Count({0, 6, 4}), 2);  // -2: the remainder takes the sign of the difference
    EXPECT_EQ(Count({}), 1);
    EXPECT_EQ(Count({100, 10}), 1);  // -90 leaves -2
    EXPECT_EQ(Count({-4, -2, 8}), 3);
    EXPECT_EQ(Count({0, 2, 36}), 3);
    // Differences beyond 32 bits: 0x7FFFFFFF - (-0x7FFFFFFF - 1) is 2^32 - 1, remainder 3.
    EXPECT_EQ(Count({-0x7FFFFFFF - 1, 0x7FFFFFFF}), 1);
    std::vector<std::int32_t> steps;
    for (int s = 0; s < 40; ++s) {
        steps.push_back(6 * s);
    }
    EXPECT_EQ(Count(steps), 40);
    steps.push_back(240);  // a 41st entry is never looked at: the table has 40
    EXPECT_EQ(Count(steps), 40);
}

TEST(ShapeLabel, HexadecimalFromD2) {
    EXPECT_EQ(viewer::ShapeLabel(0), "D2");
    EXPECT_EQ(viewer::ShapeLabel(1), "D3");
    EXPECT_EQ(viewer::ShapeLabel(14), "E0");
    EXPECT_EQ(viewer::ShapeLabel(39), "F9");
}

TEST(ShapeRecordOffset, StaysInsideTheLoadedFile) {
    auto file = BlockWithOffsets({0, 6, 474, 30000, -1440, -2000, 0x7FFFFFFF, -0x7FFFFFFF - 1});
    const auto second =
        BlockWithOffsets({0, -30720 - 1440 + 6, 30720 - 1440 - 6, 30720 - 1440 - 5});
    file.insert(file.end(), second.begin(), second.end());
    const std::size_t area = viewer::kShapeAreaOffset;
    file[area + 474] = 0x00;    // one rectangle: 6 bytes, ends at 480
    file[area + 30000] = 0x07;  // eight rectangles
    // The records are read from an exact copy: a read past the file's end is caught.
    const testing_support::ExactCopy exact(file);
    const std::span<const std::uint8_t> whole = exact.Bytes();

    EXPECT_EQ(viewer::ShapeRecordOffset(whole, 0, 0), area);
    EXPECT_EQ(viewer::ShapeRecordOffset(whole, 0, 2), area + 474);
    EXPECT_EQ(viewer::ShapeRecordOffset(whole, 0, 3), area + 30000);  // into the next block
    EXPECT_EQ(viewer::ShapeRecordOffset(whole, 0, 4), 0u);            // the file's first byte
    EXPECT_EQ(viewer::ShapeRecordOffset(whole, 0, 5), std::nullopt);  // before the file
    EXPECT_EQ(viewer::ShapeRecordOffset(whole, 0, 6), std::nullopt);
    EXPECT_EQ(viewer::ShapeRecordOffset(whole, 0, 7), std::nullopt);
    EXPECT_EQ(viewer::ShapeRecordOffset(whole, 1, 1), 6u);  // back into the first block
    // A record of 6 bytes that ends exactly at the file's end, and one a byte further.
    EXPECT_EQ(viewer::ShapeRecordOffset(whole, 1, 2), file.size() - 6);
    EXPECT_EQ(viewer::ShapeRecordOffset(whole, 1, 3), std::nullopt);
    // The block itself must lie in the file, and the shape in the table.
    EXPECT_EQ(viewer::ShapeRecordOffset(whole, 2, 0), std::nullopt);
    EXPECT_EQ(viewer::ShapeRecordOffset(whole, 0, 40), std::nullopt);
    EXPECT_EQ(viewer::ShapeRecordOffset(whole.first(30720), 0, 3), std::nullopt);

    // The header decides the length: eight rectangles no longer fit before the end.
    file[file.size() - 6] = 0x07;
    EXPECT_EQ(viewer::ShapeRecordOffset(testing_support::ExactCopy(file).Bytes(), 1, 2),
              std::nullopt);
}

TEST(EvtChrFile, LoadableSizes) {
    EXPECT_FALSE(viewer::IsLoadableSize(0));
    EXPECT_FALSE(viewer::IsLoadableSize(-1));
    EXPECT_FALSE(viewer::IsLoadableSize(30721));
    EXPECT_TRUE(viewer::IsLoadableSize(30720));
    EXPECT_TRUE(viewer::IsLoadableSize(4608000));
    EXPECT_FALSE(viewer::IsLoadableSize(4608000 + 30720));
}

}  // namespace
