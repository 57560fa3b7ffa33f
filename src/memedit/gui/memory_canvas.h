#pragma once

#include "context/app_context.h"
#include "gui_common/text_canvas.h"
#include "memview/memory_view.h"
#include "memview/row_renderer.h"

namespace tavik::gui {

// The memory editor's client area: paints the header and the rows the row
// renderer makes of the model, in the colour table's colours, and the caret
// on the cursor's digit. Keys, clicks and the right button go to the frame.
class MemoryCanvas final : public TextCanvas {
    Q_OBJECT
  public:
    MemoryCanvas(AppContext& context, MemoryView& view, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    void PaintCaret(QPainter& painter);

    AppContext& context_;
    MemoryView& view_;
    RowRenderer renderer_;
};

}  // namespace tavik::gui
