#include "results/gui/result_canvas.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "display/gui/color_convert.h"

namespace tavik::gui {

ResultCanvas::ResultCanvas(const ColorTable& colors, ResultEditor& editor, QWidget* parent)
    : QWidget(parent), colors_(colors), editor_(editor) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

void ResultCanvas::SetDisplayFont(const QFont& font) {
    font_ = font;
    update();
}

void ResultCanvas::paintEvent(QPaintEvent*) {
    {
        QPainter painter(this);
        const auto color = [this](int item) {
            return ToQColor(colors_.Color(ColorGroupId::Result, item));
        };
        painter.fillRect(rect(), color(kBackgroundItem));
        painter.setFont(font_);
        const int ascent = QFontMetrics(font_).ascent();
        const ResultGrid& grid = editor_.grid();
        const ResultList& list = editor_.list();
        const int cw = grid.charWidth();
        const int lh = grid.lineHeight();
        for (std::int32_t i = 0; i < grid.RowsOnScreen(); ++i) {
            const int y = static_cast<int>(i) * lh;
            for (const LineSegment& segment : LayOutLine(list, list.topRow + i)) {
                const int x = static_cast<int>(segment.position - list.leftColumn) * cw;
                const int width = static_cast<int>(segment.text.size()) * cw;
                if (x + width <= 0 || x >= this->width()) continue;
                // Text is drawn on its own background, as an opaque text output.
                painter.fillRect(
                    x, y, width, lh,
                    color(segment.selected ? kSelectedBackgroundItem : kBackgroundItem));
                painter.setPen(color(segment.selected ? kSelectedTextItem : kTextItem));
                painter.drawText(x, y + ascent, QString::fromStdString(segment.text));
            }
        }
    }
    if (onPainted) onPainted();
}

void ResultCanvas::keyPressEvent(QKeyEvent* event) {
    if (onKey) onKey(event);
}

void ResultCanvas::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton && onLeftClick) onLeftClick(at);
    if (event->button() == Qt::RightButton && onRightClick) onRightClick(at);
}

void ResultCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && onLeftDoubleClick)
        onLeftDoubleClick(event->position().toPoint());
    else
        mousePressEvent(event);
}

void ResultCanvas::wheelEvent(QWheelEvent* event) {
    // One notch (120) is three lines, as text views commonly scroll.
    wheelRest_ += event->angleDelta().y();
    const int lines = wheelRest_ / 40;
    wheelRest_ -= lines * 40;
    if (lines != 0 && onWheel) onWheel(-lines);
    event->accept();
}

void ResultCanvas::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (onResized) onResized();
}

bool ResultCanvas::focusNextPrevChild(bool) {
    return false;
}

}  // namespace tavik::gui
