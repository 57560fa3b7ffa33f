#pragma once

#include <QRect>

namespace tavik::gui {

// Dialog templates are laid out in dialog units of an 8-point font: a
// horizontal unit is a quarter and a vertical unit an eighth of the average
// character cell (6 x 13 pixels).
inline QRect DluRect(int x, int y, int width, int height) {
    auto px = [](int dlu) { return dlu * 6 / 4; };
    auto py = [](int dlu) { return dlu * 13 / 8; };
    return {px(x), py(y), px(width), py(height)};
}

}  // namespace tavik::gui
