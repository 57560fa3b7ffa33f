/*
 * Edits the search range and the cell width. The constructor shows start and end as unpadded hex
 * and checks the radio button for the width code. Validate parses both texts with ReadSearchRange
 * and, only on success, stores the range and the checked width. The getters therefore return the
 * values given in params until an OK is accepted.
 */
#include "search/gui/search_options_dlg.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "numbers/hex_digits.h"
#include "search/gui/code_search_ids.h"
#include "search/number_parsing.h"
#include "search/search_messages.h"

namespace tavik::gui {

CSearchOptionsDlg::CSearchOptionsDlg(Shell& shell, const SearchParameters& params, QWidget* parent)
    : TemplateDialog(shell, parent, QStringLiteral("Search Options"), 142, 109),
      start_(params.start),
      end_(params.end),
      widthCode_(params.widthCode) {
    Place(new QGroupBox(QStringLiteral("Memory"), this), 0, 7, 5, 128, 46);
    Place(new QLabel(QStringLiteral("Start Address"), this), 0, 14, 18, 48, 8);
    startEdit_ = Place(new QLineEdit(this), IDC_START_ADDRESS, 66, 16, 60, 12);
    Place(new QLabel(QStringLiteral("End  Address"), this), 0, 14, 34, 48, 8);
    endEdit_ = Place(new QLineEdit(this), IDC_END_ADDRESS, 66, 32, 60, 12);
    Place(new QGroupBox(QStringLiteral("Search"), this), 0, 7, 56, 128, 26);
    // The group keeps the three radio buttons exclusive; button id k equals width code k.
    auto* group = new QButtonGroup(this);
    const char* captions[] = {"1 Byte", "2 Bytes", "4 Bytes"};
    const int ids[] = {IDC_WIDTH_1, IDC_WIDTH_2, IDC_WIDTH_4};
    for (int k = 0; k < 3; ++k) {
        widths_[k] = Place(new QRadioButton(QString::fromUtf8(captions[k]), this), ids[k],
                           14 + 40 * k, 67, 38, 10);
        group->addButton(widths_[k], k);
    }
    PlaceOkCancel(15, 88, 77, 88);

    startEdit_->setMaxLength(static_cast<int>(kMaxNumberText));
    endEdit_->setMaxLength(static_cast<int>(kMaxNumberText));
    startEdit_->setText(QString::fromStdString(HexUnpadded(params.start)));
    endEdit_->setText(QString::fromStdString(HexUnpadded(params.end)));
    // An invalid width code checks index 1 ("2 Bytes") instead, so one button is always checked.
    widths_[IsValidWidthCode(params.widthCode) ? params.widthCode : 1]->setChecked(true);
}

bool CSearchOptionsDlg::Validate() {
    const auto range =
        ReadSearchRange(startEdit_->text().toStdString(), endEdit_->text().toStdString());
    if (!range) {
        Complain(kInputError);
        return false;
    }
    start_ = range->start;
    end_ = range->end;
    // With exclusive buttons exactly one is checked, so widthCode_ becomes its index.
    for (int k = 0; k < 3; ++k)
        if (widths_[k]->isChecked()) widthCode_ = k;
    return true;
}

}  // namespace tavik::gui
