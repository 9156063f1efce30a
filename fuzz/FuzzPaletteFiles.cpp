// Palette file records from arbitrary bytes: as they come, and cut or padded to the sizes the
// loader reads. An accepted record must survive being written and read again.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "common/GameBmp.h"

namespace {

// The record is exactly `size` bytes: the input's first bytes, then zeros when the input is
// shorter; 10 input bytes in a 40-byte record leave bytes 10 to 39 zero.
std::vector<std::uint8_t> Resized(std::span<const std::uint8_t> input, int size) {
    std::vector<std::uint8_t> record(static_cast<std::size_t>(size));
    std::copy_n(input.begin(), std::min(input.size(), record.size()), record.begin());
    return record;
}

// A record the reader refuses (nonzero result) is skipped. An accepted one is written into
// RiffPalSize(count) bytes and read back, and any failure or changed slot aborts.
void CheckRiff(int count, std::span<const std::uint8_t> record) {
    // 256 slots hold the largest count tried.
    std::vector<std::uint16_t> palette(256);
    if (common::RiffPalToPalette(count, record, palette.data()) != 0) {
        return;
    }
    std::vector<std::uint8_t> written(static_cast<std::size_t>(common::RiffPalSize(count)));
    std::vector<std::uint16_t> again(256);
    if (common::PaletteToRiffPal(count, palette.data(), written) != 0 ||
        common::RiffPalToPalette(count, written, again.data()) != 0 || again != palette) {
        std::abort();
    }
}

// The same round trip as CheckRiff, but the written record is always kEdgePalSize bytes, whatever
// the count.
void CheckEdge(int count, std::span<const std::uint8_t> record) {
    std::vector<std::uint16_t> palette(256);
    if (common::EdgePalToPalette(count, record, palette.data()) != 0) {
        return;
    }
    std::vector<std::uint8_t> written(common::kEdgePalSize);
    std::vector<std::uint16_t> again(256);
    if (common::PaletteToEdgePal(count, palette.data(), written) != 0 ||
        common::EdgePalToPalette(count, written, again.data()) != 0 || again != palette) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    // Count 8 is tried only on the raw bytes, never on a resized record.
    for (int count : {16, 256, 8}) {
        CheckRiff(count, input);
        CheckEdge(count, input);
        if (count != 8) {
            // Records padded or cut to the expected size get past the length checks, so the colour
            // reading itself runs.
            CheckRiff(count, Resized(input, common::RiffPalSize(count)));
            CheckEdge(count, Resized(input, common::kEdgePalSize));
        }
    }
    return 0;
}
