/*
 * Builds the Label Editor on a fixed template layout and ties its value and op-code fields to a
 * LabelEditorFields model. Each user edit goes into the model, which works out the other field,
 * and ShowFields writes both texts back. Label and comment fields get validators that hold them to
 * what fits the CP932 table fields. On OK, Validate refuses an invalid op-code of an editable
 * word; EditLabel then takes outcome() and passes it to ApplyLabelEdit with the context's tables.
 */
#include "labels/gui/label_editor_dlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>

#include "gui_common/field_text.h"
#include "gui_common/hex_text.h"
#include "platform/cp932.h"

namespace tavik::gui {

using namespace label_editor_ids;

namespace {

constexpr int kValueDigits = 8;

QString FromCp932(const std::string& bytes) {
    return QString::fromStdString(Cp932ToUtf8(bytes));
}

// Refuses a key or a paste that would not fit the table's CP932 field, the
// way a length limit does for single-byte text.
class Cp932FieldValidator final : public QValidator {
  public:
    Cp932FieldValidator(std::size_t maxBytes, QObject* parent)
        : QValidator(parent), maxBytes_(maxBytes) {}
    State validate(QString& input, int&) const override {
        // Invalid makes QLineEdit refuse the keystroke or paste outright, so the field never holds
        // a text that does not fit.
        return FitsCp932Field(input.toStdString(), maxBytes_) ? Acceptable : Invalid;
    }

  private:
    std::size_t maxBytes_;
};

}  // namespace

CLabelEditorDlg::CLabelEditorDlg(Shell& shell, const LabelEditRequest& request,
                                 CAssembler& assembler, QWidget* parent)
    : TemplateDialog(shell, parent, QString::fromUtf8(kLabelEditorCaption), 240, 92),
      request_(request),
      fields_(assembler, request.address, request.word.value_or(0), request.first) {
    const auto caption = [this](const char* text, int y) {
        Place(new QLabel(QString::fromUtf8(text), this), 0, 7, y + 2, 40, 8);
    };
    caption("Location :", 7);
    auto* location =
        Place(new QLineEdit(Hex8Text(request.address), this), IDC_LABEL_LOCATION, 50, 7, 60, 12);
    auto* first = Place(new QLineEdit(this), IDC_LABEL_FIRST_VALUE, 114, 7, 60, 12);
    caption("Value :", 23);
    value_ = Place(new QLineEdit(this), IDC_LABEL_VALUE, 50, 23, 60, 12);
    restore_ =
        Place(new QPushButton(QStringLiteral("restore"), this), IDC_LABEL_RESTORE, 114, 23, 40, 12);
    caption("Label :", 39);
    label_ = Place(new QLineEdit(this), IDC_LABEL_TEXT, 50, 39, 124, 12);
    caption("Op. Code :", 55);
    opCode_ = Place(new QLineEdit(this), IDC_LABEL_OPCODE, 50, 55, 124, 12);
    caption("Comment :", 71);
    comment_ = Place(new QLineEdit(this), IDC_LABEL_COMMENT, 50, 71, 183, 12);
    PlaceOkCancel(183, 7, 183, 24);

    location->setReadOnly(true);
    first->setReadOnly(true);
    value_->setMaxLength(kValueDigits);
    label_->setValidator(new Cp932FieldValidator(kLabelFieldBytes - 1, label_));
    // Each limit is the field size less its zero terminator, so comments take at most 31 CP932
    // bytes.
    comment_->setValidator(new Cp932FieldValidator(kCommentFieldBytes - 1, comment_));
    // The stored CP932 bytes are shown as UTF-8. FieldBytes later compares against this same
    // conversion to keep an untouched text byte for byte.
    label_->setText(FromCp932(request.label));
    comment_->setText(FromCp932(request.comment));

    if (request.word) {
        first->setText(Hex8Text(request.first));
        ShowFields();
    } else {
        // Bytes the cache could not read: nothing to show, nothing to change.
        const QString unknown = QStringLiteral("????????");
        first->setText(unknown);
        value_->setText(unknown);
        // With no known word the op-code cannot be typed and restore is off. The value field is
        // disabled just below, because PrepareLabelEdit clears `editable` when the word is
        // unknown.
        opCode_->setReadOnly(true);
        restore_->setEnabled(false);
    }
    value_->setEnabled(request.editable);

    // Only the user's edits are parsed; the rewrites below do not come back here.
    connect(value_, &QLineEdit::textEdited, this, [this](const QString& text) {
        fields_.ValueEdited(text.toStdString());
        ShowFields();
    });
    connect(opCode_, &QLineEdit::textEdited, this, [this](const QString& text) {
        fields_.OpCodeEdited(text.toStdString());
        ShowFields();
    });
    connect(restore_, &QPushButton::clicked, this, [this] {
        fields_.Restore();
        ShowFields();
        // The click took the focus, so it is handed back to the value field.
        value_->setFocus();
    });
    (request.focus == LabelEditorFocus::Label ? label_ : comment_)->setFocus();
}

void CLabelEditorDlg::ShowFields() {
    ShowFieldText(value_, fields_.ValueText());
    ShowFieldText(opCode_, fields_.OpCodeText());
}

bool CLabelEditorDlg::Validate() {
    // A word that is not editable is never checked, because ApplyLabelEdit does not store it.
    if (request_.editable && !fields_.WordValid()) {
        Complain(kOpCodeNotValid);
        opCode_->setFocus();
        return false;
    }
    return true;
}

LabelEditOutcome CLabelEditorDlg::outcome() const {
    LabelEditOutcome outcome;
    // Without a known word 0 goes back; ApplyLabelEdit ignores it because request.word is empty.
    outcome.word = request_.word ? fields_.Word() : 0;
    outcome.label = FieldBytes(request_.label, label_->text().toStdString());
    outcome.comment = FieldBytes(request_.comment, comment_->text().toStdString());
    return outcome;
}

bool EditLabel(AppContext& context, const LabelEditRequest& request, const StoreWord& storeWord,
               QWidget* parent, const std::function<int(QDialog&)>& runDialog) {
    CLabelEditorDlg dialog(context.shell, request, context.assembler, parent);
    // Any result other than Accepted changes nothing in the context.
    if (runDialog(dialog) != QDialog::Accepted) return false;
    ApplyLabelEdit(request, dialog.outcome(), storeWord, context.edited, context.labels,
                   context.comments);
    return true;
}

}  // namespace tavik::gui
