/*
 * Builds the fixed-size template dialogs: each constructor sets the caption and size, the Place
 * helpers position controls in dialog units, and PlaceOkCancel connects OK to accept(), so
 * Validate decides whether the dialog closes.
 */
#include "gui_common/template_dialog.h"

#include <QComboBox>
#include <QPushButton>

#include <algorithm>

namespace tavik::gui {

TemplateDialog::TemplateDialog(QWidget* parent, const QString& caption, int widthDlu, int heightDlu)
    : QDialog(parent) {
    setWindowTitle(caption);
    // The rect starts at the origin, so DluRect converts only the width and height.
    setFixedSize(DluRect(0, 0, widthDlu, heightDlu).size());
}

TemplateDialog::TemplateDialog(Shell& shell, QWidget* parent, const QString& caption, int widthDlu,
                               int heightDlu)
    : TemplateDialog(parent, caption, widthDlu, heightDlu) {
    shell_ = &shell;
}

void TemplateDialog::accept() {
    // A false Validate leaves the dialog open with the user's input untouched; the OK button gets
    // here because accept is virtual.
    if (Validate()) QDialog::accept();
}

void TemplateDialog::Complain(const std::string& text, MessageIcon icon) {
    Q_ASSERT(shell_ != nullptr);
    // Without a shell the complaint is dropped, but Validate's false still keeps the dialog open.
    if (shell_ != nullptr) shell_->messageBox(text, kMessageTitle, MessageButtons::Ok, icon);
}

QComboBox* TemplateDialog::PlaceComboBox(ComboKind kind, int id, int x, int y, int width,
                                         int listHeight) {
    auto* combo = Place(new QComboBox(this), id, x, y, width, 0);
    // Before the height is taken: an edit field changes the natural height.
    combo->setEditable(kind == ComboKind::WithEdit);
    // For example, ComboListHeight(5) = 52 gives (52 - 12) / 8 = 5 rows; any listHeight below 20
    // still shows one row.
    combo->setMaxVisibleItems(std::max(1, (listHeight - kClosedComboBox) / kComboListRow));
    // This replaces the height of 0 given to Place with the box's natural height.
    combo->resize(combo->width(), combo->sizeHint().height());
    return combo;
}

TemplateDialog::OkCancel TemplateDialog::PlaceOkCancel(int okX, int okY, int cancelX, int cancelY,
                                                       int width, int height) {
    auto* ok = Place(new QPushButton(QStringLiteral("OK"), this), IDOK, okX, okY, width, height);
    auto* cancel = Place(new QPushButton(QStringLiteral("Cancel"), this), IDCANCEL, cancelX,
                         cancelY, width, height);
    // As the default button, Enter also presses OK and so also runs Validate.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    return {ok, cancel};
}

}  // namespace tavik::gui
