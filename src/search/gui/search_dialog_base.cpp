/*
 * Base for the fixed-size search dialogs. The size comes from dialog units, and OK closes only
 * when the subclass's Validate agrees. Complain reports input problems through the shell's message
 * box.
 */
#include "search/gui/search_dialog_base.h"

#include <QPushButton>

#include "search/gui/code_search_ids.h"

namespace tavik::gui {

SearchDialogBase::SearchDialogBase(Shell& shell, QWidget* parent, const QString& caption,
                                   int widthDlu, int heightDlu)
    : QDialog(parent), shell_(shell) {
    setWindowTitle(caption);
    // DluRect turns template units into pixels, and the dialog cannot be resized.
    setFixedSize(DluRect(0, 0, widthDlu, heightDlu).size());
}

void SearchDialogBase::accept() {
    // OK, Enter on the default button and any other caller of accept all pass this check; on false
    // nothing closes.
    if (Validate()) QDialog::accept();
}

void SearchDialogBase::Complain(const char* text) {
    shell_.messageBox(text, kMessageTitle);
}

void SearchDialogBase::PlaceOkCancel(int okX, int okY, int cancelX, int cancelY, int width,
                                     int height) {
    auto* ok =
        Place(new QPushButton(QStringLiteral("OK"), this), IDOK_BUTTON, okX, okY, width, height);
    auto* cancel = Place(new QPushButton(QStringLiteral("Cancel"), this), IDCANCEL_BUTTON, cancelX,
                         cancelY, width, height);
    ok->setDefault(true);
    // Connecting to QDialog::accept still dispatches to the override above, so the OK button is
    // validated too.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

}  // namespace tavik::gui
