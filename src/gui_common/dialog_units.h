#pragma once

#include <QFontMetrics>
#include <QGuiApplication>
#include <QRect>
#include <QString>

namespace tavik::gui {

// Dialog templates are laid out in dialog units: a horizontal unit is a
// quarter and a vertical unit an eighth of the dialog font's average
// character cell. Measured from the application's font, so captions fit
// whatever font the desktop gives.
inline QRect DluRect(int x, int y, int width, int height) {
    const QFontMetrics metrics(QGuiApplication::font());
    const int alphabet = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    const int baseX = (alphabet / 26 + 1) / 2;
    const int baseY = metrics.height();
    // Rounded to the nearest pixel: truncating takes up to a pixel off every
    // control, enough to cut the last letter of a caption that fits its template.
    auto px = [baseX](int dlu) { return (dlu * baseX + 2) / 4; };
    auto py = [baseY](int dlu) { return (dlu * baseY + 4) / 8; };
    return {px(x), py(y), px(width), py(height)};
}

}  // namespace tavik::gui
