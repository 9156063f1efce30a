/*
 * Runs a tool stroke on a private copy of the file. Each Press or MoveTo asks ToolStroke for byte
 * writes against the copy as it stands, applies them to it and records the latest value of each
 * offset; Writes then hands those back ordered by offset.
 */
#include "common/StrokeSession.h"

#include "common/EditCaptions.h"

namespace common {

const char* StrokeStepName(PixelTool tool) {
    switch (tool) {
        case PixelTool::kPencil:
            return kPencilStep;
        case PixelTool::kFill:
            return kFillStep;
        case PixelTool::kReplace:
            return kReplaceStep;
        case PixelTool::kEyedropper:
            return nullptr;
    }
    // Reached only for a value outside the enumerators.
    return nullptr;
}

StrokeSession::StrokeSession(std::span<const std::uint8_t> file, PixelTool tool, ToolButton button,
                             const ToolIndices& indices, const PixelLayout& layout)
    : stroke_(tool, button, indices, layout), bytes_(file.begin(), file.end()) {}

void StrokeSession::Press(int x, int y) {
    Apply(stroke_.Press(bytes_, x, y));
}

void StrokeSession::MoveTo(int x, int y) {
    Apply(stroke_.MoveTo(bytes_, x, y));
}

void StrokeSession::Apply(const ByteWrites& writes) {
    ApplyByteWrites(bytes_, writes);
    for (const ByteWrite& write : writes) {
        // A byte written twice keeps only its latest value, so Writes has one entry per offset.
        written_[write.offset] = write.value;
    }
}

// The map is ordered, so the offsets come out ascending.
ByteWrites StrokeSession::Writes() const {
    ByteWrites writes;
    writes.reserve(written_.size());
    for (const auto& [offset, value] : written_) {
        writes.push_back({offset, value});
    }
    return writes;
}

}  // namespace common
