/*
 * Builds the Memory Location dialog: a line edit filled with the current address and selected so
 * that typing replaces it, plus OK and Cancel. Validate parses the text. On failure it complains,
 * returns false and leaves value_ as it was. On success it stores the address that value()
 * returns.
 */
#include "entry/gui/memory_location_dlg.h"

#include <QLineEdit>

#include "entry/address_entry.h"
#include "entry/gui/entry_dialog_ids.h"
#include "numbers/hex_address.h"

namespace tavik::gui {

using namespace entry_ids;

CMemoryLocationDlg::CMemoryLocationDlg(Shell& shell, PsxAddress value, QWidget* parent)
    : TemplateDialog(shell, parent, QStringLiteral("Memory Location"), 130, 48), value_(value) {
    edit_ = Place(new QLineEdit(this), IDC_LOCATION_EDIT, 7, 7, 116, 12);
    edit_->setMaxLength(static_cast<int>(kMaxNumberText));
    edit_->setText(QString::fromStdString(AddressFieldText(value)));
    edit_->selectAll();
    PlaceOkCancel(9, 27, 71, 27);
    edit_->setFocus();
}

bool CMemoryLocationDlg::Validate() {
    const auto address = ReadMemoryLocation(edit_->text().toStdString());
    if (!address) {
        Complain(kAddressNotValid);
        return false;
    }
    value_ = *address;
    return true;
}

}  // namespace tavik::gui
