#include "memedit/gui/memory_canvas.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "display/gui/color_convert.h"

namespace tavik::gui {

namespace {

ColorGroupId GroupOf(ViewMode mode) {
    return ColorGroupOf(mode) == RowColorGroup::Disassembly ? ColorGroupId::Disassembly
                                                            : ColorGroupId::Dump;
}

// The window has no other place to show a byte it cannot draw as one cell.
constexpr std::string_view kPlaceholder = ".";

}  // namespace

MemoryCanvas::MemoryCanvas(AppContext& context, MemoryView& view, QWidget* parent)
    : QWidget(parent), context_(context), view_(view) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

void MemoryCanvas::SetDisplayFont(const QFont& font) {
    font_ = font;
    update();
}

void MemoryCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const ColorGroupId group = GroupOf(view_.mode());
    painter.fillRect(rect(), ToQColor(context_.colors.Color(group, 0)));
    painter.setFont(font_);
    const QFontMetrics metrics(font_);
    const int cw = view_.charWidth();
    const int ch = view_.charHeight();
    const int ascent = metrics.ascent();

    painter.setPen(ToQColor(context_.colors.Color(group, TextItemOf(view_.mode()))));
    painter.drawText(0, ascent,
                     QString::fromUtf8(HeaderText(view_.mode()).data(),
                                       static_cast<int>(HeaderText(view_.mode()).size())));

    RowStyle style;
    style.upperCase = view_.upperCase();
    style.placeholder = kPlaceholder;
    style.marks = context_.marks.Addresses();
    style.comments = &context_.comments;
    if (context_.link.breakPc != kNoAddress) style.breakPc = context_.link.breakPc;
    RenderScreen(renderer_, view_, context_.disassembler, context_.link.regs, style,
                 [&](int row, const RenderedRow& rendered) {
                     for (const RowPiece& piece : rendered.Pieces()) {
                         painter.setPen(ToQColor(context_.colors.Color(group, piece.colorItem)));
                         painter.drawText(piece.column * cw, row * ch + ascent,
                                          QString::fromUtf8(piece.text.data(),
                                                            static_cast<int>(piece.text.size())));
                     }
                 });
    if (hasFocus()) PaintCaret(painter);
}

// A solid block over the cursor's digit (the whole mnemonic cell in
// Disassembly), drawn by inverting what is under it so the digit stays legible.
void MemoryCanvas::PaintCaret(QPainter& painter) {
    const CaretCell caret = view_.Caret();
    if (caret.row < 1 || caret.row > view_.lineCount()) return;
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.fillRect(caret.column * view_.charWidth(), caret.row * view_.charHeight(),
                     view_.charWidth(), view_.charHeight(), Qt::white);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void MemoryCanvas::keyPressEvent(QKeyEvent* event) {
    if (onKey) onKey(event);
}

void MemoryCanvas::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton && onLeftClick) onLeftClick(at);
    if (event->button() == Qt::RightButton && onRightClick) onRightClick(at);
}

// A left double click runs to a breakpoint on the cell; other buttons press again.
void MemoryCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && onLeftDoubleClick)
        onLeftDoubleClick(event->position().toPoint());
    else
        mousePressEvent(event);
}

void MemoryCanvas::wheelEvent(QWheelEvent* event) {
    // One notch (120) is three lines, as text views commonly scroll.
    wheelRest_ += event->angleDelta().y();
    const int lines = wheelRest_ / 40;
    wheelRest_ -= lines * 40;
    if (lines != 0 && onWheel) onWheel(-lines);
    event->accept();
}

void MemoryCanvas::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (onResized) onResized();
}

void MemoryCanvas::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void MemoryCanvas::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

bool MemoryCanvas::focusNextPrevChild(bool) {
    return false;
}

}  // namespace tavik::gui
