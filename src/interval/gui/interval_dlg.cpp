/*
 * Builds the Save Interval dialog from a table of column boxes, fills the address fields from the
 * initial interval and reads both back in Validate. RunSaveMemInterval ties the dialog to the
 * memory editor: the status check, the dialog, then SaveIntervalAsText. Rows of kColumnBoxes and
 * the entries of boxes_ share their index.
 */
#include "interval/gui/interval_dlg.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "gui_common/run_modal.h"
#include "numbers/hex_address.h"
#include "platform/cp932.h"

namespace tavik::gui {

using namespace interval_ids;

namespace {

// The boxes in ID order, with the column each one switches.
struct ColumnBox {
    int id;
    const char* caption;
    // A pointer to a member, so one loop can both set a box from IntervalColumns and write the box
    // back into it.
    bool IntervalColumns::*column;
    int x;
    int y;
};
// A row's place here is its check box's index in boxes_, both when the box is filled and when it
// is read back.
constexpr std::array<ColumnBox, 6> kColumnBoxes{{
    {IDC_WITH_ADDRESS, "ｱﾄﾞﾚｽ", &IntervalColumns::address, 14, 55},
    {IDC_WITH_DATA, "With DATA", &IntervalColumns::data, 14, 67},
    {IDC_WITH_LABEL, "With LABEL", &IntervalColumns::label, 14, 79},
    {IDC_WITH_INSTRUCTION, "命令", &IntervalColumns::instruction, 96, 55},
    {IDC_WITH_COMMENT, "With COMMMENT", &IntervalColumns::comment, 96, 67},
    {IDC_WITH_ASCII, "With ASCII", &IntervalColumns::characters, 96, 79},
}};

// Only boxes that apply to the view's mode can be changed: data, label and comment apply to a
// disassembly view, and characters to a dump view.
bool BoxEnabled(int id, ViewMode mode) {
    switch (id) {
        case IDC_WITH_DATA:
        case IDC_WITH_LABEL:
        case IDC_WITH_COMMENT:
            return mode == ViewMode::Disassembly;
        case IDC_WITH_ASCII:
            return IsDumpMode(mode);
        default:
            return false;  // address and instruction: always in the export
    }
}

}  // namespace

CSaveIntervalDlg::CSaveIntervalDlg(Shell& shell, IntervalBounds initial, ViewMode mode,
                                   const IntervalColumns& columns, QWidget* parent)
    : TemplateDialog(shell, parent, QStringLiteral("Save Interval"), 228, 102),
      bounds_(initial),
      columns_(columns) {
    Place(new QLabel(QStringLiteral("Start Address"), this), 0, 7, 9, 56, 8);
    start_ = Place(new QLineEdit(this), IDC_INTERVAL_START, 66, 7, 72, 12);
    Place(new QLabel(QStringLiteral("End  Address"), this), 0, 7, 25, 56, 8);
    end_ = Place(new QLineEdit(this), IDC_INTERVAL_END, 66, 23, 72, 12);
    for (auto [edit, value] : {std::pair{start_, initial.start}, std::pair{end_, initial.end}}) {
        edit->setMaxLength(static_cast<int>(kMaxNumberText));
        edit->setText(QString::fromStdString(IntervalFieldText(value)));
    }
    // lower() keeps the group box under its siblings, so its frame never covers the boxes inside
    // its area.
    Place(new QGroupBox(QStringLiteral("Options"), this), 0, 7, 42, 214, 52)->lower();
    for (std::size_t i = 0; i < kColumnBoxes.size(); ++i) {
        const ColumnBox& box = kColumnBoxes[i];
        QCheckBox* check = Place(new QCheckBox(QString::fromUtf8(box.caption), this), box.id, box.x,
                                 box.y, 80, 10);
        // A disabled box still shows its stored value, and Validate writes that value back
        // unchanged.
        check->setChecked(columns.*box.column);
        check->setEnabled(BoxEnabled(box.id, mode));
        boxes_[i] = check;
    }
    PlaceOkCancel(171, 7, 171, 24);
    // With the text selected, typing replaces the start address at once.
    start_->selectAll();
    start_->setFocus();
}

bool CSaveIntervalDlg::Validate() {
    const IntervalEntry entry =
        ReadIntervalTexts(start_->text().toStdString(), end_->text().toStdString());
    // A rejected entry leaves bounds_ and columns_ as they were.
    if (!entry.accepted) {
        Complain(entry.message);
        return false;
    }
    // The fields are written only after both addresses pass.
    bounds_ = entry.bounds;
    for (std::size_t i = 0; i < kColumnBoxes.size(); ++i)
        columns_.*kColumnBoxes[i].column = boxes_[i]->isChecked();
    return true;
}

IntervalOutcome RunSaveMemInterval(QWidget* parent, const SaveIntervalInputs& inputs,
                                   IntervalColumns& stored) {
    // Outside a game the command ends before any dialog opens.
    if (!inputs.source.CheckInGame(true)) return IntervalOutcome::Cancelled;
    const MemoryView& view = inputs.view;
    CSaveIntervalDlg dialog(inputs.shell,
                            DefaultInterval(view.base(), view.viewStart(), view.visibleBytes()),
                            view.mode(), stored, parent);
    if (RunModal(dialog) != QDialog::Accepted) return IntervalOutcome::Cancelled;
    // This is kept as soon as OK is accepted, so a cancelled file dialog or a failed write still
    // keeps the user's box choices.
    stored = dialog.columns();

    IntervalRequest request;
    request.style.mode = view.mode();
    request.style.upperCase = view.upperCase();
    request.style.columns = stored;
    request.style.comments = inputs.comments;
    request.start = dialog.bounds().start;
    request.end = dialog.bounds().end;
    // The source and shell used for the status check are passed on to the export.
    return SaveIntervalAsText(request, {inputs.source, inputs.shell, inputs.disassembler,
                                        inputs.registers, inputs.beforeRead, Utf8ToCp932});
}

}  // namespace tavik::gui
