/*
 * Checks the clipboard round trip of indexed pictures. A copy offers a BMP file and an indexed
 * QImage, and a paste reads them back. A paste also takes image data from other programs, both
 * indexed and direct-colour, and finds no picture in text or a broken BMP. The test picture gives
 * two slots one colour, so only a paste that keeps indices, not colours, passes.
 */
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QtTest>

#include "common/GameBmp.h"
#include "common/qt/ClipboardPicture.h"

namespace {

// A 4-bit 6 x 3 picture whose slots 0 and 5 share one colour: only the indices tell them apart.
common::Bitmap SharedColourPicture() {
    common::Bitmap bitmap(common::PixelFormat::k4Bit, 6, 3);
    std::array<std::uint16_t, 16> palette{};
    // 0x0421 sets one bit in each of the three 5-bit fields, so slot i gets i in every field and
    // all slots differ, until slot 5 is made equal to slot 0.
    for (std::size_t i = 0; i < palette.size(); ++i) {
        palette[i] = static_cast<std::uint16_t>(0x0421 * i);
    }
    palette[5] = 0x0000;
    common::PaletteToBitmap(common::kDepth4Bit, palette.data(), bitmap);
    // Pixel i gets (i * 5) % 16, so (0,0) holds 0 and (1,0) holds 5: the two slots of one colour
    // lie side by side.
    for (int i = 0; i < 18; ++i) {
        bitmap.SetPixelValue(i % 6, i / 6, static_cast<std::uint32_t>((i * 5) % 16));
    }
    return bitmap;
}

// Compares both the index and the colour at every pixel. Comparing colour alone would accept a
// paste that turned index 5 into 0.
bool SamePixelsAndTable(const common::Bitmap& a, const common::Bitmap& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) {
        return false;
    }
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            if (a.PixelValue(x, y) != b.PixelValue(x, y) ||
                a.PixelColor(x, y) != b.PixelColor(x, y)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

class tst_ClipboardPicture : public QObject {
    Q_OBJECT
private slots:
    void copyOffersABmpFileAndIndexedImageData() {
        const common::Bitmap shown = SharedColourPicture();
        QApplication::clipboard()->setMimeData(common::PictureMimeData(shown).release());
        const QMimeData* data = QApplication::clipboard()->mimeData();
        QVERIFY(data->hasFormat("image/bmp"));
        // Offset 28 is the bit-count field of the BMP info header, which follows the 14-byte file
        // header.
        QCOMPARE(data->data("image/bmp").mid(28, 2), QByteArray("\x04\x00", 2));  // 4 bits a pixel
        const QImage image = qvariant_cast<QImage>(data->imageData());
        QCOMPARE(image.format(), QImage::Format_Indexed8);
        QCOMPARE(image.colorCount(), 16);
        QCOMPARE(image.pixelIndex(1, 0), 5);
        QCOMPARE(image.pixelIndex(0, 0), 0);

        const auto pasted = common::PictureFromMimeData(*data);
        QVERIFY(pasted.has_value());
        QCOMPARE(pasted->Format(), common::PixelFormat::k4Bit);
        QVERIFY(SamePixelsAndTable(*pasted, shown));
    }

    void pasteReadsImageDataOfOtherPrograms() {
        // An indexed image keeps its indices even where two entries show one colour.
        QImage indexed(5, 2, QImage::Format_Indexed8);
        // Entries 0 and 2 are both black. Filling with 2 and reading 2 back shows the paste did
        // not fold it into entry 0.
        indexed.setColorTable({qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 0, 0)});
        indexed.fill(2);
        indexed.setPixel(1, 1, 1);
        QMimeData indexedData;
        indexedData.setImageData(indexed);
        const auto fromIndexed = common::PictureFromMimeData(indexedData);
        QVERIFY(fromIndexed.has_value());
        QCOMPARE(fromIndexed->Format(), common::PixelFormat::k8Bit);
        QCOMPARE(fromIndexed->PixelValue(0, 0), 2u);
        QCOMPARE(fromIndexed->PixelColor(1, 1), 0xFF0000u);

        // Direct colour, alpha dropped.
        QImage argb(3, 3, QImage::Format_ARGB32);
        argb.fill(qRgba(0, 255, 0, 128));
        QMimeData colourData;
        colourData.setImageData(argb);
        const auto fromColour = common::PictureFromMimeData(colourData);
        QVERIFY(fromColour.has_value());
        QCOMPARE(fromColour->Format(), common::PixelFormat::k32Bit);
        QCOMPARE(fromColour->PixelColor(2, 2), 0x00FF00u);
    }

    void pasteFindsNothingInTextOrADamagedBmp() {
        QMimeData text;
        text.setText("7FFF");
        QVERIFY(!common::PictureFromMimeData(text).has_value());
        QMimeData damaged;
        // The two signature bytes and two more are far too short for a BMP file, so the paste must
        // give nothing.
        damaged.setData("image/bmp", QByteArray("BM\x10\x00", 4));
        QVERIFY(!common::PictureFromMimeData(damaged).has_value());
    }
};

QTEST_MAIN(tst_ClipboardPicture)
#include "tst_ClipboardPicture.moc"
