#pragma once

#include <QIcon>

namespace tavik::gui {

// The program icon, drawn rather than shipped as an image file.
QIcon ProgramIcon();

}  // namespace tavik::gui
