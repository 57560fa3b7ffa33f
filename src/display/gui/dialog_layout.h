#pragma once

#include <QWidget>

#include "gui_common/dialog_units.h"
#include "gui_common/widget_ids.h"

namespace tavik::gui {

// Places a control at its template position (dialog units) and names it after
// its ID (0: unnamed).
template <typename W>
W* PlaceControl(W* widget, int id, int x, int y, int width, int height) {
    widget->setGeometry(DluRect(x, y, width, height));
    if (id != 0) widget->setObjectName(IdName(id));
    return widget;
}

}  // namespace tavik::gui
