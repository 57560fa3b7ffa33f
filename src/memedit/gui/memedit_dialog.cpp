/*
 * Base for fixed-size modal dialogs laid out in dialog units. Every path to accept goes through
 * Validate, so a subclass can keep the dialog open. PlaceOkCancel adds 50x14 OK and Cancel buttons
 * and wires them to accept and reject.
 */
#include "memedit/gui/memedit_dialog.h"

#include <QPushButton>

#include "memedit/gui/memedit_dialog_ids.h"

namespace tavik::gui {

MemeditDialog::MemeditDialog(Shell& shell, QWidget* parent, const QString& caption, int widthDlu,
                             int heightDlu)
    : QDialog(parent), shell_(shell) {
    setWindowTitle(caption);
    setFixedSize(DluRect(0, 0, widthDlu, heightDlu).size());
}

void MemeditDialog::accept() {
    // Both an OK click and Enter on the default button arrive here, and QDialog::accept runs only
    // when Validate passes.
    if (Validate()) QDialog::accept();
}

void MemeditDialog::Complain(const char* text) {
    shell_.messageBox(text, kMessageTitle);
}

void MemeditDialog::PlaceOkCancel(int okX, int okY, int cancelX, int cancelY) {
    using namespace memedit_ids;
    auto* ok = Place(new QPushButton(QStringLiteral("OK"), this), IDOK_BUTTON, okX, okY, 50, 14);
    auto* cancel = Place(new QPushButton(QStringLiteral("Cancel"), this), IDCANCEL_BUTTON, cancelX,
                         cancelY, 50, 14);
    ok->setDefault(true);
    // QDialog::accept is virtual, so this connection reaches the overridden accept and its
    // Validate check.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

}  // namespace tavik::gui
