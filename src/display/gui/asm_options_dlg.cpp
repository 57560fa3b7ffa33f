#include "display/gui/asm_options_dlg.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include "display/gui/dialog_layout.h"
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

constexpr int kBoxTop = 7;
constexpr int kBoxPitch = 13;

}  // namespace

CAsmOptionsDlg::CAsmOptionsDlg(Shell& shell, CDisassembler& disassembler, int disaWidth,
                               QWidget* parent)
    : QDialog(parent), shell_(shell), disassembler_(disassembler), width_(disaWidth) {
    setWindowTitle(QStringLiteral("Asm Display Options"));
    setFixedSize(DluRect(0, 0, 250, 134).size());
    const DisasmFlags flags = DisasmFlags::From(disassembler_);
    for (std::size_t i = 0; i < options_.size(); ++i) {
        options_[i] = PlaceControl(new QCheckBox(QString::fromUtf8(kOptionCaptions[i]), this),
                                   IDC_ASM_OPTION0 + static_cast<int>(i), 7,
                                   kBoxTop + kBoxPitch * static_cast<int>(i), 236, 10);
        options_[i]->setChecked(flags.options[i]);
    }
    comment_ = PlaceControl(new QCheckBox(QStringLiteral("Display Asm Comments"), this),
                            IDC_ASM_COMMENT, 7, kBoxTop + kBoxPitch * kDisasmOptionCount, 236, 10);
    comment_->setChecked(flags.comment);

    PlaceControl(new QGroupBox(QStringLiteral("Window Width"), this), 0, 166, 96, 77, 32);
    widthEdit_ = PlaceControl(new QLineEdit(this), IDC_ASM_WIDTH, 176, 109, 40, 12);
    widthEdit_->setMaxLength(10);
    widthEdit_->setText(QString::number(disaWidth));

    auto* ok =
        PlaceControl(new QPushButton(QStringLiteral("OK"), this), IDC_ASM_OK, 7, 112, 50, 14);
    auto* cancel = PlaceControl(new QPushButton(QStringLiteral("Cancel"), this), IDC_ASM_CANCEL, 63,
                                112, 50, 14);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CAsmOptionsDlg::accept() {
    const WidthEntry entry = ReadWidthEntry(widthEdit_->text().toStdString(), kDisaWidthRange);
    if (entry.status != WidthEntry::Status::Ok) {
        shell_.messageBox(WidthEntryMessage(entry, kDisaWidthRange), kMessageTitle,
                          MessageButtons::Ok, MessageIcon::Exclamation);
        widthEdit_->setFocus();
        widthEdit_->selectAll();
        return;
    }
    DisasmFlags flags;
    for (std::size_t i = 0; i < options_.size(); ++i) flags.options[i] = options_[i]->isChecked();
    flags.comment = comment_->isChecked();
    flags.ApplyTo(disassembler_);
    widthChanged_ = entry.value != width_;
    width_ = entry.value;
    QDialog::accept();
}

}  // namespace tavik::gui
