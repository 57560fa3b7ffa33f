#pragma once

#include <algorithm>
#include <string>

#include <QLineEdit>
#include <QString>

namespace tavik::gui {

// Rewrites an edit field only when its text really changes. The caret moves
// by the change in length, so a refused character leaves it where it was
// before the key and typing goes on in place.
inline void ShowFieldText(QLineEdit* edit, const std::string& text) {
    const QString wanted = QString::fromStdString(text);
    if (edit->text() == wanted) return;
    const int size = static_cast<int>(wanted.size());
    const int caret = edit->cursorPosition() + size - static_cast<int>(edit->text().size());
    edit->setText(wanted);
    edit->setCursorPosition(std::clamp(caret, 0, size));
}

}  // namespace tavik::gui
