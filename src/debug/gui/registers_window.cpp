/*
 * Lays out the registers window as two columns of 16 label-and-field rows, one field per register
 * block index, plus Edit and Exit buttons. Refresh pulls CLink::regs into the RegistersModel, and
 * ShowTexts copies the model's texts into the fields. Each text change recolours its field, so a
 * leading '*' shows in the changed colour. Edit hands the field texts to EditRegisters and
 * redisplays only when it reports Refreshed. The position is restored from the profile at
 * construction and written by SaveSettings, which the destructor also calls.
 */
#include "debug/gui/registers_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QValidator>

#include "debug/registers_edit.h"
#include "debug/registers_parse.h"
#include "display/gui/color_convert.h"
#include "gui_common/stored_place.h"

namespace tavik::gui {

namespace {

// Block indices of the two columns, top to bottom.
constexpr std::array<int, 16> kLeftColumn{30, 31, 1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 14, 15, 16};
// Together the two columns hold each block index from 0 to 31 exactly once, so every entry of
// fields_ is set before Refresh reads them.
constexpr std::array<int, 16> kRightColumn{19, 20, 21, 22, 23, 24, 25, 26,
                                           17, 18, 7,  8,  0,  29, 27, 28};

// Template geometry, in dialog units.
constexpr int kLabelWidth = 18;
constexpr int kFieldWidth = 50;
constexpr int kFieldHeight = 12;
constexpr int kRowPitch = 13;
constexpr int kTop = 7;
constexpr int kLeftX = 7;
constexpr int kRightX = 87;
// Worked out, the buttons sit at 7 + 16 * 13 + 6 = 221, just under the last row (202, 12 high).
// The dialog is 87 + 18 + 2 + 50 + 7 = 164 wide and 221 + 14 + 7 = 242 high.
constexpr int kButtonY = kTop + 16 * kRowPitch + 6;
constexpr int kWidth = kRightX + kLabelWidth + 2 + kFieldWidth + 7;
constexpr int kHeight = kButtonY + 14 + 7;

// Letters are shown in upper case as they are typed or pasted; what else the
// text holds is for Edit to judge.
class UpperCase final : public QValidator {
  public:
    using QValidator::QValidator;
    // Always Acceptable, so any text can be typed; only letters change, e.g. 8000abcd shows as
    // 8000ABCD. Edit refuses what is not hexadecimal.
    State validate(QString& input, int&) const override {
        for (QChar& c : input)
            if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = c.toUpper();
        return Acceptable;
    }
};

}  // namespace

CRegistersDlg::CRegistersDlg(AppContext& context, RegistersModel& model,
                             std::function<void()> onClosed, std::function<bool()> consoleHeld,
                             QWidget* parent)
    : TemplateDialog(parent, QStringLiteral("PSX Registers"), kWidth, kHeight),
      context_(context),
      model_(model),
      onClosed_(std::move(onClosed)),
      consoleHeld_(std::move(consoleHeld)) {
    setModal(false);
    // One validator, parented to the window, serves every field.
    auto* upperCase = new UpperCase(this);
    auto addColumn = [&](const std::array<int, 16>& column, int x) {
        for (std::size_t row = 0; row < column.size(); ++row) {
            const int index = column[row];
            const int y = kTop + static_cast<int>(row) * kRowPitch;
            auto* label = Place(new QLabel(QString::fromLatin1(kBlockRegisterNames[index]), this),
                                0, x, y + 2, kLabelWidth, 8);
            // The control ID follows the block index, not the field's place on screen.
            auto* field = Place(new QLineEdit(this), IDC_REGISTER_FIRST + index,
                                x + kLabelWidth + 2, y, kFieldWidth, kFieldHeight);
            label->setBuddy(field);
            field->setMaxLength(static_cast<int>(kRegisterTextLimit));
            field->setValidator(upperCase);
            // The zero register's field cannot be typed in; WriteRegister refuses that index
            // anyway.
            field->setReadOnly(index == kZeroBlockIndex);
            // Recolours on any change, including typing: deleting a field's leading '*' turns it
            // to the unchanged colour at once.
            connect(field, &QLineEdit::textChanged, this, [this, index] { ColorField(index); });
            fields_[static_cast<std::size_t>(index)] = field;
        }
    };
    addColumn(kLeftColumn, kLeftX);
    addColumn(kRightColumn, kRightX);

    const int buttonX = kLabelWidth + 2;
    auto* edit = Place(new QPushButton(QStringLiteral("&Edit"), this), IDOK, kLeftX + buttonX,
                       kButtonY, kFieldWidth, 14);
    auto* exit = Place(new QPushButton(QStringLiteral("E&xit"), this), IDCANCEL, kRightX + buttonX,
                       kButtonY, kFieldWidth, 14);
    // As the default button, Edit receives Enter through accept, so Enter edits instead of
    // closing.
    edit->setDefault(true);
    connect(edit, &QPushButton::clicked, this, &CRegistersDlg::Edit);
    connect(exit, &QPushButton::clicked, this, &CRegistersDlg::reject);

    // Filled before the place is restored and the window shown, so it never appears empty.
    Refresh();
    const Profile& profile = context_.profile;
    RestoreDialogPlace(*this, StoredPlace(profile, kRegisterSection, "WindowX", "WindowY"));
    show();
}

CRegistersDlg::CRegistersDlg(AppContext& context, std::function<void()> onClosed,
                             std::function<bool()> consoleHeld, QWidget* parent)
    : CRegistersDlg(context, *new RegistersModel, std::move(onClosed), std::move(consoleHeld),
                    parent) {
    // Takes ownership of the model created in the delegating call above, so this window's change
    // marks live and die with it.
    ownModel_.reset(&model_);
}

CRegistersDlg::~CRegistersDlg() {
    SaveSettings();
}

void CRegistersDlg::Refresh() {
    model_.Refresh(context_.link.regs);
    ShowTexts();
}

void CRegistersDlg::ShowTexts() {
    for (std::size_t index = 0; index < fields_.size(); ++index)
        fields_[index]->setText(QString::fromStdString(model_.texts[index]));
    ApplyColors();
}

void CRegistersDlg::ApplyColors() {
    for (int index = 0; index < kRegisterBlockSize; ++index) ColorField(index);
}

void CRegistersDlg::ColorField(int blockIndex) {
    QLineEdit* field = fields_[static_cast<std::size_t>(blockIndex)];
    const ColorTable& colors = context_.colors;
    // The mark is read from the field's own text, not from the model, so a '*' the user types
    // colours the field too.
    const bool changed = field->text().startsWith(QLatin1Char('*'));
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base,
                     ToQColor(colors.Color(ColorGroupId::Registers, kBackgroundItem)));
    palette.setColor(
        QPalette::Text,
        ToQColor(colors.Color(ColorGroupId::Registers, changed ? kChangedItem : kUnchangedItem)));
    field->setPalette(palette);
}

void CRegistersDlg::SaveSettings() {
    const QPoint at = PlaceToStore(*this).topLeft();
    context_.profile.writeInt(kRegisterSection, "WindowX", at.x());
    context_.profile.writeInt(kRegisterSection, "WindowY", at.y());
}

void CRegistersDlg::accept() {
    Edit();
}

void CRegistersDlg::reject() {
    TemplateDialog::reject();
    // Last: the owner may schedule this window's end.
    if (onClosed_) onClosed_();
}

void CRegistersDlg::Edit() {
    RegisterTexts texts;
    for (std::size_t index = 0; index < fields_.size(); ++index)
        texts[index] = fields_[index]->text().toStdString();
    // Without a consoleHeld function, the console counts as held.
    const bool held = !consoleHeld_ || consoleHeld_();
    // On any other result the fields keep what was typed, so a refused edit can be corrected and
    // tried again.
    if (EditRegisters(model_, texts, held, context_.link, context_.shell) ==
        RegisterEditResult::Refreshed)
        ShowTexts();
}

}  // namespace tavik::gui
