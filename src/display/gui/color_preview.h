#pragma once

#include <QGroupBox>

#include "display/color_table.h"

namespace tavik::gui {

// The "Preview" box of the Colors dialog: inside its frame, the group's
// background with the item's sample text in the item's colour. A background
// item shows the filled area alone.
class ColorPreview final : public QGroupBox {
    Q_OBJECT
  public:
    explicit ColorPreview(QWidget* parent);

    void Show(const ColorGroup& group, int item);
    // The filled area, in the box's coordinates.
    QRect SampleArea() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    ColorRef background_ = 0xFFFFFF;
    ColorRef textColor_ = 0;
    QString text_;  // empty for a background item
};

}  // namespace tavik::gui
