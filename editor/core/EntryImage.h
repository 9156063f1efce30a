#pragma once

#include <cstdint>
#include <string>

#include "common/Bitmap.h"
#include "common/BufferTransaction.h"
#include "common/IndexedImport.h"
#include "editor/core/PageDescription.h"

// The pieces the pages of 4-bit entries share: an image at an offset with a row stride, a
// 16-colour console palette at another.

namespace editor {

constexpr int kPaletteColors = 16;
constexpr int kPaletteBytes = 32;

// Resizes the working bitmap to a 4-bit one of that size unless it already is one.
void SizeWorkingBitmap(common::Bitmap& working, int width, int height);

// The entry's pixels and its shown palette become the working bitmap, sized to the entry. An
// offset that would reach outside the buffer is an internal error and throws GeneralError
// before anything changes.
void DrawImage4Entry(const GameBuffer& buffer, const EntryGeometry& place, common::Bitmap& working);
// A picture at least as large as the entry goes into the entry's rectangle and, where it brings
// colours the shown palette lacks, into the import palette (ImportIndexedPicture). Nothing else
// of the buffer changes, and a picture that brings nothing new changes no palette byte.
void ImportImage4Entry(const common::Bitmap& picture, common::BufferTransaction& buffer,
                       const EntryGeometry& place, common::StpRule stp);
// A page of 4-bit entries draws and imports each entry where its entryGeometry places it.
void DrawAndImportAtGeometry(PageDescription& page);

// The 16 colours of a console palette in the buffer.
void ReadBufferPalette(const GameBuffer& buffer, std::int64_t offset, std::uint16_t* palette);
void WriteBufferPalette(common::BufferTransaction& buffer, std::int64_t offset,
                        const std::uint16_t* palette);

// "24x40 ": the working bitmap's size in front of the import filter.
std::string SizePrefix(const common::Bitmap& working);

}  // namespace editor
