// Our PNG export read back by a second reader, Qt's: the same indices and the same colours.

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include "common/MyIO.h"
#include "tests/support/ScriptedInteraction.h"

namespace {

// Red is 8 * i, so each entry differs and a reader that reordered the table would fail. The
// indices (x * 5 + y * 3) % 16 run through all sixteen along each row of the 256-wide picture.
common::Bitmap SixteenColourPicture(int width, int height) {
    common::Bitmap bitmap(common::PixelFormat::k4Bit, width, height);
    for (int i = 0; i < 16; ++i) {
        const common::RgbQuad entry{static_cast<std::uint8_t>(8 * i),
                                    static_cast<std::uint8_t>(255 - 8 * i),
                                    static_cast<std::uint8_t>(16 * i), 0};
        bitmap.SetColorTable(i, 1, &entry);
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bitmap.SetPixelValue(x, y, static_cast<std::uint32_t>((x * 5 + y * 3) % 16));
        }
    }
    return bitmap;
}

}  // namespace

class TestPngSecondReader : public QObject {
    Q_OBJECT

private slots:
    void exportReadsBackWithTheSameIndicesAndColours_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("sheet") << "sheet.png" << 256 << 200;
        // Eleven pixels at 4 bits leave half a byte at the end of every row, and the upper-case
        // extension must still produce a PNG.
        QTest::newRow("odd width, upper-case extension") << "glyph.PNG" << 11 << 14;
    }

    void exportReadsBackWithTheSameIndicesAndColours() {
        QFETCH(QString, name);
        QFETCH(int, width);
        QFETCH(int, height);
        // QTemporaryDir removes the written file when the test ends.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(name);
        const common::Bitmap picture = SixteenColourPicture(width, height);
        testing_support::ScriptedInteraction ui;
        // 0 is the result expected from a save that succeeded.
        QCOMPARE(common::SaveBitmapFile(ui, path.toStdString(), picture, false), 0);

        QImage read;
        QVERIFY(read.load(path, "PNG"));  // fails if the file is anything but a PNG
        QCOMPARE(read.width(), width);
        QCOMPARE(read.height(), height);
        QCOMPARE(read.format(), QImage::Format_Indexed8);  // Qt widens 4-bit indices
        QCOMPARE(read.colorCount(), 16);
        // Each table entry must match in red, green and blue. The reserved byte is not compared,
        // and qRgb makes the colour opaque.
        for (int i = 0; i < 16; ++i) {
            common::RgbQuad entry;
            picture.GetColorTable(i, 1, &entry);
            QCOMPARE(read.color(i), qRgb(entry.red, entry.green, entry.blue));
        }
        // Every pixel's index must survive the trip, not only its colour.
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                QCOMPARE(read.pixelIndex(x, y), static_cast<int>(picture.PixelValue(x, y)));
            }
        }
    }
};

QTEST_MAIN(TestPngSecondReader)
#include "tst_PngSecondReader.moc"
