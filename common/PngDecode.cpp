// libpng reports errors by longjmp. Every function below that calls into libpng sets its own
// jump point and holds nothing that needs a destructor, so a jump never skips C++ clean-up and
// no exception ever travels through libpng's frames.

#include <png.h>

#include <algorithm>
#include <cstring>

#include "common/PngFile.h"

namespace common {

namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Deflate makes at most about 1032 bytes out of one: a header that claims more pixel data than
// the rest of the file can carry is refused before its rows are allocated.
constexpr std::int64_t kMaxInflation = 1032;
// Ancillary chunks the import never uses; they are skipped (their CRC still checked) unparsed.
constexpr png_byte kIgnoredChunks[] =
    "bKGD\0cHRM\0eXIf\0gAMA\0hIST\0iCCP\0iTXt\0oFFs\0pCAL\0pHYs\0sBIT\0sCAL\0sPLT\0sRGB\0tEXt\0"
    "tIME\0zTXt";
constexpr int kIgnoredChunkCount = 17;

// The reasons a file is refused, phrased in one place.
namespace cause {
constexpr const char* kTruncated = "ファイルが途中で切れています。";
constexpr const char* kChecksum = "CRC が一致しません。ファイルが壊れています。";
constexpr const char* kImageData = "圧縮された画像データが壊れています。";
constexpr const char* kStructure = "PNG の構造が壊れています。";
constexpr const char* kNoSignature = "PNG の識別子で始まっていません。";

std::string TooLarge(png_uint_32 width, png_uint_32 height) {
    return "画像が大きすぎます（" + std::to_string(width) + " × " + std::to_string(height) +
           "）。一辺 16384、全体で 6710 万画素までです。";
}
}  // namespace cause

// What the callbacks and the steps share. It outlives every jump and needs no destructor.
struct ReadSession {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t position = 0;
    bool truncated = false;
    bool inImageData = false;
    bool checksum = false;
};

[[noreturn]] void OnError(png_structp png, png_const_charp message) {
    auto* session = static_cast<ReadSession*>(png_get_error_ptr(png));
    if (std::strstr(message, "CRC") != nullptr) {
        session->checksum = true;
    }
    png_longjmp(png, 1);
}

// Warnings are things the import can live with (an unknown chunk, a palette index past PLTE,
// which reads as black); they are not printed.
void OnWarning(png_structp, png_const_charp) {}

void OnRead(png_structp png, png_bytep out, std::size_t count) {
    auto* session = static_cast<ReadSession*>(png_get_io_ptr(png));
    if (count > session->size - session->position) {
        session->truncated = true;
        png_error(png, "truncated");
    }
    std::memcpy(out, session->data + session->position, count);
    session->position += count;
}

std::string CauseOf(const ReadSession& session) {
    if (session.truncated) {
        return cause::kTruncated;
    }
    if (session.checksum) {
        return cause::kChecksum;
    }
    return session.inImageData ? cause::kImageData : cause::kStructure;
}

// The read struct and its info, destroyed on every path.
class PngReader {
public:
    explicit PngReader(ReadSession& session) {
        png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, &session, OnError, OnWarning);
        if (png_) {
            info_ = png_create_info_struct(png_);
        }
    }
    ~PngReader() { png_destroy_read_struct(&png_, info_ ? &info_ : nullptr, nullptr); }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    bool Created() const { return png_ && info_; }
    png_structp Png() const { return png_; }
    png_infop Info() const { return info_; }

private:
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
};

bool Configure(png_structp png, ReadSession& session, PngChecksums checksums) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_set_read_fn(png, &session, OnRead);
    // The limits below are the reader's own, checked once the header is in.
    png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kIgnoredChunks, kIgnoredChunkCount);
    if (checksums == PngChecksums::kVerify) {
        png_set_crc_action(png, PNG_CRC_ERROR_QUIT, PNG_CRC_ERROR_QUIT);
    } else {
        png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
        png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    }
    return true;
}

bool ReadHeader(png_structp png, png_infop info) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_read_info(png, info);
    return true;
}

// Indexed pictures keep one index a byte; everything else becomes blue, green, red and alpha
// (or a zero filler), 8 bits each, the 32-bit bitmap's own layout.
bool RequestLayout(png_structp png, png_infop info, bool indexed) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    if (indexed) {
        png_set_packing(png);
    } else {
        png_set_expand(png);
        png_set_strip_16(png);
        png_set_gray_to_rgb(png);
        png_set_bgr(png);
        if ((png_get_color_type(png, info) & PNG_COLOR_MASK_ALPHA) == 0 &&
            !png_get_valid(png, info, PNG_INFO_tRNS)) {
            png_set_filler(png, 0, PNG_FILLER_AFTER);
        }
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return true;
}

bool ReadRows(png_structp png, png_bytepp rows, ReadSession& session) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    session.inImageData = true;
    png_read_image(png, rows);
    session.inImageData = false;
    png_read_end(png, nullptr);
    return true;
}

// The bytes of the rows as stored (one filter byte a row), which the compressed data must
// produce; interlaced files need a little more.
std::int64_t RawImageBytes(png_structp png, png_infop info) {
    const std::int64_t bitsPerPixel =
        std::int64_t{png_get_bit_depth(png, info)} * png_get_channels(png, info);
    const std::int64_t width = png_get_image_width(png, info);
    return std::int64_t{png_get_image_height(png, info)} * (1 + (width * bitsPerPixel + 7) / 8);
}

void ReadPalette(png_structp png, png_infop info, Picture& picture) {
    png_colorp entries = nullptr;
    int count = 0;
    if (png_get_PLTE(png, info, &entries, &count) == PNG_INFO_PLTE) {
        count = std::clamp(count, 0, 256);
        std::vector<RgbQuad> table(static_cast<std::size_t>(count));
        for (std::size_t i = 0; i < table.size(); ++i) {
            table[i] = RgbQuad{entries[i].blue, entries[i].green, entries[i].red, 0};
        }
        picture.bitmap.SetColorTable(0, count, table.data());
        picture.tableEntries = count;
    }
    png_bytep alpha = nullptr;
    int alphaCount = 0;
    if (png_get_tRNS(png, info, &alpha, &alphaCount, nullptr) == PNG_INFO_tRNS && alpha) {
        picture.alpha.assign(alpha, alpha + std::clamp(alphaCount, 0, 256));
    }
}

// The fourth byte of each pixel was alpha; it moves out, and the pixel keeps a zero there as
// every 32-bit bitmap does.
void SplitAlpha(Picture& picture) {
    Bitmap& bitmap = picture.bitmap;
    picture.alpha.resize(static_cast<std::size_t>(bitmap.Width()) *
                         static_cast<std::size_t>(bitmap.Height()));
    std::uint8_t* alpha = picture.alpha.data();
    for (int y = 0; y < bitmap.Height(); ++y) {
        std::uint8_t* pixel = bitmap.ScanLine(y);
        for (int x = 0; x < bitmap.Width(); ++x, pixel += 4) {
            *alpha++ = pixel[3];
            pixel[3] = 0;
        }
    }
}

ImageResult Malformed(std::string text) {
    return {ImageStatus::kMalformed, std::move(text)};
}

}  // namespace

bool HasPngSignature(std::span<const std::uint8_t> file) {
    return file.size() >= sizeof kSignature &&
           std::equal(std::begin(kSignature), std::end(kSignature), file.begin());
}

ImageResult DecodePng(std::span<const std::uint8_t> file, Picture& out, PngChecksums checksums) {
    if (!HasPngSignature(file)) {
        return Malformed(file.size() < sizeof kSignature ? cause::kTruncated : cause::kNoSignature);
    }
    ReadSession session{file.data(), file.size()};
    PngReader reader(session);
    if (!reader.Created()) {
        throw std::bad_alloc();
    }
    png_structp png = reader.Png();
    png_infop info = reader.Info();
    if (!Configure(png, session, checksums) || !ReadHeader(png, info)) {
        return Malformed(CauseOf(session));
    }

    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (width > kMaxPngSide || height > kMaxPngSide ||
        std::int64_t{width} * height > kMaxPngPixels) {
        return Malformed(cause::TooLarge(width, height));
    }
    const std::int64_t rest = static_cast<std::int64_t>(file.size() - session.position);
    if (RawImageBytes(png, info) > rest * kMaxInflation) {
        return Malformed(cause::kTruncated);
    }
    const bool indexed = png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE;
    if (!RequestLayout(png, info, indexed)) {
        return Malformed(CauseOf(session));
    }
    const std::size_t pixelBytes = indexed ? 1 : 4;
    if (png_get_rowbytes(png, info) != width * pixelBytes) {
        return Malformed(cause::kStructure);
    }

    Picture picture;
    picture.format = ImageFormat::kPng;
    picture.bitmap.Reset(indexed ? PixelFormat::k8Bit : PixelFormat::k32Bit,
                         static_cast<int>(width), static_cast<int>(height), RowOrder::kTopDown);
    std::vector<png_bytep> rows(height);
    for (png_uint_32 y = 0; y < height; ++y) {
        rows[y] = picture.bitmap.ScanLine(static_cast<int>(y));
    }
    if (!ReadRows(png, rows.data(), session)) {
        return Malformed(CauseOf(session));
    }
    if (indexed) {
        ReadPalette(png, info, picture);
    } else if (png_get_channels(png, info) == 4 &&
               (png_get_color_type(png, info) & PNG_COLOR_MASK_ALPHA) != 0) {
        SplitAlpha(picture);
    }
    out = std::move(picture);
    return {};
}

}  // namespace common
