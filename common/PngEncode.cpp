// Writing is kept apart from reading, as for BMP. libpng reports errors by longjmp: the one
// function that calls into it holds nothing that needs a destructor, and the output callback
// never lets an exception leave it.

#include <png.h>

#include <array>

#include "common/PngFile.h"

namespace common {

namespace {

// Carries the output vector to OnWrite through libpng's io pointer; a plain pointer with no
// destructor, so a longjmp out of libpng leaves nothing behind.
struct WriteSession {
    std::vector<std::uint8_t>* bytes = nullptr;
};

// The message is dropped: the jump lands on the setjmp in Write, which returns false, and
// EncodePng then gives back an empty vector.
[[noreturn]] void OnError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// Appends each chunk libpng emits to the session's vector. Any exception from the insert is caught
// here so none travels through libpng's frames; png_error is called only after the handler has
// ended, so the jump leaves no exception in flight.
void OnWrite(png_structp png, png_bytep data, std::size_t count) {
    auto* session = static_cast<WriteSession*>(png_get_io_ptr(png));
    bool grown = true;
    try {
        session->bytes->insert(session->bytes->end(), data, data + count);
    } catch (...) {
        grown = false;
    }
    if (!grown) {
        png_error(png, "out of memory");
    }
}

// The output is a vector in memory, so there is nothing to flush.
void OnFlush(png_structp) {}

// Owns the write struct and its info and frees both when EncodePng returns, whichever path it
// takes; if the info struct was never created, null is passed in its place.
class PngWriter {
public:
    PngWriter() {
        png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
        if (png_) {
            info_ = png_create_info_struct(png_);
        }
    }
    ~PngWriter() { png_destroy_write_struct(&png_, info_ ? &info_ : nullptr); }
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;

    bool Created() const { return png_ && info_; }
    png_structp Png() const { return png_; }
    png_infop Info() const { return info_; }

private:
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
};

// What one file needs, prepared before libpng is called.
struct Layout {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bitDepth = 8;
    int colorType = PNG_COLOR_TYPE_RGB;
    bool fillerAfterPixel = false;  // 32-bit pixels carry a fourth byte that is not written
    // Holds up to 256 entries; only the first paletteEntries are given to PLTE.
    std::array<png_color, 256> palette{};
    int paletteEntries = 0;
};

// Every libpng error inside comes back to the setjmp and makes this return false. The
// transformations are set after png_write_info and before the rows, so they apply to the pixel
// data only.
bool Write(png_structp png, png_infop info, const Layout& layout, png_bytepp rows,
           WriteSession& session) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_set_write_fn(png, &session, OnWrite, OnFlush);
    png_set_IHDR(png, info, layout.width, layout.height, layout.bitDepth, layout.colorType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (layout.paletteEntries > 0) {
        png_set_PLTE(png, info, layout.palette.data(), layout.paletteEntries);
    }
    png_write_info(png, info);
    // Bitmap rows hold blue, green, red; this swaps them into the file's red, green, blue. Indexed
    // rows are indices and are left alone.
    if (layout.colorType == PNG_COLOR_TYPE_RGB) {
        png_set_bgr(png);
    }
    // Tells libpng that each input pixel carries a fourth byte after it, which is dropped, so a
    // 32-bit row of 4 × width bytes is written as 3 bytes a pixel.
    if (layout.fillerAfterPixel) {
        png_set_filler(png, 0, PNG_FILLER_AFTER);
    }
    png_write_image(png, rows);
    png_write_end(png, info);
    return true;
}

// Any bitmap with a colour table becomes a palette PNG of its own bit depth: a 4-bit bitmap with
// 16 entries gives depth 4, colour type 3, 16 PLTE entries. Otherwise the defaults give 8-bit RGB,
// with the filler dropped only for 32-bit pixels.
Layout LayoutOf(const Bitmap& bitmap) {
    Layout layout;
    layout.width = static_cast<png_uint_32>(bitmap.Width());
    layout.height = static_cast<png_uint_32>(bitmap.Height());
    if (bitmap.ColorTableSize() > 0) {
        layout.bitDepth = bitmap.BitsPerPixel();
        layout.colorType = PNG_COLOR_TYPE_PALETTE;
        layout.paletteEntries = bitmap.ColorTableSize();
        std::array<RgbQuad, 256> table{};
        bitmap.GetColorTable(0, layout.paletteEntries, table.data());
        for (int i = 0; i < layout.paletteEntries; ++i) {
            const RgbQuad& entry = table[static_cast<std::size_t>(i)];
            // RgbQuad is stored blue first; png_color wants red first.
            layout.palette[static_cast<std::size_t>(i)] = {entry.red, entry.green, entry.blue};
        }
    } else {
        layout.fillerAfterPixel = bitmap.Format() == PixelFormat::k32Bit;
    }
    return layout;
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const Bitmap& bitmap) {
    std::vector<std::uint8_t> bytes;
    if (bitmap.Width() <= 0 || bitmap.Height() <= 0) {
        return bytes;  // PNG has no empty pictures
    }
    const Layout layout = LayoutOf(bitmap);
    // libpng only reads the rows; its interface is not const.
    std::vector<png_bytep> rows(layout.height);
    for (int y = 0; y < bitmap.Height(); ++y) {
        // The rows point straight into the bitmap's scan lines, so row y of the file is
        // ScanLine(y) in whatever order the bitmap stores them.
        rows[static_cast<std::size_t>(y)] = const_cast<png_bytep>(bitmap.ScanLine(y));
    }
    WriteSession session{&bytes};
    PngWriter writer;
    if (!writer.Created() || !Write(writer.Png(), writer.Info(), layout, rows.data(), session)) {
        // Any bytes already appended before a failure are discarded.
        return {};
    }
    return bytes;
}

}  // namespace common
