#pragma once

#include <QString>

namespace tavik::gui {

// Controls keep their numeric IDs as object names, so tests find them by ID.
inline QString IdName(int id) {
    return QStringLiteral("id%1").arg(id);
}

// The IDs every dialog gives its OK and Cancel buttons.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

}  // namespace tavik::gui
