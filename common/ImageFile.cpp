#include "common/ImageFile.h"

#include <filesystem>
#include <system_error>

#include "common/BmpFile.h"
#include "common/Paths.h"
#include "common/Platform.h"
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

char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

ImageResult DecodeImage(std::span<const std::uint8_t> file, Picture& out) {
    if (HasPngSignature(file)) {
        return DecodePng(file, out);
    }
    if (!HasBmpSignature(file)) {
        return {ImageStatus::kUnsupported, cause::kUnsupported};
    }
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
    const std::filesystem::path fsPath = ToFsPath(path);
    std::error_code error;
    if (!std::filesystem::is_regular_file(fsPath, error)) {
        return {ImageStatus::kCannotOpen, cause::kCannotOpen};
    }
    os::File file;
    if (!file.Open(fsPath, os::OpenMode::kRead)) {
        return {ImageStatus::kCannotOpen, cause::kCannotOpen};
    }
    const std::int64_t size = file.Size();
    if (size < 0) {
        return {ImageStatus::kCannotOpen, cause::kCannotRead};
    }
    if (size > kMaxFileBytes) {
        return {ImageStatus::kMalformed, cause::kFileTooLarge};
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (file.Read(bytes.data(), size) != size) {
        return {ImageStatus::kCannotOpen, cause::kCannotRead};
    }
    file.Close();
    return DecodeImage(bytes, out);
}

bool NamesPng(const std::string& path) {
    static constexpr char kPng[] = ".png";
    const std::size_t n = sizeof kPng - 1;
    if (path.size() < n) {
        return false;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (AsciiLower(path[path.size() - n + i]) != kPng[i]) {
            return false;
        }
    }
    return true;
}

std::vector<std::uint8_t> EncodeImageFor(const std::string& path, const Bitmap& bitmap) {
    return NamesPng(path) ? EncodePng(bitmap) : EncodeBmp(bitmap);
}

}  // namespace common
