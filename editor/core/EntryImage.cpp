#include "editor/core/EntryImage.h"

#include "common/GameBmp.h"
#include "common/GeneralError.h"

namespace editor {

namespace {

void CheckRange(const GameBuffer& buffer, std::int64_t offset, std::int64_t length) {
    if (offset < 0 || length < 0 || offset + length > static_cast<std::int64_t>(buffer.size())) {
        throw common::GeneralError("internal error: an entry lies outside the game file (offset " +
                                   std::to_string(offset) + ")");
    }
}

// The bytes from the first byte of the image to the last one of its bottom row.
std::int64_t ImageExtent(const common::Bitmap& bitmap, int stride) {
    const std::int64_t rowBytes = bitmap.Width() / 2;
    if (bitmap.Height() <= 0) {
        return 0;
    }
    const std::int64_t advance = stride == 0 ? rowBytes : stride;
    return (bitmap.Height() - 1) * advance + rowBytes;
}

}  // namespace

void SizeWorkingBitmap(common::Bitmap& working, int width, int height) {
    if (working.Format() != common::PixelFormat::k4Bit || working.Width() != width ||
        working.Height() != height) {
        working.Reset(common::PixelFormat::k4Bit, width, height);
    }
}

void DrawImage4Entry(const GameBuffer& buffer, std::int64_t imageOffset, int stride,
                     std::int64_t paletteOffset, common::Bitmap& working) {
    CheckRange(buffer, imageOffset, ImageExtent(working, stride));
    CheckRange(buffer, paletteOffset, kPaletteBytes);
    common::Image4ToBitmap(buffer.data() + imageOffset, working, stride);
    std::uint16_t palette[kPaletteColors];
    ReadBufferPalette(buffer, paletteOffset, palette);
    common::PaletteToBitmap(common::kDepth4Bit, palette, working);
}

void StoreImage4Pixels(const common::Bitmap& working, common::BufferTransaction& buffer,
                       std::int64_t imageOffset, int stride) {
    const std::int64_t extent = ImageExtent(working, stride);
    CheckRange(buffer.Bytes(), imageOffset, extent);
    // The bytes between the rows belong to the range too; the step keeps only what changed.
    const auto image =
        buffer.Touch(static_cast<std::size_t>(imageOffset), static_cast<std::size_t>(extent));
    common::BitmapToImage4(working, image.data(), stride);
}

void ReadBufferPalette(const GameBuffer& buffer, std::int64_t offset, std::uint16_t* palette) {
    CheckRange(buffer, offset, kPaletteBytes);
    common::ReadConsolePalette(buffer.data() + offset, kPaletteColors, palette);
}

void WriteBufferPalette(common::BufferTransaction& buffer, std::int64_t offset,
                        const std::uint16_t* palette) {
    CheckRange(buffer.Bytes(), offset, kPaletteBytes);
    const auto target = buffer.Touch(static_cast<std::size_t>(offset), kPaletteBytes);
    common::WriteConsolePalette(palette, kPaletteColors, target.data());
}

void StoreBitmapPalette(const common::Bitmap& working, common::BufferTransaction& buffer,
                        std::int64_t offset) {
    std::uint16_t palette[kPaletteColors] = {};
    if (common::BitmapToPalette(common::kDepth4Bit, working, palette) == 0) {
        WriteBufferPalette(buffer, offset, palette);
    }
}

std::string SizePrefix(const common::Bitmap& working) {
    return std::to_string(working.Width()) + "x" + std::to_string(working.Height()) + " ";
}

ImagePlacement AspectPlacement(int controlHeight, int top, bool adjustAspect) {
    constexpr int kGlyphHeight = 112;
    const bool glyph = controlHeight == kGlyphHeight;
    const int width = adjustAspect ? (glyph ? 100 : 80) : (glyph ? 80 : 64);
    return {(kImageGroupSize - width) / 2, top, width, controlHeight};
}

}  // namespace editor
