/*
 * Hands each key, click, wheel and resize event to the hook the owning frame has set, and ignores
 * it when no hook is set; the only work done here is turning wheel angles into whole lines.
 */
#include "gui_common/text_canvas.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace tavik::gui {

TextCanvas::TextCanvas(QWidget* parent) : QWidget(parent) {
    // Strong focus lets a click or Tab give the canvas the keyboard; with input methods off,
    // typing arrives as plain key presses.
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

void TextCanvas::SetDisplayFont(const QFont& font) {
    font_ = font;
    update();
}

void TextCanvas::keyPressEvent(QKeyEvent* event) {
    if (onKey) onKey(event);
}

void TextCanvas::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton && onLeftClick) onLeftClick(at);
    if (event->button() == Qt::RightButton && onRightClick) onRightClick(at);
}

// Other buttons than the left press again on a double click.
void TextCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && onLeftDoubleClick)
        onLeftDoubleClick(event->position().toPoint());
    else
        mousePressEvent(event);
}

void TextCanvas::wheelEvent(QWheelEvent* event) {
    // One notch (120) is three lines, as text views commonly scroll.
    wheelRest_ += event->angleDelta().y();
    const int lines = wheelRest_ / 40;
    wheelRest_ -= lines * 40;
    // The sign is flipped because turning the wheel towards the user gives a negative delta.
    if (lines != 0 && onWheel) onWheel(-lines);
    event->accept();
}

void TextCanvas::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (onResized) onResized();
}

// False sends Tab and Backtab on to keyPressEvent, so the frame sees them through onKey.
bool TextCanvas::focusNextPrevChild(bool) {
    return false;
}

}  // namespace tavik::gui
