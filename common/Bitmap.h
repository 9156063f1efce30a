#pragma once

#include <cstdint>
#include <vector>

namespace common {

enum class PixelFormat : int { k1Bit = 1, k4Bit = 4, k8Bit = 8, k24Bit = 24, k32Bit = 32 };

// Order of the rows in pixel memory. Bottom-up (row 0 last) is the platform's default.
enum class RowOrder { kBottomUp, kTopDown };

// One colour-table entry, laid out as in a BMP file.
struct RgbQuad {
    std::uint8_t blue = 0;
    std::uint8_t green = 0;
    std::uint8_t red = 0;
    std::uint8_t reserved = 0;
    friend bool operator==(const RgbQuad&, const RgbQuad&) = default;
};

// A device-independent bitmap: pixels in memory rows of Stride() bytes (a multiple of 4, as in
// a BMP file), a colour table of 2^bits entries for the indexed formats (1, 4, 8 bits per
// pixel), none for 24 and 32. A 32-bit pixel holds blue in bits 0-7, green 8-15, red 16-23.
// Sizes are capped so that a damaged file can never ask for a huge allocation; a larger size
// throws GeneralError.
class Bitmap {
public:
    static constexpr int kMaxDimension = 32768;
    static constexpr std::int64_t kMaxPixelBytes = 256LL * 1024 * 1024;

    Bitmap() = default;
    Bitmap(PixelFormat format, int width, int height, RowOrder order = RowOrder::kBottomUp);

    // New format and size; the pixels become zero, the colour table all black.
    void Reset(PixelFormat format, int width, int height, RowOrder order = RowOrder::kBottomUp);

    PixelFormat Format() const { return format_; }
    int BitsPerPixel() const { return static_cast<int>(format_); }
    int Width() const { return width_; }
    int Height() const { return height_; }
    RowOrder Order() const { return order_; }
    int Stride() const { return stride_; }

    // Row 0 is the top row whatever the row order.
    std::uint8_t* ScanLine(int row);
    const std::uint8_t* ScanLine(int row) const;

    // The pixel memory, rows in memory order (see Order()).
    std::uint8_t* Bits() { return pixels_.data(); }
    const std::uint8_t* Bits() const { return pixels_.data(); }

    // Colour table access in one call; each answers how many entries it handled (entries past
    // the table's end are not handled).
    int ColorTableSize() const { return static_cast<int>(colors_.size()); }
    int GetColorTable(int first, int count, RgbQuad* entries) const;
    int SetColorTable(int first, int count, const RgbQuad* entries);

    // The colour of one pixel as 0x00RRGGBB, through the colour table for indexed formats.
    std::uint32_t PixelColor(int x, int y) const;
    // The colour-table index (indexed formats) or the raw pixel value (24 and 32 bits).
    // Pixels outside the bitmap read as 0 and are not written.
    std::uint32_t PixelValue(int x, int y) const;
    void SetPixelValue(int x, int y, std::uint32_t value);

    // Every pixel black: zero for 24 and 32 bits, the colour-table entry nearest black otherwise.
    void FillBlack();

    // A one-pixel frame along the inside edge of the rectangle, cut at the bitmap's edges; the
    // value is written as PixelValue (a 0x00RRGGBB pixel for 32 bits).
    void DrawFrame(int left, int top, int width, int height, std::uint32_t value);

private:
    PixelFormat format_ = PixelFormat::k32Bit;
    int width_ = 0;
    int height_ = 0;
    RowOrder order_ = RowOrder::kBottomUp;
    int stride_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::vector<RgbQuad> colors_;
};

// Block copy of a rectangle that goes by colour: each target pixel receives the target's own
// representation of the colour the source pixel shows. For an indexed target that is the
// colour-table entry of exactly that colour, else the one at the smallest squared RGB distance,
// the lowest index winning ties. Parts of the rectangle outside either bitmap are not copied.
void CopyRectByColor(const Bitmap& src, int srcX, int srcY, int width, int height, Bitmap& dst,
                     int dstX, int dstY);

}  // namespace common
