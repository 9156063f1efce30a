#include "common/BmpRle.h"

#include <cstddef>

namespace common {

namespace {

constexpr const char* kRunPastRow = "RLE の連続が行の終わりを越えています。";
constexpr const char* kPastLastRow = "RLE データが最後の行を越えています。";
constexpr const char* kDeltaPastImage = "RLE の移動が画像の外を指しています。";
constexpr const char* kNoEndCode = "RLE データがビットマップ終端コードなしで終わっています。";

}  // namespace

std::string DecodeBmpRle(std::span<const std::uint8_t> data, Bitmap& target) {
    const bool fourBit = target.Format() == PixelFormat::k4Bit;
    const std::int64_t width = target.Width();
    const std::int64_t height = target.Height();
    // Some writers encode whole stored rows, padding included: runs may reach the end of the
    // padded row, and the pixels that fall in the padding are dropped.
    const std::int64_t rowEnd = std::int64_t{target.Stride()} * 8 / target.BitsPerPixel();
    // x and y count from the bottom-left corner, the order the data is stored in.
    std::int64_t x = 0;
    std::int64_t y = 0;
    std::size_t pos = 0;
    const auto put = [&](std::uint32_t index) {
        if (x < width) {
            target.SetPixelValue(static_cast<int>(x), static_cast<int>(height - 1 - y), index);
        }
        ++x;
    };

    while (pos + 2 <= data.size()) {
        const std::uint8_t first = data[pos];
        const std::uint8_t second = data[pos + 1];
        pos += 2;
        if (first > 0) {
            // Encoded run: `first` pixels of one value (RLE4 alternates the two nibbles).
            if (y >= height) {
                return kPastLastRow;
            }
            if (x + first > rowEnd) {
                return kRunPastRow;
            }
            for (int i = 0; i < first; ++i) {
                put(fourBit ? ((i & 1) ? second & 0x0Fu : second >> 4u) : second);
            }
            continue;
        }
        switch (second) {
            case 0:  // end of line
                if (y >= height) {
                    return kPastLastRow;
                }
                x = 0;
                ++y;
                break;
            case 1:  // end of bitmap
                return {};
            case 2: {  // delta: move right and up
                if (pos + 2 > data.size()) {
                    return kNoEndCode;
                }
                const std::int64_t newX = x + data[pos];
                const std::int64_t newY = y + data[pos + 1];
                pos += 2;
                if (newX > rowEnd || newY >= height) {
                    return kDeltaPastImage;
                }
                x = newX;
                y = newY;
                break;
            }
            default: {  // absolute run of `second` literal pixels, padded to a 16-bit boundary
                const std::size_t bytes = fourBit ? (second + 1u) / 2u : second;
                const std::size_t padded = bytes + (bytes & 1u);
                if (y >= height) {
                    return kPastLastRow;
                }
                if (x + second > rowEnd) {
                    return kRunPastRow;
                }
                if (pos + bytes > data.size()) {
                    return kNoEndCode;
                }
                for (int i = 0; i < second; ++i) {
                    const std::uint8_t byte = data[pos + (fourBit ? i / 2 : i)];
                    put(fourBit ? ((i & 1) ? byte & 0x0Fu : byte >> 4u) : byte);
                }
                pos += padded;
                break;
            }
        }
    }
    return kNoEndCode;
}

}  // namespace common
