/*
 * Loads an image by reading the whole file, up to 512 MiB, and decoding it by its leading bytes
 * rather than its name, and picks the encoder for a save by the name's extension. Read failures
 * become ImageResults carrying a cause text.
 */
#include "common/ImageFile.h"

#include "common/BmpFile.h"
#include "common/FileRead.h"
#include "common/Paths.h"
#include "common/PngFile.h"

namespace common {

namespace {

constexpr std::int64_t kMaxFileBytes = 512LL * 1024 * 1024;

namespace cause {
constexpr const char* kCannotOpen = "ファイルを開けません。";
constexpr const char* kCannotRead = "ファイルを最後まで読めません。";
constexpr const char* kFileTooLarge = "ファイルが 512 MiB を超えています。";
constexpr const char* kUnsupported = "対応していない画像形式です。";
}  // namespace cause

bool HasBmpSignature(std::span<const std::uint8_t> file) {
    return file.size() >= 2 && file[0] == 'B' && file[1] == 'M';
}

}  // namespace

ImageResult DecodeImage(std::span<const std::uint8_t> file, Picture& out) {
    if (HasPngSignature(file)) {
        return DecodePng(file, out);
    }
    if (!HasBmpSignature(file)) {
        return {ImageStatus::kUnsupported, cause::kUnsupported};
    }
    // The BMP is decoded into a local picture and moved into `out` only on success, so a failed
    // BMP decode leaves `out` untouched.
    Picture picture;
    const ImageResult result = DecodeBmp(file, picture.bitmap);
    if (result.ok()) {
        picture.format = ImageFormat::kBmp;
        picture.tableEntries = picture.bitmap.ColorTableSize();
        out = std::move(picture);
    }
    return result;
}

ImageResult LoadImageFile(const std::string& path, Picture& out) {
    std::vector<std::uint8_t> bytes;
    switch (ReadFileBytes(path, kMaxFileBytes, bytes)) {
        case ReadStatus::kRead:
            return DecodeImage(bytes, out);
        case ReadStatus::kTooLarge:
            // A file over the limit is reported as malformed. A missing file is unopenable with
            // the cannot-open cause, and any other read failure is unopenable with the cannot-read
            // cause.
            return {ImageStatus::kMalformed, cause::kFileTooLarge};
        case ReadStatus::kMissing:
            return {ImageStatus::kCannotOpen, cause::kCannotOpen};
        case ReadStatus::kCannotRead:
            break;
    }
    return {ImageStatus::kCannotOpen, cause::kCannotRead};
}

bool NamesPng(const std::string& path) {
    return HasExtension(path, ".png");
}

std::vector<std::uint8_t> EncodeImageFor(const std::string& path, const Bitmap& bitmap) {
    // Any name not ending in .png is saved as BMP.
    return NamesPng(path) ? EncodePng(bitmap) : EncodeBmp(bitmap);
}

}  // namespace common
