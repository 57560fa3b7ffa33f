/*
 * Builds the "Change Settings" dialog from three radio groups and the stub's two text fields, and
 * edits a copy of the settings it is given. The constructor lays the widgets out, then ShowMembers
 * puts the copy into them. Auto-Detect probes the console checked in the dialog and writes what it
 * finds back into the copy. OK checks the stub fields and then copies the checked radios into the
 * copy, which settings() hands back. Each radio's button-group id is its stored value, so
 * checkedId() reads a member directly and gives -1 when no radio is checked.
 */
#include "app/gui/settings_dlg.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "gui_common/widget_ids.h"
#include "numbers/hex_digits.h"

namespace tavik::gui {

namespace {

// `id` names the widget, and `value` becomes its id in the button group.
struct RadioRow {
    int id;
    const char* text;
    int value;
};

constexpr RadioRow kPortRadios[] = {
    {IDC_PORT_300, "Use IO Port 300H", 0},
    {IDC_PORT_310, "Use IO Port 310H", 1},
    {IDC_PORT_320, "Use IO Port 320H", 2},
    {IDC_PORT_330, "Use IO Port 330H", 3},
};
constexpr RadioRow kCartRadios[] = {
    {IDC_ACTION_REPLAY, "Action Replay", 0},
    {IDC_CAETLA, "Caetla or Tavik+", 1},
};
constexpr RadioRow kTargetRadios[] = {
    {IDC_TARGET_SIMULATED, "Simulated console", static_cast<int>(TargetKind::Simulated)},
    {IDC_TARGET_PORTS, "Link card (I/O ports)", static_cast<int>(TargetKind::Ports)},
    {IDC_TARGET_GDB, "GDB remote (host:port)", static_cast<int>(TargetKind::Gdb)},
};

// The box is parented to `owner` and holds a QVBoxLayout; the constructor casts the target box's
// layout back to that type. The group is parented to `owner`, not to the box.
template <std::size_t N>
QButtonGroup* AddGroup(QWidget* owner, QVBoxLayout* layout, const char* title,
                       const RadioRow (&rows)[N]) {
    auto* box = new QGroupBox(QString::fromUtf8(title), owner);
    auto* boxLayout = new QVBoxLayout(box);
    auto* group = new QButtonGroup(owner);
    for (const RadioRow& row : rows) {
        auto* radio = new QRadioButton(QString::fromUtf8(row.text), box);
        radio->setObjectName(IdName(row.id));
        group->addButton(radio, row.value);
        boxLayout->addWidget(radio);
    }
    layout->addWidget(box);
    return group;
}

// Checks the radio of `value`, or none for -1.
void Select(QButtonGroup* group, int value) {
    // An exclusive group will not uncheck its checked button, so exclusivity is lifted for the
    // pass; otherwise -1 could not clear the group.
    group->setExclusive(false);
    for (QAbstractButton* button : group->buttons()) button->setChecked(group->id(button) == value);
    group->setExclusive(true);
}

QLineEdit* AddField(QWidget* owner, QFormLayout* form, int id, const char* label) {
    auto* field = new QLineEdit(owner);
    field->setObjectName(IdName(id));
    // Both stub fields share the one length limit.
    field->setMaxLength(kMaxGdbField);
    form->addRow(QString::fromUtf8(label), field);
    return field;
}

QPushButton* AddButton(QWidget* owner, QVBoxLayout* layout, int id, const char* text) {
    auto* button = new QPushButton(QString::fromUtf8(text), owner);
    button->setObjectName(IdName(id));
    layout->addWidget(button);
    return button;
}

}  // namespace

CSettingsDlg::CSettingsDlg(AppContext& context, const CommSettings& initial, LinkTarget* target,
                           QWidget* parent)
    : QDialog(parent), context_(context), target_(target), settings_(initial) {
    setWindowTitle(QStringLiteral("Change Settings"));
    auto* groups = new QVBoxLayout;
    ports_ = AddGroup(this, groups, "I/O Port", kPortRadios);
    cartTypes_ = AddGroup(this, groups, "PSX Cart Type", kCartRadios);
    targets_ = AddGroup(this, groups, "Target", kTargetRadios);
    // The stub's fields sit under its radio, in the same box.
    QWidget* targetBox = targets_->buttons().front()->parentWidget();
    auto* gdbForm = new QFormLayout;
    gdbAddress_ = AddField(targetBox, gdbForm, IDC_GDB_ADDRESS, "Stub");
    gdbRamBase_ = AddField(targetBox, gdbForm, IDC_GDB_RAM_BASE, "RAM base");
    // This relies on AddGroup giving every box a QVBoxLayout.
    static_cast<QVBoxLayout*>(targetBox->layout())->addLayout(gdbForm);

    auto* buttons = new QVBoxLayout;
    QPushButton* ok = AddButton(this, buttons, IDC_SETTINGS_OK, "OK");
    QPushButton* cancel = AddButton(this, buttons, IDC_SETTINGS_CANCEL, "Cancel");
    QPushButton* detect = AddButton(this, buttons, IDC_AUTO_DETECT, "Auto-Detect");
    buttons->addStretch();
    // With OK as the default button, Enter presses it.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CSettingsDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CSettingsDlg::reject);
    connect(detect, &QPushButton::clicked, this, &CSettingsDlg::OnAutoDetect);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(groups);
    layout->addLayout(buttons);
    // This runs last because every group and field must exist before the members are shown.
    ShowMembers();
}

void CSettingsDlg::ShowMembers() {
    Select(ports_, settings_.portIndex);
    Select(cartTypes_, settings_.cartType);
    Select(targets_, static_cast<int>(settings_.target));
    gdbAddress_->setText(QString::fromStdString(settings_.gdb.address));
    // The RAM base goes back into text in the form that accept() parses.
    gdbRamBase_->setText(QString::fromStdString(Hex8Digits(settings_.gdb.ramBase)));
}

void CSettingsDlg::OnAutoDetect() {
    // The console chosen here, which OK has not made the program's yet.
    const TargetKind chosen = targets_->checkedId() >= 0
                                  ? static_cast<TargetKind>(targets_->checkedId())
                                  : settings_.target;
    int found;
    std::string error;
    {
        // The wait cursor is scoped to the probe alone, so the messages below appear without it.
        WaitCursor wait(context_.shell);
        found = AutoDetectPort(context_, target_, chosen, error);
    }
    // The error is checked first because a backend that cannot be opened also returns -1.
    if (!error.empty()) {
        context_.shell.messageBox(error, kMessageTitle, MessageButtons::Ok, MessageIcon::Stop);
        return;
    }
    // A -1 with no error means that none of the four bases answered.
    if (found < 0) {
        context_.shell.messageBox(kPortNotFound, kMessageTitle);
        return;
    }
    // The found port is selected, on the console it was found on; the other
    // radios go back to the members.
    settings_.portIndex = found;
    settings_.target = chosen;
    ShowMembers();
}

void CSettingsDlg::accept() {
    // The stub's fields must be sound when it is chosen; otherwise a sound
    // entry is kept for later and a broken one dropped.
    const bool gdbChosen = targets_->checkedId() == static_cast<int>(TargetKind::Gdb);
    GdbEndpoint endpoint;
    std::string error;
    // Both fields are trimmed before parsing, so stray spaces do not fail the check.
    if (ParseGdbEndpoint(gdbAddress_->text().trimmed().toStdString(),
                         gdbRamBase_->text().trimmed().toStdString(), endpoint, error)) {
        // A sound entry is kept even when another target is chosen, so it is saved for later.
        settings_.gdb = endpoint;
    } else if (gdbChosen) {
        context_.shell.messageBox(error, kMessageTitle, MessageButtons::Ok, MessageIcon::Stop);
        return;
    }
    // A group with nothing checked gives -1 here; ApplyCommSettings then keeps the port base, and
    // keeps the cart flag.
    settings_.portIndex = ports_->checkedId();
    settings_.cartType = cartTypes_->checkedId();
    // With no target radio checked, the member's target stays as it was.
    if (targets_->checkedId() >= 0)
        settings_.target = static_cast<TargetKind>(targets_->checkedId());
    // Each earlier return skips this call, which leaves the dialog open so the entry can be
    // corrected.
    QDialog::accept();
}

}  // namespace tavik::gui
