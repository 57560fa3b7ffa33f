/*
 * A dialog where the user types or picks an address to jump to. The list comes from JumpListItems
 * for the mode and its sources. When the dialog is confirmed, Validate resolves the text through
 * ResolveJumpText and keeps the result in address_.
 */
#include "navigation/gui/jump_to_address_dlg.h"

#include <QComboBox>
#include <QLineEdit>

#include "entry/address_entry.h"
#include "entry/gui/entry_dialog_ids.h"
#include "numbers/hex_address.h"

namespace tavik::gui {

using namespace entry_ids;

CJumpToAddressDlg::CJumpToAddressDlg(Shell& shell, JumpListMode mode, const JumpSources& sources,
                                     QWidget* parent)
    : TemplateDialog(shell, parent, QString::fromUtf8(JumpCaption(mode)), 186, 48),
      mode_(mode),
      sources_(sources) {
    combo_ = PlaceComboBox(ComboKind::WithEdit, IDC_JUMP_ADDRESS, 7, 7, 172, ComboListHeight(10));
    // The model gives the order; the box keeps it and adds nothing typed.
    combo_->setInsertPolicy(QComboBox::NoInsert);
    // No inline completion: typing "1" must mean address 1, not a listed 1F800000.
    combo_->setCompleter(nullptr);
    // Typed text is limited to the longest number text the parser takes.
    combo_->lineEdit()->setMaxLength(static_cast<int>(kMaxNumberText));
    for (const std::string& item : JumpListItems(mode, sources))
        combo_->addItem(QString::fromStdString(item));
    // Starts with no item selected and an empty edit, so nothing is jumped to unless the user
    // picks or types it.
    combo_->setCurrentIndex(-1);
    combo_->clearEditText();
    PlaceOkCancel(36, 27, 100, 27);
    combo_->setFocus();
}

// On rejection it shows kAddressNotValid and leaves address_ as it was; address_ is set only when
// the text is accepted.
bool CJumpToAddressDlg::Validate() {
    const JumpTextResult result =
        ResolveJumpText(mode_, combo_->currentText().toStdString(), sources_);
    if (!result.accepted) {
        Complain(kAddressNotValid);
        return false;
    }
    address_ = result.address;
    return true;
}

}  // namespace tavik::gui
