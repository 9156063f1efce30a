#pragma once

#include <cstdint>
#include <string>

#include "common/Bitmap.h"
#include "common/BufferTransaction.h"
#include "editor/core/PageDescription.h"

// The pieces the pages of 4-bit entries share: an image at an offset with a row stride, a
// 16-colour console palette at another, and the image control's size rules.

namespace editor {

constexpr int kPaletteColors = 16;
constexpr int kPaletteBytes = 32;

// Resizes the working bitmap to a 4-bit one of that size unless it already is one.
void SizeWorkingBitmap(common::Bitmap& working, int width, int height);

// The 4-bit image at imageOffset (rows `stride` bytes apart) and the palette at paletteOffset
// become the working bitmap's pixels and colour table. An offset that would reach outside the
// buffer is an internal error and throws GeneralError before anything changes.
void DrawImage4Entry(const GameBuffer& buffer, std::int64_t imageOffset, int stride,
                     std::int64_t paletteOffset, common::Bitmap& working);
// The working bitmap's pixels replace the image's rectangle; nothing else of the buffer changes.
void StoreImage4Pixels(const common::Bitmap& working, common::BufferTransaction& buffer,
                       std::int64_t imageOffset, int stride);

// The 16 colours of a console palette in the buffer.
void ReadBufferPalette(const GameBuffer& buffer, std::int64_t offset, std::uint16_t* palette);
void WriteBufferPalette(common::BufferTransaction& buffer, std::int64_t offset,
                        const std::uint16_t* palette);
// The working bitmap's colour table, reduced to console colours, replaces the palette.
void StoreBitmapPalette(const common::Bitmap& working, common::BufferTransaction& buffer,
                        std::int64_t offset);

// "24x40 ": the working bitmap's size in front of the import filter.
std::string SizePrefix(const common::Bitmap& working);

// Image controls of a fixed height (96 for faces, 112 for glyphs) in their 137-pixel group box:
// wider with the aspect option, centred.
ImagePlacement AspectPlacement(int controlHeight, int top, bool adjustAspect);

constexpr int kImageGroupSize = 137;

}  // namespace editor
