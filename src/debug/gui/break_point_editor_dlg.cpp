/*
 * Builds the Break Point Editor from a fixed layout: three break-kind checks, two address masks,
 * and a Conditional Break group whose low and high fields are enabled only while its check is
 * ticked. The controls start from BreakEditorValues::From(link_). Validate gathers every control
 * back into a BreakEditorValues and hands it to ApplyTo on the link, calling Complain with
 * kBreakInputError when that fails.
 */
#include "debug/gui/break_point_editor_dlg.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "debug/break_editor_values.h"
#include "debug/gui/break_point_ids.h"

namespace tavik::gui {

using namespace break_ids;

namespace {
// Every edit box starts at this x, so fields whose labels have different indents still line up in
// one column.
constexpr int kFieldX = 112;
constexpr int kFieldWidth = 60;
}  // namespace

CBreakPointEditorDlg::CBreakPointEditorDlg(Shell& shell, CLink& link, QWidget* parent)
    : TemplateDialog(shell, parent, QString::fromUtf8(kBreakPointEditorCaption), 236, 160),
      link_(link) {
    // Coordinates are dialog units: x, y, then width; every check is 10 units high.
    onRead_ = AddCheck(IDC_BREAK_READ, "Break on READ", 10, 10, 110);
    onWrite_ = AddCheck(IDC_BREAK_WRITE, "Break on WRITE", 10, 24, 110);
    onExecute_ = AddCheck(IDC_BREAK_EXECUTE, "Break on EXECUTE", 10, 38, 110);
    dataMask_ = AddField(IDC_DATA_MASK, "Data Address Mask", 10, 56);
    execMask_ = AddField(IDC_EXEC_MASK, "Execute Address Mask", 10, 74);

    // Passed ID 0, the frame is not one of the editor's controls. The check and fields below sit
    // inside its rectangle, from y 92 to 154, by their own coordinates.
    Place(new QGroupBox(QStringLiteral("Conditional Break"), this), 0, 6, 92, 224, 62);
    conditional_ = AddCheck(IDC_CONDITIONAL, "Break on WRITE of a value in range", 14, 104, 210);
    low_ = AddField(IDC_COND_LOW, "Lowest Value", 24, 120);
    high_ = AddField(IDC_COND_HIGH, "Highest Value", 24, 138);
    PlaceOkCancel(178, 8, 178, 26);

    // Loaded only after every control exists, because EnableLimits reads conditional_ and changes
    // low_ and high_.
    const BreakEditorValues values = BreakEditorValues::From(link_);
    onRead_->setChecked(values.onRead);
    onWrite_->setChecked(values.onWrite);
    onExecute_->setChecked(values.onExecute);
    dataMask_->setText(QString::fromStdString(values.dataMask));
    execMask_->setText(QString::fromStdString(values.execMask));
    conditional_->setChecked(values.conditional);
    low_->setText(QString::fromStdString(values.low));
    high_->setText(QString::fromStdString(values.high));
    // Needed once by hand because the setChecked call above runs before the toggled connection
    // exists.
    EnableLimits();
    connect(conditional_, &QCheckBox::toggled, this, [this] { EnableLimits(); });
}

QCheckBox* CBreakPointEditorDlg::AddCheck(int id, const char* caption, int x, int y, int width) {
    return Place(new QCheckBox(QString::fromUtf8(caption), this), id, x, y, width, 10);
}

QLineEdit* CBreakPointEditorDlg::AddField(int id, const char* label, int labelX, int y) {
    // The label stops 4 units short of the box. At labelX 24 it is 112 - 24 - 4 = 84 wide, and at
    // 10 it is 98 wide. Placing it at y + 2 centres the 8-high text on the 12-high box.
    Place(new QLabel(QString::fromUtf8(label), this), 0, labelX, y + 2, kFieldX - labelX - 4, 8);
    auto* edit = Place(new QLineEdit(this), id, kFieldX, y, kFieldWidth, 12);
    edit->setMaxLength(static_cast<int>(kBreakFieldChars));
    return edit;
}

void CBreakPointEditorDlg::EnableLimits() {
    low_->setEnabled(conditional_->isChecked());
    high_->setEnabled(conditional_->isChecked());
}

// Reads every control afresh, including low and high while they are disabled, and leaves ApplyTo
// to judge the whole set.
bool CBreakPointEditorDlg::Validate() {
    BreakEditorValues values;
    values.onRead = onRead_->isChecked();
    values.onWrite = onWrite_->isChecked();
    values.onExecute = onExecute_->isChecked();
    values.dataMask = dataMask_->text().toStdString();
    values.execMask = execMask_->text().toStdString();
    values.conditional = conditional_->isChecked();
    values.low = low_->text().toStdString();
    values.high = high_->text().toStdString();
    // The return value goes back to TemplateDialog; false follows the complaint.
    if (values.ApplyTo(link_)) return true;
    Complain(kBreakInputError);
    return false;
}

}  // namespace tavik::gui
