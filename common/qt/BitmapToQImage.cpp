/*
 * Copies a bitmap into a QImage for display, choosing a true-colour or an indexed copy by pixel
 * format; other formats give a null image.
 */
#include "common/qt/BitmapToQImage.h"

#include <QList>
#include <QRgb>
#include <cstring>
#include <vector>

namespace common {

namespace {

QImage TrueColor(const common::Bitmap& bitmap) {
    QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_RGB32);
    // Gives 3 for 24-bit and 4 for 32-bit pixels; the fourth byte is stepped over and never read.
    const int bytesPerPixel = bitmap.BitsPerPixel() / 8;
    for (int y = 0; y < bitmap.Height(); ++y) {
        const std::uint8_t* in = bitmap.ScanLine(y);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < bitmap.Width(); ++x, in += bytesPerPixel) {
            // Bytes are in blue, green, red order, so in[2] is red.
            out[x] = qRgb(in[2], in[1], in[0]);
        }
    }
    return image;
}

QImage Indexed(const common::Bitmap& bitmap) {
    QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_Indexed8);
    // Every colour table entry becomes a Qt colour in the same position, so the pixel values index
    // the same colours; the reserved byte is dropped.
    std::vector<common::RgbQuad> table(static_cast<std::size_t>(bitmap.ColorTableSize()));
    bitmap.GetColorTable(0, static_cast<int>(table.size()), table.data());
    QList<QRgb> colors;
    for (const common::RgbQuad& entry : table) {
        colors.append(qRgb(entry.red, entry.green, entry.blue));
    }
    image.setColorTable(colors);
    const bool fourBit = bitmap.Format() == common::PixelFormat::k4Bit;
    for (int y = 0; y < bitmap.Height(); ++y) {
        const std::uint8_t* in = bitmap.ScanLine(y);
        std::uint8_t* out = image.scanLine(y);
        if (!fourBit) {
            // 8-bit rows already hold one index per byte and are copied straight across.
            std::memcpy(out, in, static_cast<std::size_t>(bitmap.Width()));
            continue;
        }
        // The left pixel of a pair is the high nibble.
        for (int x = 0; x < bitmap.Width(); ++x) {
            // Example: x = 3 reads in[1] and keeps its low nibble, while x = 2 reads in[1] and
            // keeps its high nibble.
            out[x] = static_cast<std::uint8_t>(x % 2 == 0 ? in[x / 2] >> 4 : in[x / 2] & 15);
        }
    }
    return image;
}

}  // namespace

QImage BitmapToQImage(const common::Bitmap& bitmap) {
    switch (bitmap.Format()) {
        case common::PixelFormat::k32Bit:
        case common::PixelFormat::k24Bit:
            return TrueColor(bitmap);
        case common::PixelFormat::k4Bit:
        case common::PixelFormat::k8Bit:
            return Indexed(bitmap);
        default:
            return QImage();
    }
}

}  // namespace common
