/*
 * Builds a modal dialog that edits a Min bound and an optional Max bound, starting from a
 * remembered BoundsInput. The Upper Limit box controls the Max field. Ticking it enables the field
 * and fills it with Min; unticking disables and empties it. On OK, Validate passes the texts to
 * ReadBounds. Only when that reports no error are the texts and the parsed Bounds stored, so
 * input() and bounds() change only on an accepted OK.
 */
#include "search/gui/restrict_search_dlg.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "search/gui/code_search_ids.h"
#include "search/search_messages.h"

namespace tavik::gui {

CRestrictSearchDlg::CRestrictSearchDlg(Shell& shell, const char* caption, const BoundsInput& input,
                                       QWidget* parent)
    : TemplateDialog(shell, parent, QString::fromUtf8(caption), 172, 81), input_(input) {
    minEdit_ = Place(new QLineEdit(this), IDC_MIN, 7, 7, 70, 12);
    Place(new QLabel(QStringLiteral("Min"), this), 0, 81, 9, 16, 8);
    maxEdit_ = Place(new QLineEdit(this), IDC_MAX, 7, 24, 70, 12);
    Place(new QLabel(QStringLiteral("Max"), this), 0, 81, 26, 16, 8);
    upperLimit_ =
        Place(new QCheckBox(QStringLiteral("Upper Limit"), this), IDC_UPPER_LIMIT, 7, 41, 60, 10);
    // As wide as the dialog allows: the examples line is the longest caption.
    Place(new QLabel(QStringLiteral("Dec: nnnn\nHex: nnnnH\nExamples: 5567,-788,134H,-78h"), this),
          0, 7, 54, 158, 26);
    // OK and Cancel share the right-hand column beside the two edit fields; the returned OK
    // pointer is needed to end the tab chain below.
    const OkCancel buttons = PlaceOkCancel(115, 7, 115, 24);
    // Min, Upper Limit, then Max: whoever ticks the box and presses Tab lands
    // on Max with its text selected, ready to be typed over.
    setTabOrder(minEdit_, upperLimit_);
    setTabOrder(upperLimit_, maxEdit_);
    setTabOrder(maxEdit_, buttons.ok);

    // Both fields cap typed text at kMaxNumberText characters.
    minEdit_->setMaxLength(static_cast<int>(kMaxNumberText));
    maxEdit_->setMaxLength(static_cast<int>(kMaxNumberText));
    minEdit_->setText(QString::fromStdString(input.minText));
    upperLimit_->setChecked(input.upperLimit);
    // A remembered Max is shown only if Upper Limit was on; otherwise Max starts empty and
    // disabled.
    maxEdit_->setText(input.upperLimit ? QString::fromStdString(input.maxText) : QString());
    maxEdit_->setEnabled(input.upperLimit);
    // clicked is emitted by a user click and not by setChecked, so the setup above is not
    // overwritten by OnUpperLimit copying Min.
    connect(upperLimit_, &QCheckBox::clicked, this, &CRestrictSearchDlg::OnUpperLimit);
    // The remembered Min is a suggestion: typing replaces it.
    minEdit_->setFocus();
    minEdit_->selectAll();
}

void CRestrictSearchDlg::OnUpperLimit() {
    const bool checked = upperLimit_->isChecked();
    maxEdit_->setEnabled(checked);
    // Ticking with Min "100" gives Max "100", a one-value range until edited; unticking clears
    // Max, so a hidden old value is never read.
    maxEdit_->setText(checked ? minEdit_->text() : QString());
}

bool CRestrictSearchDlg::Validate() {
    BoundsInput input{upperLimit_->isChecked(), minEdit_->text().toStdString(),
                      maxEdit_->text().toStdString()};
    Bounds bounds;
    switch (ReadBounds(input.minText, input.maxText, input.upperLimit, bounds)) {
        case BoundsError::InputError:
            // Returning false keeps the dialog open and leaves input_ and bounds_ as they were.
            Complain(kInputError);
            return false;
        case BoundsError::RangeContradiction:
            Complain(kRangeContradiction);
            return false;
        case BoundsError::None:
            break;
    }
    // Shows input.maxText as it stands after ReadBounds has had it, so the field and the stored
    // input_ agree.
    maxEdit_->setText(QString::fromStdString(input.maxText));
    input_ = input;
    bounds_ = bounds;
    return true;
}

}  // namespace tavik::gui
