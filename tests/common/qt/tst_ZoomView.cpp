/*
 * Checks ZoomView's drawing and mouse mapping by grabbing the viewport and comparing its pixels
 * with the picture and with the view's own colour constants. PixelRect maps a picture pixel to its
 * viewport cell and PixelAt maps back, so the tests check both directions against each other. Each
 * test builds a 400 by 300 view, waits for exposure and only then loads the picture, because the
 * fit zoom depends on the viewport size. The last test covers the ZoomWindow around the view: the
 * palette strip and the status line that names a pixel's index, colour and console word.
 */
#include <QScrollBar>
#include <QSignalSpy>
#include <QWheelEvent>
#include <QtTest>

#include "common/qt/BitmapToQImage.h"
#include "common/qt/PaletteStrip.h"
#include "common/qt/ZoomView.h"
#include "common/qt/ZoomWindow.h"

using common::ZoomView;

namespace {

// A 4-bit picture whose every pixel shows another colour: index (x + 3y) % 16, colour i * 16 in
// red and 255 - i * 16 in blue.
QImage TestPicture(int width, int height) {
    // RgbQuad's first field ends up as blue: the comment above puts 255 - i * 16 in blue, and the
    // #90006F check below confirms it. Pixel (3, 2) gives index 3 + 6 = 9, which is red 144 (0x90)
    // and blue 111 (0x6F).
    common::Bitmap bitmap(common::PixelFormat::k4Bit, width, height);
    common::RgbQuad colors[16];
    for (int i = 0; i < 16; ++i) {
        colors[i] = {static_cast<std::uint8_t>(255 - i * 16), 0, static_cast<std::uint8_t>(i * 16),
                     0};
    }
    bitmap.SetColorTable(0, 16, colors);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bitmap.SetPixelValue(x, y, static_cast<std::uint32_t>((x + 3 * y) % 16));
        }
    }
    return common::BitmapToQImage(bitmap);
}

QImage Shown(ZoomView& view) {
    // The grab is converted to RGB32 so that pixel() reads every shown image the same way.
    return view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QRgb At(const QImage& image, QPoint point) {
    // Forcing the alpha byte to opaque lets a grabbed pixel compare equal to the picture's QRgb
    // values and to the kGridColor and kBackgroundColor constants.
    return image.pixel(point) | 0xFF000000u;
}

void SendWheel(ZoomView& view, QPoint at, int delta, Qt::KeyboardModifiers modifiers) {
    // The angle delta of 120 or -120 is one wheel notch in Qt. sendEvent delivers the event
    // synchronously, so the zoom or scroll has already changed when the call returns.
    QWheelEvent wheel(QPointF(at), QPointF(view.viewport()->mapToGlobal(at)), QPoint(),
                      QPoint(0, delta), Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.viewport(), &wheel);
}

}  // namespace

class TestZoomView : public QObject {
    Q_OBJECT

private slots:
    void pixelsAndGridAtEachZoom_data() {
        QTest::addColumn<int>("zoom");
        QTest::addColumn<bool>("grid");
        for (const int zoom : {1, 2, 3, 4, 5, 8, 16, 32}) {
            // The expected grid flag is worked out from the same threshold constant the view uses,
            // so changing kGridFromZoom keeps this table correct.
            QTest::addRow("%dx", zoom) << zoom << (zoom >= ZoomView::kGridFromZoom);
        }
    }

    // Every pixel's inside shows its colour unsmoothed; from 4x the top-left corner of every
    // pixel is the grid, below that it is the pixel too.
    void pixelsAndGridAtEachZoom() {
        QFETCH(int, zoom);
        QFETCH(bool, grid);
        ZoomView view;
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QImage picture = TestPicture(10, 6);
        view.SetPicture(picture);
        view.SetZoom(zoom);
        QCOMPARE(view.Zoom(), zoom);
        // An explicit SetZoom leaves fit mode; the test expects Fits() to be false from then on.
        QVERIFY(!view.Fits());
        const QImage shown = Shown(view);
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const QRect cell = view.PixelRect({x, y});
                // Cells cut off by the viewport edge are skipped, because their inside cannot be
                // read from the grab.
                if (!shown.rect().contains(cell.bottomRight())) {
                    continue;
                }
                QCOMPARE(At(shown, cell.bottomRight()), picture.pixel(x, y));
                QCOMPARE(At(shown, cell.topLeft()),
                         grid ? ZoomView::kGridColor : picture.pixel(x, y));
                // Going from the cell centre back through PixelAt must return the same pixel,
                // which ties the drawing to the mouse mapping.
                QCOMPARE(view.PixelAt(cell.center()), std::optional<QPoint>(QPoint(x, y)));
            }
        }
        // Outside the picture: the background, and no pixel.
        const QRect last = view.PixelRect({picture.width() - 1, picture.height() - 1});
        // The point one step past the bottom-right cell lies outside the picture, but it is only
        // checked when it falls inside the viewport.
        if (shown.rect().contains(last.bottomRight() + QPoint(1, 1))) {
            QCOMPARE(At(shown, last.bottomRight() + QPoint(1, 1)), ZoomView::kBackgroundColor);
            QCOMPARE(view.PixelAt(last.bottomRight() + QPoint(1, 1)), std::nullopt);
        }
    }

    void fitTakesTheLargestZoomThatShowsAll_data() {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<int>("expected");
        // The expected zoom is the smaller of the width and height quotients, rounded down and
        // kept between 1 and 32. For example, sprite 24x40 gives 400 / 24 = 16 and 300 / 40 = 7,
        // so 7. Sheet 256x200 gives 1. 900x900 falls below 1 and stays at 1. 2x2 would give 150
        // but is capped at 32.
        QTest::newRow("glyph") << QSize(10, 14) << 21;  // 300 / 14
        QTest::newRow("sprite") << QSize(24, 40) << 7;
        QTest::newRow("sheet") << QSize(256, 200) << 1;
        QTest::newRow("larger than the area") << QSize(900, 900) << 1;
        QTest::newRow("capped at 32x") << QSize(2, 2) << 32;
    }

    void fitTakesTheLargestZoomThatShowsAll() {
        QFETCH(QSize, picture);
        QFETCH(int, expected);
        ZoomView view;
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.SetPicture(TestPicture(picture.width(), picture.height()));
        QVERIFY(view.Fits());
        QCOMPARE(view.Zoom(), expected);
        // Fit follows the window's size.
        view.SetPicture(TestPicture(10, 14));
        view.resize(400, 600);
        QTRY_COMPARE(view.Zoom(), 32);
        view.resize(100, 100);
        QTRY_COMPARE(view.Zoom(), 7);
    }

    // Ctrl with the wheel steps the zoom and keeps the pixel under the mouse where it was; the
    // wheel alone scrolls.
    void ctrlWheelZoomsAroundTheMouse() {
        ZoomView view;
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.SetPicture(TestPicture(256, 200));
        view.SetZoom(4);
        QSignalSpy zoomed(&view, &ZoomView::zoomChanged);
        const QPoint mouse(150, 120);
        const auto before = view.PixelAt(mouse);
        QVERIFY(before);

        SendWheel(view, mouse, 120, Qt::ControlModifier);
        // One notch up from 4 gives 6, and two notches down from 6 give 3, so the zoom moves
        // through steps rather than by one. The pixel under the mouse stays the same after each
        // change.
        QCOMPARE(view.Zoom(), 6);
        QCOMPARE(zoomed.count(), 1);
        QCOMPARE(view.PixelAt(mouse), before);
        SendWheel(view, mouse, -120, Qt::ControlModifier);
        SendWheel(view, mouse, -120, Qt::ControlModifier);
        QCOMPARE(view.Zoom(), 3);
        for (int i = 0; i < 12; ++i) {
            SendWheel(view, mouse, 120, Qt::ControlModifier);
        }
        // Twelve notches up from 3 are expected to reach kMaxZoom.
        QCOMPARE(view.Zoom(), ZoomView::kMaxZoom);

        const int scrolled = view.verticalScrollBar()->value();
        SendWheel(view, mouse, -120, Qt::NoModifier);
        QCOMPARE(view.Zoom(), ZoomView::kMaxZoom);
        // A plain wheel notch toward the user leaves the zoom alone and moves the vertical scroll
        // bar down.
        QVERIFY(view.verticalScrollBar()->value() > scrolled);
    }

    // Scrolled at 32x, the mouse still lands on the right pixel, and the hover reports it.
    void scrollingKeepsTheMouseMapping() {
        ZoomView view;
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QImage picture = TestPicture(256, 200);
        view.SetPicture(picture);
        view.SetZoom(32);
        // The scroll offsets are in viewport pixels. Horizontally, 3205 / 32 is 100 and a bit, so
        // viewport x 0 lands on picture x 100 and viewport x 27 lands on 3232 / 32 = 101.
        // Vertically, 1600 / 32 = 50. For the point (40, 40), x gives 3245 / 32 = 101 and y gives
        // 1640 / 32 = 51.
        view.horizontalScrollBar()->setValue(32 * 100 + 5);
        view.verticalScrollBar()->setValue(32 * 50);
        QCOMPARE(view.PixelAt({0, 0}), std::optional<QPoint>(QPoint(100, 50)));
        QCOMPARE(view.PixelAt({27, 31}), std::optional<QPoint>(QPoint(101, 50)));
        const QImage shown = Shown(view);
        QCOMPARE(At(shown, {40, 40}), picture.pixel(101, 51));

        QSignalSpy hovered(&view, &ZoomView::pixelHovered);
        QTest::mouseMove(view.viewport(), {40, 40});
        QTRY_VERIFY(!hovered.isEmpty());
        // The hover signal reports the same pixel that the grab shows at that point.
        QCOMPARE(hovered.last().at(0).toPoint(), QPoint(101, 51));
    }

    // Frames run along the inside edge of their rectangle in both colours, dashed, and leave
    // the pixels inside alone.
    void framesShowInTwoColours() {
        ZoomView view;
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QImage picture = TestPicture(16, 16);
        view.SetPicture(picture);
        view.SetZoom(8);
        view.SetFrames({QRect(2, 3, 5, 4)});
        const QImage shown = Shown(view);
        // The frame covers picture pixels x 2 to 6 and y 3 to 6, so its viewport box runs from the
        // top-left of cell (2, 3) to the bottom-right of cell (6, 6).
        const QRect frame(view.PixelRect({2, 3}).topLeft(), view.PixelRect({6, 6}).bottomRight());
        QSet<QRgb> top;
        for (int x = frame.left(); x <= frame.right(); ++x) {
            top.insert(At(shown, {x, frame.top()}));
            QVERIFY(At(shown, {x, frame.bottom()}) == ZoomView::kFrameLight ||
                    At(shown, {x, frame.bottom()}) == ZoomView::kFrameDark);
        }
        // Both colours must appear along the top edge, which is what shows the frame as dashed
        // rather than solid.
        QCOMPARE(top, (QSet<QRgb>{ZoomView::kFrameLight, ZoomView::kFrameDark}));
        QCOMPARE(At(shown, view.PixelRect({4, 5}).bottomRight()), picture.pixel(4, 5));
        view.SetFrames({});
        // With the frames cleared, that top edge at 8x shows the grid again, so the frame leaves
        // nothing behind.
        QCOMPARE(At(Shown(view), frame.topLeft() + QPoint(3, 0)), ZoomView::kGridColor);
    }

    // The strip: each slot's colour, the STP mark only where bit 15 is set, and the status line
    // of the zoom window naming index, colour and console word.
    void paletteStripAndStatusLine() {
        common::ZoomWindow window({QStringLiteral("画像")});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        std::vector<std::uint16_t> words;
        for (int i = 0; i < 16; ++i) {
            // Slots 0, 5, 10 and 15 get bit 15 set. Slot 5's word is 5 * 0x0842 = 0x294A, plus
            // 0x8000, which gives 0xA94A; the tooltip check below expects that value.
            words.push_back(static_cast<std::uint16_t>(i * 0x0842 | (i % 5 == 0 ? 0x8000 : 0)));
        }
        window.SetPalette(words);
        common::PaletteStrip* strip = window.Strip();
        const QImage shown = strip->grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (int slot = 0; slot < 16; ++slot) {
            const QRect swatch = strip->SwatchRect(slot);
            const QRgb color = common::ConsoleWordColor(words[slot]).rgb();
            QCOMPARE(At(shown, swatch.bottomLeft()), color);
            const QRgb corner = At(shown, strip->StpMarkRect(slot).center());
            // The STP mark covers a corner of the swatch only on marked slots. Elsewhere that
            // corner shows the swatch's own colour.
            QCOMPARE(corner, slot % 5 == 0 ? common::PaletteStrip::kStpMark : color);
        }
        QVERIFY2(strip->toolTip().contains(QStringLiteral("5: A94A (STP)")),
                 qPrintable(strip->toolTip()));
        QCOMPARE(common::ConsoleWordText(0x7FFF), QStringLiteral("7FFF"));

        window.View(0)->SetPicture(TestPicture(8, 8));
        // Pixel 3, 2 has index 9, colour 90 red, 111 blue, word 0x4A52.
        QCOMPARE(window.DescribePixel({3, 2}),
                 QStringLiteral("x 3, y 2  インデックス 9  #90006F  4A52"));
        // Converted to RGB32 the picture has no indices, so the status line drops the index and
        // the word and keeps only the position and the colour.
        window.View(0)->SetPicture(TestPicture(8, 8).convertToFormat(QImage::Format_RGB32));
        QCOMPARE(window.DescribePixel({3, 2}), QStringLiteral("x 3, y 2  #90006F"));
    }
};

QTEST_MAIN(TestZoomView)
#include "tst_ZoomView.moc"
