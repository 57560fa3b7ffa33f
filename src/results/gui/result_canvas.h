#pragma once

#include <functional>

#include "display/color_table.h"
#include "gui_common/text_canvas.h"
#include "results/result_editor.h"

namespace tavik::gui {

// The Result/Code editor's client area: paints the lines of the grid in the
// "リザルト" colours and the display font. Keys, clicks and the right button
// go to the frame; after every paint the frame is told, so the graph follows.
class ResultCanvas final : public TextCanvas {
    Q_OBJECT
  public:
    ResultCanvas(const ColorTable& colors, ResultEditor& editor, QWidget* parent);

    std::function<void()> onPainted;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    const ColorTable& colors_;
    ResultEditor& editor_;
};

}  // namespace tavik::gui
