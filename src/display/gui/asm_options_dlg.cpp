/*
 * Builds the Asm Display Options dialog from the disassembler's current flags and the given width.
 * Validate runs on OK and checks the width text before it changes anything. Check boxes are made
 * in DisasmOption order with consecutive IDs, so box i maps to flag i. Only after the width is
 * accepted does it copy all seven boxes to the disassembler and record width_ and widthChanged_
 * for the caller.
 */
#include "display/gui/asm_options_dlg.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>

#include "display/gui/display_ids.h"
#include "display/memory_settings.h"
#include "display/width_entry.h"

namespace tavik::gui {

namespace {

// In the order of DisasmOption.
constexpr std::array<const char*, kDisasmOptionCount> kOptionCaptions = {
    "lui + addi/addiu/ori on the same register as li with the full value",
    "Load/store after a lui of its base with the full address or label",
    "addi/addiu/ori from zero as li",
    "add/addu/or with a zero source as mov",
    "sub/subu from zero as negu",
    "gp-relative load/store with the full address or label",
};

// Boxes stack down from y 7 in steps of 13 dialog units; with the six captions the comment box
// lands at 7 + 13 * 6 = 85.
constexpr int kBoxTop = 7;
constexpr int kBoxPitch = 13;

}  // namespace

CAsmOptionsDlg::CAsmOptionsDlg(Shell& shell, CDisassembler& disassembler, int disaWidth,
                               QWidget* parent)
    : TemplateDialog(shell, parent, QStringLiteral("Asm Display Options"), 250, 134),
      disassembler_(disassembler),
      width_(disaWidth) {
    const DisasmFlags flags = DisasmFlags::From(disassembler_);
    for (std::size_t i = 0; i < options_.size(); ++i) {
        // IDs run from IDC_ASM_OPTION0 upward, 1010..1015 for six options, ending just before
        // IDC_ASM_COMMENT at 1016.
        options_[i] = Place(new QCheckBox(QString::fromUtf8(kOptionCaptions[i]), this),
                            IDC_ASM_OPTION0 + static_cast<int>(i), 7,
                            kBoxTop + kBoxPitch * static_cast<int>(i), 236, 10);
        options_[i]->setChecked(flags.options[i]);
    }
    comment_ = Place(new QCheckBox(QStringLiteral("Display Asm Comments"), this), IDC_ASM_COMMENT,
                     7, kBoxTop + kBoxPitch * kDisasmOptionCount, 236, 10);
    comment_->setChecked(flags.comment);

    Place(new QGroupBox(QStringLiteral("Window Width"), this), 0, 166, 96, 77, 32);
    widthEdit_ = Place(new QLineEdit(this), IDC_ASM_WIDTH, 176, 109, 40, 12);
    widthEdit_->setMaxLength(10);
    widthEdit_->setText(QString::number(disaWidth));

    PlaceOkCancel(7, 112, 63, 112);
}

bool CAsmOptionsDlg::Validate() {
    const WidthEntry entry = ReadWidthEntry(widthEdit_->text().toStdString(), kDisaWidthRange);
    // A refused width returns false, so the dialog stays open with the text selected for retyping,
    // and no flag is applied.
    if (entry.status != WidthEntry::Status::Ok) {
        Complain(WidthEntryMessage(entry, kDisaWidthRange), MessageIcon::Exclamation);
        widthEdit_->setFocus();
        widthEdit_->selectAll();
        return false;
    }
    // All seven flags are gathered from the boxes into a fresh DisasmFlags and applied in one
    // call.
    DisasmFlags flags;
    for (std::size_t i = 0; i < options_.size(); ++i) flags.options[i] = options_[i]->isChecked();
    flags.comment = comment_->isChecked();
    flags.ApplyTo(disassembler_);
    // Compared with the width given to the constructor: 105 accepted again as 105 leaves
    // widthChanged_ false.
    widthChanged_ = entry.value != width_;
    width_ = entry.value;
    return true;
}

}  // namespace tavik::gui
