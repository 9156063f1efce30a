/*
 * Puts a bitmap on the clipboard as BMP bytes plus a decoded image, and reads a picture back.
 * Reading prefers the BMP bytes and falls back to the image data. FitsBitmap rejects images beyond
 * Bitmap's limits before either converter builds a bitmap.
 */
#include "common/qt/ClipboardPicture.h"

#include <QByteArray>
#include <QImage>
#include <QStringLiteral>
#include <algorithm>
#include <span>
#include <vector>

#include "common/BmpFile.h"

namespace common {

namespace {

const QString kBmpMimeType = QStringLiteral("image/bmp");

// Makes a view over the array's bytes without copying them; the view is valid only while that
// QByteArray lives.
std::span<const std::uint8_t> BytesOf(const QByteArray& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()),
            static_cast<std::size_t>(bytes.size())};
}

bool FitsBitmap(const QImage& image) {
    // The pixel count times four is computed in 64 bits, so a large width times height cannot
    // overflow int before the limit check.
    return image.width() > 0 && image.height() > 0 && image.width() <= Bitmap::kMaxDimension &&
           image.height() <= Bitmap::kMaxDimension &&
           std::int64_t{image.width()} * image.height() * 4 <= Bitmap::kMaxPixelBytes;
}

Bitmap IndexedBitmapOf(const QImage& image) {
    Bitmap bitmap(PixelFormat::k8Bit, image.width(), image.height());
    const QList<QRgb> table = image.colorTable();
    std::vector<RgbQuad> quads;
    for (const QRgb color : table) {
        // QRgb holds red, green and blue, but RgbQuad is ordered blue, green, red, reserved, so
        // the channels are picked out one by one.
        quads.push_back({static_cast<std::uint8_t>(qBlue(color)),
                         static_cast<std::uint8_t>(qGreen(color)),
                         static_cast<std::uint8_t>(qRed(color)), 0});
    }
    // At most 256 entries go in, which is the most an 8-bit index can reach.
    bitmap.SetColorTable(0, static_cast<int>(std::min<std::size_t>(quads.size(), 256)),
                         quads.data());
    for (int y = 0; y < image.height(); ++y) {
        const uchar* line = image.constScanLine(y);
        // Format_Indexed8 lines hold one index byte per pixel, and they are copied as they are.
        std::copy(line, line + image.width(), bitmap.ScanLine(y));
    }
    return bitmap;
}

Bitmap ColorBitmapOf(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    Bitmap bitmap(PixelFormat::k32Bit, rgb.width(), rgb.height());
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            // The mask drops the alpha byte and keeps only the colour bits.
            bitmap.SetPixelValue(x, y, line[x] & 0x00FFFFFF);
        }
    }
    return bitmap;
}

}  // namespace

std::unique_ptr<QMimeData> PictureMimeData(const Bitmap& shown) {
    const std::vector<std::uint8_t> file = EncodeBmp(shown);
    const QByteArray bytes(reinterpret_cast<const char*>(file.data()),
                           static_cast<qsizetype>(file.size()));
    auto data = std::make_unique<QMimeData>();
    // The same bytes are offered twice: raw under image/bmp, and decoded by Qt as image data.
    data->setData(kBmpMimeType, bytes);
    data->setImageData(QImage::fromData(bytes, "BMP"));
    return data;
}

std::optional<Bitmap> PictureFromMimeData(const QMimeData& data) {
    if (data.hasFormat(kBmpMimeType)) {
        Bitmap bitmap;
        // A BMP that fails to decode does not end the search; the image data is tried next.
        if (DecodeBmp(BytesOf(data.data(kBmpMimeType)), bitmap).ok()) {
            return bitmap;
        }
    }
    if (!data.hasImage()) {
        return std::nullopt;
    }
    const QImage image = qvariant_cast<QImage>(data.imageData());
    if (image.isNull() || !FitsBitmap(image)) {
        return std::nullopt;
    }
    // Only an 8-bit indexed image keeps its indices; every other format is converted to 32-bit
    // colour.
    if (image.format() == QImage::Format_Indexed8) {
        return IndexedBitmapOf(image);
    }
    return ColorBitmapOf(image);
}

}  // namespace common
