/*
 * Turns one mouse stroke with a pixel tool into byte writes. The constructor fixes the index that
 * the button paints, and Press acts once and records the position. MoveTo lets only the pencil go
 * on, painting lines from the recorded position.
 */
#include "common/ToolStroke.h"

#include "common/PixelTools.h"

namespace common {

char ToolKey(PixelTool tool) {
    switch (tool) {
        case PixelTool::kPencil:
            return 'B';
        case PixelTool::kFill:
            return 'G';
        case PixelTool::kEyedropper:
            return 'I';
        case PixelTool::kReplace:
            return 'R';
    }
    // Reached only for a value outside the four tools; '\0' means no key.
    return '\0';
}

ToolStroke::ToolStroke(PixelTool tool, ToolButton button, const ToolIndices& indices,
                       const PixelLayout& layout)
    : tool_(tool),
      index_(button == ToolButton::kLeft ? indices.foreground : indices.background),
      layout_(layout) {}

ByteWrites ToolStroke::Press(std::span<const std::uint8_t> file, int x, int y) {
    lastX_ = x;
    lastY_ = y;
    switch (tool_) {
        case PixelTool::kPencil:
            // A line from the point to itself paints the single pixel.
            return PaintLine(file, layout_, x, y, x, y, index_);
        case PixelTool::kFill:
            return FloodFill(file, layout_, x, y, index_);
        case PixelTool::kReplace:
            // With no index under the press, nothing is replaced.
            if (const auto from = PickIndex(file, layout_, x, y)) {
                return ReplaceIndex(file, layout_, *from, index_);
            }
            return {};
        case PixelTool::kEyedropper:
            // An empty answer clears any earlier pick.
            picked_ = PickIndex(file, layout_, x, y);
            return {};
    }
    return {};
}

ByteWrites ToolStroke::MoveTo(std::span<const std::uint8_t> file, int x, int y) {
    // A move that stays on the same pixel would only repaint it, so it is skipped and the last
    // position stays.
    if (tool_ != PixelTool::kPencil || (x == lastX_ && y == lastY_)) {
        return {};
    }
    const ByteWrites writes = PaintLine(file, layout_, lastX_, lastY_, x, y, index_);
    lastX_ = x;
    lastY_ = y;
    return writes;
}

}  // namespace common
