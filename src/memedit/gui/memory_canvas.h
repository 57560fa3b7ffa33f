#pragma once

#include <functional>

#include <QFont>
#include <QWidget>

#include "context/app_context.h"
#include "memview/memory_view.h"
#include "memview/row_renderer.h"

namespace tavik::gui {

// The memory editor's client area: paints the header and the rows the row
// renderer makes of the model, in the colour table's colours, and the caret
// on the cursor's digit. Keys, clicks and the right button go to the frame.
class MemoryCanvas final : public QWidget {
    Q_OBJECT
  public:
    MemoryCanvas(AppContext& context, MemoryView& view, QWidget* parent);

    void SetDisplayFont(const QFont& font);
    const QFont& displayFont() const { return font_; }

    std::function<void(QKeyEvent*)> onKey;
    std::function<void(QPoint)> onLeftClick;
    std::function<void(QPoint)> onLeftDoubleClick;
    std::function<void(QPoint)> onRightClick;
    std::function<void(int lines)> onWheel;  // positive: towards the end
    std::function<void()> onResized;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // Tab runs a command of the editor; it never moves the focus away.
    bool focusNextPrevChild(bool next) override;

  private:
    void PaintCaret(QPainter& painter);

    AppContext& context_;
    MemoryView& view_;
    RowRenderer renderer_;
    QFont font_;
    int wheelRest_ = 0;
};

}  // namespace tavik::gui
