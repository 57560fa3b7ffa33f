#pragma once

#include <QString>

namespace tavik::gui {

// Controls keep their numeric IDs as object names, so tests find them by ID.
inline QString IdName(int id) {
    return QStringLiteral("id%1").arg(id);
}

}  // namespace tavik::gui
