#include "memedit/gui/memory_canvas.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QPainter>

#include "display/gui/color_convert.h"

namespace tavik::gui {

namespace {

ColorGroupId GroupOf(ViewMode mode) {
    // Disassembly rows use the Disassembly colour group, and every other mode uses the Dump group.
    return ColorGroupOf(mode) == RowColorGroup::Disassembly ? ColorGroupId::Disassembly
                                                            : ColorGroupId::Dump;
}

// The window has no other place to show a byte it cannot draw as one cell.
constexpr std::string_view kPlaceholder = ".";

}  // namespace

MemoryCanvas::MemoryCanvas(AppContext& context, MemoryView& view, QWidget* parent)
    : TextCanvas(parent), context_(context), view_(view) {}

void MemoryCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const ColorGroupId group = GroupOf(view_.mode());
    // Colour item 0 of the group is the background.
    painter.fillRect(rect(), ToQColor(context_.colors.Color(group, 0)));
    painter.setFont(displayFont());
    const QFontMetrics metrics(displayFont());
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
    // breakPc is copied only when known, so rows get no break highlight otherwise.
    if (context_.link.breakPc != kNoAddress) style.breakPc = context_.link.breakPc;
    RenderScreen(renderer_, view_, context_.disassembler, context_.link.regs, style,
                 [&](int row, const RenderedRow& rendered) {
                     for (const RowPiece& piece : rendered.Pieces()) {
                         painter.setPen(ToQColor(context_.colors.Color(group, piece.colorItem)));
                         // Pixel position is column × cw across and row × ch + ascent down. With
                         // cw 8, ch 16 and ascent 12, column 10 of row 2 draws at (80, 44).
                         painter.drawText(piece.column * cw, row * ch + ascent,
                                          QString::fromUtf8(piece.text.data(),
                                                            static_cast<int>(piece.text.size())));
                     }
                 });
    // The caret is drawn only while focused, and the focus handlers below repaint to show or hide
    // it.
    if (hasFocus()) PaintCaret(painter);
}

// A solid block over the cursor's digit (the whole mnemonic cell in
// Disassembly), drawn by inverting what is under it so the digit stays legible.
void MemoryCanvas::PaintCaret(QPainter& painter) {
    const CaretCell caret = view_.Caret();
    // Row 0 holds the header, so a caret outside rows 1 to lineCount is not drawn.
    if (caret.row < 1 || caret.row > view_.lineCount()) return;
    // XOR with white inverts the cell. The mode is then reset so any later painting is not XORed.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.fillRect(caret.column * view_.charWidth(), caret.row * view_.charHeight(),
                     view_.charWidth(), view_.charHeight(), Qt::white);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void MemoryCanvas::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // Repaints so the caret appears.
    update();
}

void MemoryCanvas::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    // Repaints so the caret disappears.
    update();
}

}  // namespace tavik::gui
