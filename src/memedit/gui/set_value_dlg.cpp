#include "memedit/gui/set_value_dlg.h"

#include <algorithm>

#include <QLabel>
#include <QLineEdit>

#include "memedit/gui/memedit_dialog_ids.h"
#include "numbers/hex_address.h"

namespace tavik::gui {

using namespace memedit_ids;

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
    hex_->selectAll();
    hex_->setFocus();
}

void CSetValueDlg::ShowFields() {
    // Only the texts that really change are written. The caret moves by the
    // change in length, so a refused character leaves it where it was before
    // the key and typing goes on in place.
    const auto show = [](QLineEdit* edit, const std::string& text) {
        const QString wanted = QString::fromStdString(text);
        if (edit->text() == wanted) return;
        const int size = static_cast<int>(wanted.size());
        const int caret = edit->cursorPosition() + size - static_cast<int>(edit->text().size());
        edit->setText(wanted);
        edit->setCursorPosition(std::clamp(caret, 0, size));
    };
    show(hex_, fields_.HexText());
    show(decimal_, fields_.DecimalText());
}

}  // namespace tavik::gui
