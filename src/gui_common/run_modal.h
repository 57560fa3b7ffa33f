#pragma once

#include <QDialog>

namespace tavik::gui {

// Runs `dialog` modal to the window that opened it (its parent): that window
// waits for the answer, while the program's other windows (the launcher, the
// editors, the console's window) keep taking input. A dialog without a parent
// has no owner to stand for and waits for the whole program.
inline int RunModal(QDialog& dialog) {
    if (dialog.parentWidget() != nullptr) dialog.setWindowModality(Qt::WindowModal);
    return dialog.exec();
}

}  // namespace tavik::gui
