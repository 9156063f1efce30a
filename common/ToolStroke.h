#pragma once

// One use of a pixel tool from the press of a mouse button to its release, as the zoom windows
// drive it: the window turns mouse positions into the entry's pixel coordinates and writes the
// bytes each step answers inside one transaction, so the whole stroke is one undo step.

#include <cstdint>
#include <optional>
#include <span>

#include "common/IndexedPixels.h"

namespace common {

enum class PixelTool { kPencil, kFill, kEyedropper, kReplace };
enum class ToolButton { kLeft, kRight };

constexpr PixelTool kPixelTools[] = {PixelTool::kPencil, PixelTool::kFill, PixelTool::kEyedropper,
                                     PixelTool::kReplace};

// The key that chooses the tool: B pencil, G fill, I eyedropper, R replace.
char ToolKey(PixelTool tool);

// The foreground and background indices: the left button paints the one, the right the other.
struct ToolIndices {
    int foreground = 1;
    int background = 0;
};

class ToolStroke {
public:
    // The eyedropper as chosen or held with Alt.
    ToolStroke(PixelTool tool, ToolButton button, const ToolIndices& indices,
               const PixelLayout& layout);

    // The press at (x, y): the pencil paints the pixel, the fill fills from it, the replace
    // turns every pixel of its index into the button's index, the eyedropper picks it.
    ByteWrites Press(std::span<const std::uint8_t> file, int x, int y);
    // The mouse moved with the button held: the pencil paints the line from the last position;
    // the other tools did their work at the press.
    ByteWrites MoveTo(std::span<const std::uint8_t> file, int x, int y);

    PixelTool Tool() const { return tool_; }
    // The index the eyedropper picked, which becomes the foreground; nothing from the other tools
    // or from a press outside the entry.
    std::optional<int> Picked() const { return picked_; }

private:
    PixelTool tool_;
    int index_;
    PixelLayout layout_;
    int lastX_ = 0;
    int lastY_ = 0;
    std::optional<int> picked_;
};

}  // namespace common
