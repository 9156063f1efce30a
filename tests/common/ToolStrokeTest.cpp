/*
 * Drives common::ToolStroke through a press and its moves for each tool. The byte writes each step
 * returns are applied to the file before the next step, so later steps read the results of earlier
 * ones. Each case then checks the entry's indices, that the bytes after the entry are unchanged,
 * and what the eyedropper picked. A second test reads the shortcut letters of the tools in
 * kPixelTools order.
 */
#include "common/ToolStroke.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common/IndexedPixels.h"

namespace {

using common::PixelTool;
using common::ToolButton;

// A 4 x 2 entry packed at the start of an 8-byte file; the rest belongs to something else.
constexpr common::PixelLayout kEntry{0, 0, 4, 2, common::PixelPacking::k4BitLowFirst};
// The left button paints index 7 and the right button paints 2, as the pencil cases show.
constexpr common::ToolIndices kIndices{7, 2};

// Fills all eight bytes with 0x33 and writes the indices into the first four only, so bytes 4 to 7
// are a guard that no stroke may touch.
std::vector<std::uint8_t> FileOf(const std::vector<std::uint8_t>& pixels) {
    std::vector<std::uint8_t> file(8, 0x33);
    common::ApplyByteWrites(file, common::WritesForIndices(file, kEntry, pixels));
    return file;
}

struct StrokeCase {
    std::string name;
    PixelTool tool;
    ToolButton button;
    std::vector<std::pair<int, int>> path;  // the press, then each move
    std::vector<std::uint8_t> after;
    std::optional<int> picked;
};

TEST(ToolStroke, FromPressToReleaseOnTheFileAsItChanges) {
    const std::vector<std::uint8_t> before{0, 1, 1, 0, 0, 0, 1, 3};
    // Here row 0 is 0,1,1,0 and row 1 is 0,0,1,3. The fill at (0,1) spreads to (1,1) and (0,0) but
    // not to (3,0), whose neighbours hold 1 and 3. The pencil move from (0,1) to (3,1) paints the
    // whole of row 1, so a move draws from the previous point.
    const StrokeCase cases[] = {
        {"PencilLeftDragsTheForeground",
         PixelTool::kPencil,
         ToolButton::kLeft,
         {{0, 0}, {0, 1}, {3, 1}},
         {7, 1, 1, 0, 7, 7, 7, 7},
         std::nullopt},
        {"PencilRightPaintsTheBackground",
         PixelTool::kPencil,
         ToolButton::kRight,
         {{1, 0}, {5, 0}},
         {0, 2, 2, 2, 0, 0, 1, 3},
         std::nullopt},
        {"FillOnceAtThePress",
         PixelTool::kFill,
         ToolButton::kLeft,
         {{0, 1}, {2, 0}},
         {7, 1, 1, 0, 7, 7, 1, 3},
         std::nullopt},
        {"ReplaceTheIndexUnderTheMouse",
         PixelTool::kReplace,
         ToolButton::kRight,
         {{2, 0}},
         {0, 2, 2, 0, 0, 0, 2, 3},
         std::nullopt},
        {"ReplaceOutsideTheEntry",
         PixelTool::kReplace,
         ToolButton::kLeft,
         {{4, 0}},
         before,
         std::nullopt},
        {"EyedropperPicks", PixelTool::kEyedropper, ToolButton::kLeft, {{3, 1}, {0, 0}}, before, 3},
        {"EyedropperOutsideTheEntry",
         PixelTool::kEyedropper,
         ToolButton::kLeft,
         {{-1, 0}},
         before,
         std::nullopt},
    };
    for (const StrokeCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto file = FileOf(before);
        common::ToolStroke stroke(c.tool, c.button, kIndices, kEntry);
        common::ApplyByteWrites(file, stroke.Press(file, c.path[0].first, c.path[0].second));
        for (std::size_t i = 1; i < c.path.size(); ++i) {
            common::ApplyByteWrites(file, stroke.MoveTo(file, c.path[i].first, c.path[i].second));
        }
        EXPECT_EQ(common::ReadPixelIndices(file, kEntry), c.after);
        EXPECT_EQ(std::vector<std::uint8_t>(file.begin() + 4, file.end()),
                  std::vector<std::uint8_t>(4, 0x33));
        EXPECT_EQ(stroke.Picked(), c.picked);
    }
}

TEST(ToolStroke, KeysOfTheToolBar) {
    std::string keys;
    for (const PixelTool tool : common::kPixelTools) {
        keys += common::ToolKey(tool);
    }
    EXPECT_EQ(keys, "BGIR");
}

}  // namespace
