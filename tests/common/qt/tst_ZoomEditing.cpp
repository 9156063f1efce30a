/*
 * Drives a ZoomWindow with real mouse events and checks what it reports through its signals. Each
 * test starts from init, which builds a 10 by 6 white picture at 8x zoom with a 16-word palette
 * and waits until the window is exposed. Points are aimed at pixel centres through PixelRect, so
 * every press lands inside a known picture pixel. The tests cover three things: view strokes come
 * out in picture coordinates, strip clicks set the foreground and background indices, and none of
 * this happens until SetEditable(true) is called.
 */
#include <QSignalSpy>
#include <QtTest>

#include "common/qt/PaletteStrip.h"
#include "common/qt/ZoomView.h"
#include "common/qt/ZoomWindow.h"

// These declarations let QSignalSpy's QVariant arguments be read back with value<PixelTool>() and
// value<ToolButton>().
Q_DECLARE_METATYPE(common::PixelTool)
Q_DECLARE_METATYPE(common::ToolButton)

namespace {

// The centre of a picture pixel in the viewport.
QPoint CentreOf(const common::ZoomView& view, QPoint pixel) {
    // The centre keeps a click inside the pixel at every zoom, well away from the grid line on its
    // top-left edge.
    return view.PixelRect(pixel).center();
}

QPoint SlotCentre(const common::PaletteStrip& strip, int slot) {
    return strip.SwatchRect(slot).center();
}

}  // namespace

// The zoom window's editing plumbing: strokes in picture pixels, the chosen indices from the
// palette strip, and nothing of either while editing is off.
class tst_ZoomEditing : public QObject {
    Q_OBJECT

private:
    // A new window is built in init and destroyed in cleanup, so the tool, the indices and the
    // editable flag never carry over from one test to the next.
    std::unique_ptr<common::ZoomWindow> window_;

    // Only view 0 exists, because init gives the window a single picture title.
    common::ZoomView& View() { return *window_->View(0); }

private slots:
    void init() {
        window_ = std::make_unique<common::ZoomWindow>(QStringList{QStringLiteral("画像")});
        QImage picture(10, 6, QImage::Format_RGB32);
        picture.fill(Qt::white);
        window_->View(0)->SetPicture(picture);
        window_->View(0)->SetZoom(8);
        // Sixteen words fill every slot, so SwatchRect(0) to SwatchRect(15) all have a swatch to
        // click.
        const std::vector<std::uint16_t> words(16, 0x7FFF);
        window_->SetPalette(words);
        window_->show();
        // Without exposure the viewport geometry would not be final, and CentreOf could aim at the
        // wrong pixel.
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }
    void cleanup() { window_.reset(); }

    void aStrokeIsReportedInPicturePixels() {
        window_->SetEditable(true);
        QSignalSpy started(window_.get(), &common::ZoomWindow::strokeStarted);
        QSignalSpy moved(window_.get(), &common::ZoomWindow::strokeMoved);
        QSignalSpy ended(window_.get(), &common::ZoomWindow::strokeEnded);
        QWidget* viewport = View().viewport();

        // No tool is set here, so the pencil reported below is the tool the window starts with.
        // The right button is passed through as ToolButton::kRight.
        QTest::mousePress(viewport, Qt::RightButton, {}, CentreOf(View(), {2, 3}));
        QTest::mouseMove(viewport, CentreOf(View(), {4, 3}));
        // Past the picture's left edge the drag still says where it went.
        QTest::mouseMove(viewport, CentreOf(View(), {-1, 3}));
        // The release is at the same point as the last move, and the test expects exactly two
        // moves, so releasing there adds no further strokeMoved.
        QTest::mouseRelease(viewport, Qt::RightButton, {}, CentreOf(View(), {-1, 3}));

        QCOMPARE(started.count(), 1);
        QCOMPARE(started[0][0].value<common::PixelTool>(), common::PixelTool::kPencil);
        QCOMPARE(started[0][1].value<common::ToolButton>(), common::ToolButton::kRight);
        QCOMPARE(started[0][2].toPoint(), QPoint(2, 3));
        QCOMPARE(moved.count(), 2);
        QCOMPARE(moved[0][0].toPoint(), QPoint(4, 3));
        QCOMPARE(moved[1][0].toPoint(), QPoint(-1, 3));
        QCOMPARE(ended.count(), 1);
    }

    // Alt turns only that one press into the eyedropper. The next plain click reports kFill again,
    // so the chosen tool is left as it was. (9, 5) is the picture's bottom-right pixel.
    void altMakesThePressTheEyedropper() {
        window_->SetEditable(true);
        window_->ToolBar()->SetTool(common::PixelTool::kFill);
        QSignalSpy started(window_.get(), &common::ZoomWindow::strokeStarted);
        QTest::mouseClick(View().viewport(), Qt::LeftButton, Qt::AltModifier,
                          CentreOf(View(), {0, 0}));
        QTest::mouseClick(View().viewport(), Qt::LeftButton, {}, CentreOf(View(), {9, 5}));
        QCOMPARE(started.count(), 2);
        QCOMPARE(started[0][0].value<common::PixelTool>(), common::PixelTool::kEyedropper);
        QCOMPARE(started[1][0].value<common::PixelTool>(), common::PixelTool::kFill);
        QCOMPARE(started[1][2].toPoint(), QPoint(9, 5));
    }

    void theStripChoosesForegroundAndBackground() {
        window_->SetEditable(true);
        common::PaletteStrip& strip = *window_->Strip();
        QSignalSpy asked(window_.get(), &common::ZoomWindow::slotEditAsked);
        // A left click sets the foreground index and a right click sets the background; the
        // strip's own marks follow both.
        QTest::mouseClick(&strip, Qt::LeftButton, {}, SlotCentre(strip, 7));
        QTest::mouseClick(&strip, Qt::RightButton, {}, SlotCentre(strip, 12));
        QCOMPARE(window_->Indices().foreground, 7);
        QCOMPARE(window_->Indices().background, 12);
        QCOMPARE(strip.ForegroundSlot(), 7);
        QCOMPARE(strip.BackgroundSlot(), 12);
        QTest::mouseDClick(&strip, Qt::LeftButton, {}, SlotCentre(strip, 5));
        QCOMPARE(asked.count(), 1);
        QCOMPARE(asked[0][0].toInt(), 5);

        // A glyph holds four values: the slots past them cannot be chosen.
        window_->SetMaxIndex(3);
        // Lowering the maximum pulls both indices, 7 and 12, down to the new limit of 3.
        QCOMPARE(window_->Indices().foreground, 3);
        QCOMPARE(window_->Indices().background, 3);
        // Slot 9 is past the limit, so the click changes nothing. Slot 2 is within it and is
        // taken.
        QTest::mouseClick(&strip, Qt::LeftButton, {}, SlotCentre(strip, 9));
        QCOMPARE(window_->Indices().foreground, 3);
        QTest::mouseClick(&strip, Qt::LeftButton, {}, SlotCentre(strip, 2));
        QCOMPARE(window_->Indices().foreground, 2);
    }

    // Editing is never switched on here. Clicks produce no stroke and no edit request, the tool
    // bar is disabled, and the strip reports -1 for its foreground slot.
    void nothingIsAskedWhileEditingIsOff() {
        QSignalSpy started(window_.get(), &common::ZoomWindow::strokeStarted);
        QSignalSpy asked(window_.get(), &common::ZoomWindow::slotEditAsked);
        QTest::mouseClick(View().viewport(), Qt::LeftButton, {}, CentreOf(View(), {1, 1}));
        QTest::mouseDClick(window_->Strip(), Qt::LeftButton, {}, SlotCentre(*window_->Strip(), 1));
        QCOMPARE(started.count(), 0);
        QCOMPARE(asked.count(), 0);
        QVERIFY(!window_->ToolBar()->isEnabled());
        QCOMPARE(window_->Strip()->ForegroundSlot(), -1);
    }
};

QTEST_MAIN(tst_ZoomEditing)
#include "tst_ZoomEditing.moc"
