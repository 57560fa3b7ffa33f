/*
 * Paints the visible rows of the result grid. LayOutLine splits each row into text segments, and
 * each segment is filled with its background colour and drawn in its text colour from the Result
 * colour group, selected or not. The painter is closed before onPainted runs, so the callback sees
 * a finished paint.
 */
#include "results/gui/result_canvas.h"

#include <QFontMetrics>
#include <QPainter>

#include "display/gui/color_convert.h"

namespace tavik::gui {

ResultCanvas::ResultCanvas(const ColorTable& colors, ResultEditor& editor, QWidget* parent)
    : TextCanvas(parent), colors_(colors), editor_(editor) {}

void ResultCanvas::paintEvent(QPaintEvent*) {
    {
        QPainter painter(this);
        const auto color = [this](int item) {
            return ToQColor(colors_.Color(ColorGroupId::Result, item));
        };
        painter.fillRect(rect(), color(kBackgroundItem));
        painter.setFont(displayFont());
        const int ascent = QFontMetrics(displayFont()).ascent();
        const ResultGrid& grid = editor_.grid();
        const ResultList& list = editor_.list();
        const int cw = grid.charWidth();
        const int lh = grid.lineHeight();
        for (std::int32_t i = 0; i < grid.RowsOnScreen(); ++i) {
            const int y = static_cast<int>(i) * lh;
            for (const LineSegment& segment : LayOutLine(list, list.topRow + i)) {
                // Segment positions are in characters; subtracting leftColumn and multiplying by
                // the character width gives pixels.
                const int x = static_cast<int>(segment.position - list.leftColumn) * cw;
                const int width = static_cast<int>(segment.text.size()) * cw;
                // Segments lying wholly left or right of the canvas are skipped.
                if (x + width <= 0 || x >= this->width()) continue;
                // Text is drawn on its own background, as an opaque text output.
                painter.fillRect(
                    x, y, width, lh,
                    color(segment.selected ? kSelectedBackgroundItem : kBackgroundItem));
                painter.setPen(color(segment.selected ? kSelectedTextItem : kTextItem));
                // drawText places the baseline, so the ascent puts the text's top at the row's
                // top.
                painter.drawText(x, y + ascent, QString::fromStdString(segment.text));
            }
        }
    }
    if (onPainted) onPainted();
}

}  // namespace tavik::gui
