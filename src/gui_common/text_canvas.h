#pragma once

#include <functional>

#include <QFont>
#include <QWidget>

namespace tavik::gui {

// The client area of an editor window: it paints text in the display font
// and hands its input to the frame, which knows what a key or a click means.
// Tab is no way out of it.
class TextCanvas : public QWidget {
    Q_OBJECT
  public:
    explicit TextCanvas(QWidget* parent);

    void SetDisplayFont(const QFont& font);
    const QFont& displayFont() const { return font_; }

    std::function<void(QKeyEvent*)> onKey;
    std::function<void(QPoint)> onLeftClick;
    std::function<void(QPoint)> onLeftDoubleClick;
    std::function<void(QPoint)> onRightClick;
    std::function<void(int lines)> onWheel;  // positive: towards the end
    std::function<void()> onResized;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool focusNextPrevChild(bool next) override;

  private:
    QFont font_;
    int wheelRest_ = 0;
};

}  // namespace tavik::gui
