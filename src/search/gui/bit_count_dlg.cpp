/*
 * A small modal dialog that asks for the bit count used by Bits Off and Bits On. It is pre-filled
 * with the current count, and Validate accepts only a base-10 integer from 0 to 32 before storing
 * it.
 */
#include "search/gui/bit_count_dlg.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "search/gui/code_search_ids.h"

namespace tavik::gui {

CBitCountDlg::CBitCountDlg(Shell& shell, std::uint32_t bitCount, QWidget* parent)
    : TemplateDialog(shell, parent, QString::fromUtf8(kBitCountCaption), 117, 101),
      bitCount_(bitCount) {
    Place(new QLabel(QStringLiteral("Bits"), this), 0, 7, 9, 20, 8);
    edit_ = Place(new QLineEdit(this), IDC_BIT_COUNT, 30, 7, 30, 12);
    Place(new QGroupBox(QStringLiteral("Help"), this), 0, 7, 26, 60, 40);
    Place(new QLabel(QStringLiteral("1Byte : 0 - 8\n2Byte : 0 - 16\n4Byte : 0 - 32"), this), 0, 12,
          36, 52, 26);
    PlaceOkCancel(7, 78, 62, 78, 48);
    edit_->setMaxLength(10);
    edit_->setText(QString::number(bitCount));
}

// The entry is trimmed and parsed as an unsigned decimal. Text that does not parse gets one
// message, and a number above 32 gets the other. Zero is accepted. On either failure bitCount_
// keeps the value passed to the constructor.
bool CBitCountDlg::Validate() {
    bool ok = false;
    const QString text = edit_->text().trimmed();
    const qulonglong value = text.toULongLong(&ok, 10);
    if (!ok) {
        Complain(kEnterAnInteger);
        return false;
    }
    if (value > 32) {
        Complain(kEnterBitCount);
        return false;
    }
    bitCount_ = static_cast<std::uint32_t>(value);
    return true;
}

}  // namespace tavik::gui
