#pragma once

#include <QColor>

#include "display/color_table.h"

namespace tavik::gui {

// Colour words (0x00BBGGRR) to and from Qt colours.
inline QColor ToQColor(ColorRef color) {
    // Red is the low byte, green the next, blue the third; the top byte is ignored. For example,
    // 0x00336699 gives red 0x99.
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

inline ColorRef FromQColor(const QColor& color) {
    // toRgb converts other colour specs first; alpha is dropped, so the top byte stays zero.
    const QColor rgb = color.toRgb();
    return static_cast<ColorRef>(rgb.red()) | static_cast<ColorRef>(rgb.green()) << 8 |
           static_cast<ColorRef>(rgb.blue()) << 16;
}

}  // namespace tavik::gui
