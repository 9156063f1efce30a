#include "common/PixelTools.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "common/Bitmap.h"

namespace common {

namespace {

bool Inside(const PixelLayout& layout, std::int64_t x, std::int64_t y) {
    return x >= 0 && y >= 0 && x < layout.width && y < layout.height;
}

// No line between two points outside the entry that is longer than this can be a mouse move
// across it; such a line is a caller's mistake and paints nothing.
constexpr std::int64_t kLongestCrossing = 4LL * Bitmap::kMaxDimension;

bool HoldsIndex(const PixelLayout& layout, int index) {
    return index >= 0 && index <= MaxPixelIndex(layout);
}

std::size_t At(const PixelLayout& layout, int x, int y) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(layout.width) +
           static_cast<std::size_t>(x);
}

}  // namespace

std::optional<int> PickIndex(std::span<const std::uint8_t> file, const PixelLayout& layout, int x,
                             int y) {
    const auto indices = ReadPixelIndices(file, layout);
    if (!Inside(layout, x, y)) {
        return std::nullopt;
    }
    return indices[At(layout, x, y)];
}

ByteWrites PaintLine(std::span<const std::uint8_t> file, const PixelLayout& layout, int fromX,
                     int fromY, int toX, int toY, int index) {
    auto indices = ReadPixelIndices(file, layout);
    if (!HoldsIndex(layout, index)) {
        return {};
    }
    // Bresenham's line, walked from an end inside the entry where there is one. A line meets
    // the entry in one piece, so the walk ends where it leaves the entry, and a line between two
    // far-away mouse positions outside it costs no more steps than the longest line that can
    // cross it.
    if (!Inside(layout, fromX, fromY)) {
        std::swap(fromX, toX);
        std::swap(fromY, toY);
    }
    std::int64_t x = fromX;
    std::int64_t y = fromY;
    const std::int64_t dx = std::llabs(std::int64_t{toX} - fromX);
    const std::int64_t dy = -std::llabs(std::int64_t{toY} - fromY);
    if (!Inside(layout, fromX, fromY) && std::max(dx, -dy) > kLongestCrossing) {
        return {};
    }
    const int stepX = fromX < toX ? 1 : -1;
    const int stepY = fromY < toY ? 1 : -1;
    std::int64_t error = dx + dy;
    bool entered = false;
    for (;;) {
        if (Inside(layout, x, y)) {
            indices[At(layout, static_cast<int>(x), static_cast<int>(y))] =
                static_cast<std::uint8_t>(index);
            entered = true;
        } else if (entered) {
            break;
        }
        if (x == toX && y == toY) {
            break;
        }
        const std::int64_t twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += stepX;
        }
        if (twice <= dx) {
            error += dx;
            y += stepY;
        }
    }
    return WritesForIndices(file, layout, indices);
}

ByteWrites FloodFill(std::span<const std::uint8_t> file, const PixelLayout& layout, int x, int y,
                     int index) {
    auto indices = ReadPixelIndices(file, layout);
    if (!Inside(layout, x, y) || !HoldsIndex(layout, index)) {
        return {};
    }
    const std::uint8_t target = indices[At(layout, x, y)];
    const auto fill = static_cast<std::uint8_t>(index);
    if (target == fill) {
        return {};
    }
    // An explicit stack instead of recursion: a pixel is filled when it is pushed, so each is
    // pushed at most once and the stack never outgrows the entry.
    std::vector<std::pair<int, int>> pending{{x, y}};
    indices[At(layout, x, y)] = fill;
    while (!pending.empty()) {
        const auto [px, py] = pending.back();
        pending.pop_back();
        constexpr int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& step : kSteps) {
            const int nx = px + step[0];
            const int ny = py + step[1];
            if (Inside(layout, nx, ny) && indices[At(layout, nx, ny)] == target) {
                indices[At(layout, nx, ny)] = fill;
                pending.emplace_back(nx, ny);
            }
        }
    }
    return WritesForIndices(file, layout, indices);
}

ByteWrites ReplaceIndex(std::span<const std::uint8_t> file, const PixelLayout& layout, int from,
                        int to) {
    auto indices = ReadPixelIndices(file, layout);
    if (!HoldsIndex(layout, from) || !HoldsIndex(layout, to)) {
        return {};
    }
    for (auto& pixel : indices) {
        if (pixel == from) {
            pixel = static_cast<std::uint8_t>(to);
        }
    }
    return WritesForIndices(file, layout, indices);
}

}  // namespace common
