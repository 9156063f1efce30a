#pragma once

// A stroke under way in a zoom window, from the press to the release. Each step of the tool
// reads the file as the earlier steps left it (two pixels can share a byte), so the session keeps
// its own copy with the stroke painted in; the window shows that copy while the button is held,
// and the release writes the gathered bytes into the game file as one undo step.

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "common/IndexedPixels.h"
#include "common/ToolStroke.h"

namespace common {

// The undo step's name of a stroke of the tool; null for the eyedropper, which changes nothing.
const char* StrokeStepName(PixelTool tool);

class StrokeSession {
public:
    StrokeSession(std::span<const std::uint8_t> file, PixelTool tool, ToolButton button,
                  const ToolIndices& indices, const PixelLayout& layout);

    void Press(int x, int y);
    void MoveTo(int x, int y);

    PixelTool Tool() const { return stroke_.Tool(); }
    // The file with the stroke so far.
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
    // Every byte the stroke wrote, in the value it has now, sorted by offset.
    ByteWrites Writes() const;
    // The eyedropper's index; nothing for the other tools.
    std::optional<int> Picked() const { return stroke_.Picked(); }

private:
    void Apply(const ByteWrites& writes);

    ToolStroke stroke_;
    std::vector<std::uint8_t> bytes_;
    std::map<std::int64_t, std::uint8_t> written_;
};

}  // namespace common
