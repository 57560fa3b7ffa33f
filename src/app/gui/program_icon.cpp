/*
 * Draws the program icon at 16, 32 and 48 pixels, each a rounded dark blue square with a bold
 * yellow "T" in its centre, and adds every size to one QIcon.
 */
#include "app/gui/program_icon.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>

namespace tavik::gui {

QIcon ProgramIcon() {
    QIcon icon;
    for (int size : {16, 32, 48}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(0, 0, 168));
        painter.setPen(Qt::NoPen);
        // The corner radius is a sixth of the side: 8 px at 48, about 2.7 px at 16.
        painter.drawRoundedRect(QRectF(0, 0, size, size), size / 6.0, size / 6.0);
        QFont font;
        font.setBold(true);
        // Integer arithmetic gives a glyph three quarters of the side: 36 px at 48, 12 px at 16.
        font.setPixelSize(size * 3 / 4);
        painter.setFont(font);
        painter.setPen(QColor(252, 252, 84));
        painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QStringLiteral("T"));
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace tavik::gui
