/*
 * Lays out the Set Value dialog with a hex and a decimal field kept in step by a SetValueFields
 * object. Each user edit goes to that object, and ShowFields then writes both of its texts back.
 * The other field therefore follows the value, and a refused text is replaced by the last accepted
 * value.
 */
#include "entry/gui/set_value_dlg.h"

#include <QLabel>
#include <QLineEdit>

#include "entry/gui/entry_dialog_ids.h"
#include "gui_common/field_text.h"
#include "numbers/hex_address.h"

namespace tavik::gui {

using namespace entry_ids;

CSetValueDlg::CSetValueDlg(Shell& shell, std::int32_t value, QWidget* parent)
    : TemplateDialog(shell, parent, QStringLiteral("Set Value"), 164, 44), fields_(value) {
    Place(new QLabel(QStringLiteral("Hex."), this), 0, 7, 9, 20, 8);
    hex_ = Place(new QLineEdit(this), IDC_VALUE_HEX, 28, 7, 70, 12);
    Place(new QLabel(QStringLiteral("Dec."), this), 0, 7, 25, 20, 8);
    decimal_ = Place(new QLineEdit(this), IDC_VALUE_DEC, 28, 23, 70, 12);
    PlaceOkCancel(107, 6, 107, 23);
    for (QLineEdit* edit : {hex_, decimal_}) {
        edit->setAlignment(Qt::AlignRight);
        edit->setMaxLength(static_cast<int>(kMaxNumberText));
    }
    // Both fields are filled from the starting value before the edit handlers are connected.
    ShowFields();
    // Only the user's edits are parsed; the rewrites below do not come back here.
    connect(hex_, &QLineEdit::textEdited, this, [this](const QString& text) {
        fields_.HexEdited(text.toStdString());
        ShowFields();
    });
    connect(decimal_, &QLineEdit::textEdited, this, [this](const QString& text) {
        fields_.DecimalEdited(text.toStdString());
        ShowFields();
    });
    // The hex field opens focused with its text selected, so the first keystroke replaces the
    // value.
    hex_->selectAll();
    hex_->setFocus();
}

void CSetValueDlg::ShowFields() {
    ShowFieldText(hex_, fields_.HexText());
    ShowFieldText(decimal_, fields_.DecimalText());
}

}  // namespace tavik::gui
