/*
 * Draws the editor's small pictures with QPainter into transparent pixmaps. The document symbol is
 * drawn on a fixed 16 x 16 grid. The program picture is drawn on a 32-unit grid scaled to the
 * requested size, and ProgramIcon collects it at four sizes.
 */
#include "editor/window/Appearance.h"

#include <QPainter>
#include <QPainterPath>
#include <QStringList>

namespace editor {

QPixmap DocumentSymbol(bool unsavedChanges) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);

    // A sheet with its top right corner folded down.
    QPainterPath sheet;
    // The outline spans columns 2 to 13 and rows 0 to 15; the two lines drawn after it mark the
    // edges of the folded corner.
    sheet.moveTo(2.5, 0.5);
    sheet.lineTo(9.5, 0.5);
    sheet.lineTo(13.5, 4.5);
    sheet.lineTo(13.5, 15.5);
    sheet.lineTo(2.5, 15.5);
    sheet.closeSubpath();
    painter.setPen(QColor(64, 64, 64));
    painter.setBrush(Qt::white);
    painter.drawPath(sheet);
    painter.drawLine(QPointF(9.5, 0.5), QPointF(9.5, 4.5));
    painter.drawLine(QPointF(9.5, 4.5), QPointF(13.5, 4.5));
    painter.setPen(QColor(160, 160, 160));
    // y = 7, 9, 11 and 13 give four grey text lines, each from x 4 to 11.
    for (int y = 7; y <= 13; y += 2) {
        painter.drawLine(4, y, 11, y);
    }

    // The mark is drawn last, over the sheet's right edge: a 7-high bar and a 3-high dot, both 4
    // wide, each given a white core one pixel in, so only a blue rim remains.
    if (unsavedChanges) {
        const QColor blue(0, 64, 224);
        painter.setPen(Qt::NoPen);
        painter.setBrush(blue);
        painter.drawRect(10, 5, 4, 7);
        painter.drawRect(10, 13, 4, 3);
        painter.setBrush(Qt::white);
        painter.drawRect(11, 6, 2, 5);
        painter.drawRect(11, 14, 2, 1);
    }
    return pixmap;
}

QPixmap ProgramPicture(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // With size 48, unit is 1.5, so the 32-unit tile fills the pixmap; antialiasing is off so the
    // squares keep hard edges.
    const double unit = size / 32.0;
    painter.scale(unit, unit);

    // A dark tile holding a 4 x 4 palette, the game's sixteen colours.
    painter.setPen(QColor(24, 24, 48));
    painter.setBrush(QColor(40, 48, 88));
    painter.drawRect(0, 0, 31, 31);
    static const QColor kColors[16] = {
        {0, 0, 0},       {255, 255, 255}, {173, 173, 173}, {82, 82, 82},
        {222, 66, 49},   {247, 165, 66},  {247, 231, 99},  {99, 198, 82},
        {49, 132, 74},   {66, 181, 222},  {49, 90, 198},   {140, 74, 189},
        {231, 123, 173}, {156, 99, 57},   {206, 173, 132}, {24, 24, 24},
    };
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 16; ++i) {
        painter.setBrush(kColors[i]);
        // Cell i sits at column i % 4 and row i / 4, 7 units apart: i = 6 gives a 5 x 5 square at
        // (17, 10).
        painter.drawRect(3 + (i % 4) * 7, 3 + (i / 4) * 7, 5, 5);
    }
    return pixmap;
}

QIcon ProgramIcon() {
    QIcon icon;
    // Four drawn sizes let QIcon choose a near one for each use instead of scaling a single
    // pixmap.
    for (const int size : {16, 32, 48, 64}) {
        icon.addPixmap(ProgramPicture(size));
    }
    return icon;
}

}  // namespace editor
