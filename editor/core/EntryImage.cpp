/*
 * Draws and imports 4-bit entries at the places an EntryGeometry gives and reads and writes
 * 16-colour console palettes in the game buffer. Every access first checks its byte range and
 * throws GeneralError when the range reaches outside the buffer, so an entry that lies outside the
 * file fails before any byte is read or written. An import writes through a BufferTransaction,
 * whose Touch hands out the image range and the palette range to be written.
 * DrawAndImportAtGeometry binds a page's drawEntry and importEntry to its entryGeometry, so a page
 * of such entries only has to describe where they lie.
 */
#include "editor/core/EntryImage.h"

#include "common/GameBmp.h"
#include "common/GeneralError.h"

namespace editor {

namespace {

void CheckRange(const GameBuffer& buffer, std::int64_t offset, std::int64_t length) {
    // The sum is taken in 64 bits; a negative offset, such as the -1 palette offset of a page with
    // fixed colours, throws here.
    if (offset < 0 || length < 0 || offset + length > static_cast<std::int64_t>(buffer.size())) {
        throw common::GeneralError("internal error: an entry lies outside the game file (offset " +
                                   std::to_string(offset) + ")");
    }
}

// The bytes from the first byte of the image to the last one of its bottom row.
std::int64_t ImageExtent(const common::Bitmap& bitmap, int stride) {
    // Two pixels per byte: a width of 32 gives 16 bytes a row.
    const std::int64_t rowBytes = bitmap.Width() / 2;
    if (bitmap.Height() <= 0) {
        return 0;
    }
    const std::int64_t advance = stride == 0 ? rowBytes : stride;
    // For a 32 x 48 face with stride 16: 47 * 16 + 16 = 768 bytes. Packed rows (stride 0) give
    // height * rowBytes.
    return (bitmap.Height() - 1) * advance + rowBytes;
}

}  // namespace

void SizeWorkingBitmap(common::Bitmap& working, int width, int height) {
    // The bitmap is reset only when format or size differ, so one working bitmap serves a run of
    // same-sized entries unchanged.
    if (working.Format() != common::PixelFormat::k4Bit || working.Width() != width ||
        working.Height() != height) {
        working.Reset(common::PixelFormat::k4Bit, width, height);
    }
}

void DrawImage4Entry(const GameBuffer& buffer, const EntryGeometry& place,
                     common::Bitmap& working) {
    SizeWorkingBitmap(working, place.width, place.height);
    // Both ranges are checked before any pixel is read, so a throw leaves the working bitmap only
    // resized.
    CheckRange(buffer, place.imageOffset, ImageExtent(working, place.stride));
    CheckRange(buffer, place.paletteOffset, kPaletteBytes);
    common::Image4ToBitmap(buffer.data() + place.imageOffset, working, place.stride);
    std::uint16_t palette[kPaletteColors];
    ReadBufferPalette(buffer, place.paletteOffset, palette);
    common::PaletteToBitmap(common::kDepth4Bit, palette, working);
}

void ImportImage4Entry(const common::Bitmap& picture, common::BufferTransaction& buffer,
                       const EntryGeometry& place, common::StpRule stp) {
    // The shown palette is what the import matches the picture's colours against.
    common::ConsolePalette shown{};
    ReadBufferPalette(buffer.Bytes(), place.paletteOffset, shown.data());
    const auto imported =
        common::ImportIndexedPicture(picture, place.width, place.height, shown, stp);
    if (!imported) {
        throw common::GeneralError(
            "internal error: a picture smaller than its entry or not of "
            "16 colours reached the import");
    }
    // Stays all zero when there is no import palette, and is then never used.
    common::ConsolePalette stored{};
    if (place.importPaletteOffset >= 0) {
        ReadBufferPalette(buffer.Bytes(), place.importPaletteOffset, stored.data());
    }
    // The extent follows the imported pixels' size, so the range checked is the one written.
    const std::int64_t extent = ImageExtent(imported->pixels, place.stride);
    CheckRange(buffer.Bytes(), place.imageOffset, extent);
    // The bytes between the rows belong to the range too; the step keeps only what changed.
    const auto image =
        buffer.Touch(static_cast<std::size_t>(place.imageOffset), static_cast<std::size_t>(extent));
    common::BitmapToImage4(imported->pixels, image.data(), place.stride);
    // A picture whose colours the shown palette holds brings nothing for any palette, even where
    // the import palette is another one.
    const bool nothingNew = imported->paletteKept && stp == common::StpRule::kKeep;
    if (place.importPaletteOffset >= 0 && !nothingNew) {
        // The imported colours are combined with the import palette's current ones by the STP rule
        // before being written back.
        const auto palette = common::ApplyStpRule(imported->palette, stored, stp);
        WriteBufferPalette(buffer, place.importPaletteOffset, palette.data());
    }
}

void DrawAndImportAtGeometry(PageDescription& page) {
    // The init-captures copy entryGeometry, so the page's entryGeometry must be set before this
    // call; changing it afterwards does not reach these lambdas.
    page.drawEntry = [geometry = page.entryGeometry](const GameBuffer& buffer, int entry,
                                                     int palette, common::Bitmap& working) {
        DrawImage4Entry(buffer, geometry(entry, palette), working);
    };
    page.importEntry = [geometry = page.entryGeometry](const common::Bitmap& picture,
                                                       common::BufferTransaction& buffer, int entry,
                                                       int palette, common::StpRule stp) {
        ImportImage4Entry(picture, buffer, geometry(entry, palette), stp);
    };
}

void ReadBufferPalette(const GameBuffer& buffer, std::int64_t offset, std::uint16_t* palette) {
    CheckRange(buffer, offset, kPaletteBytes);
    common::ReadConsolePalette(buffer.data() + offset, kPaletteColors, palette);
}

void WriteBufferPalette(common::BufferTransaction& buffer, std::int64_t offset,
                        const std::uint16_t* palette) {
    CheckRange(buffer.Bytes(), offset, kPaletteBytes);
    // Touch covers exactly the 32 palette bytes, 16 colours of 2 bytes.
    const auto target = buffer.Touch(static_cast<std::size_t>(offset), kPaletteBytes);
    common::WriteConsolePalette(palette, kPaletteColors, target.data());
}

std::string SizePrefix(const common::Bitmap& working) {
    // A 32 x 48 bitmap gives "32x48 ".
    return std::to_string(working.Width()) + "x" + std::to_string(working.Height()) + " ";
}

}  // namespace editor
