#pragma once

#include <cstdint>
#include <vector>

namespace editor {

// Where one entry lies in its game file: its image (rows `stride` bytes apart; 0 when the rows
// follow one another without alignment, as in a glyph record), its size and pixel depth, the
// palette it is shown with and the one an import writes into. The page draws and imports an
// entry by this, and the overview, the zoom window and the tools read it through this, so they
// all agree on every byte.
struct EntryGeometry {
    std::int64_t imageOffset = 0;
    int stride = 0;
    int width = 0;
    int height = 0;
    int bitsPerPixel = 4;
    // -1 when the page shows fixed colours that lie in no file (FONT).
    std::int64_t paletteOffset = -1;
    // The palette an import writes an imported picture's new colours into; -1 for none. It is
    // the shown one except where a page shows an entry with one palette and keeps its colours
    // in another (WLDFACE entries 63-82 under their first palette choice).
    std::int64_t importPaletteOffset = -1;
    friend bool operator==(const EntryGeometry&, const EntryGeometry&) = default;
};

// A run of bytes of the game file.
struct ByteRange {
    std::int64_t offset = 0;
    std::int64_t length = 0;
    friend bool operator==(const ByteRange&, const ByteRange&) = default;
};

// Calls `visit` with each run of bytes the entry shows: each image row (or the whole packed
// image), then the palette. Nothing is allocated, so scans over thousands of entries stay cheap.
template <typename Visit>
void VisitEntryBytes(const EntryGeometry& geometry, Visit&& visit) {
    constexpr std::int64_t kPaletteBytes = 32;
    if (geometry.width > 0 && geometry.height > 0) {
        const std::int64_t rowBits = std::int64_t{geometry.width} * geometry.bitsPerPixel;
        if (geometry.stride == 0) {
            visit(ByteRange{geometry.imageOffset, (rowBits * geometry.height + 7) / 8});
        } else {
            for (int row = 0; row < geometry.height; ++row) {
                visit(ByteRange{geometry.imageOffset + std::int64_t{row} * geometry.stride,
                                (rowBits + 7) / 8});
            }
        }
    }
    if (geometry.paletteOffset >= 0) {
        visit(ByteRange{geometry.paletteOffset, kPaletteBytes});
    }
}

// The same runs as a list.
std::vector<ByteRange> EntryByteRanges(const EntryGeometry& geometry);

}  // namespace editor
