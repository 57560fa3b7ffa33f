#pragma once

#include <functional>

#include <QFont>
#include <QWidget>

#include "display/color_table.h"
#include "results/result_editor.h"

namespace tavik::gui {

// The Result/Code editor's client area: paints the lines of the grid in the
// "リザルト" colours and the display font. Keys, clicks and the right button
// go to the frame; after every paint the frame is told, so the graph follows.
class ResultCanvas final : public QWidget {
    Q_OBJECT
  public:
    ResultCanvas(const ColorTable& colors, ResultEditor& editor, QWidget* parent);

    void SetDisplayFont(const QFont& font);
    const QFont& displayFont() const { return font_; }

    std::function<void(QKeyEvent*)> onKey;
    std::function<void(QPoint)> onLeftClick;
    std::function<void(QPoint)> onLeftDoubleClick;
    std::function<void(QPoint)> onRightClick;
    std::function<void(int lines)> onWheel;  // positive: towards the end
    std::function<void()> onResized;
    std::function<void()> onPainted;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Tab is no way out of the grid.
    bool focusNextPrevChild(bool next) override;

  private:
    const ColorTable& colors_;
    ResultEditor& editor_;
    QFont font_;
    int wheelRest_ = 0;
};

}  // namespace tavik::gui
