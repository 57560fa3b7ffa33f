#pragma once

#include <functional>

#include "context/app_context.h"
#include "gui_common/run_modal.h"
#include "gui_common/template_dialog.h"
#include "labels/label_edit.h"
#include "labels/label_editor_fields.h"

class QLineEdit;
class QPushButton;

namespace tavik::gui {

// Control IDs of the Label Editor (template 157).
namespace label_editor_ids {
inline constexpr int IDC_LABEL_LOCATION = 1001;
inline constexpr int IDC_LABEL_VALUE = 1002;
inline constexpr int IDC_LABEL_OPCODE = 1003;
inline constexpr int IDC_LABEL_COMMENT = 1004;
inline constexpr int IDC_LABEL_TEXT = 1005;
inline constexpr int IDC_LABEL_FIRST_VALUE = 1080;
inline constexpr int IDC_LABEL_RESTORE = 1081;
}  // namespace label_editor_ids

inline constexpr const char* kLabelEditorCaption = "Label Editor";
// OK while the op-code field holds no instruction of a writable word: the
// dialog stays open rather than store a word the user did not mean.
inline constexpr const char* kOpCodeNotValid = "Op. Code not Valid!";

// The label, the comment and the instruction word of one address at once:
// the value and op-code fields follow each other, "restore" brings back the
// word before the first edit. Texts show in UTF-8 and come back in CP932,
// each field refusing what would not fit its CP932 bytes.
class CLabelEditorDlg final : public TemplateDialog {
    Q_OBJECT
  public:
    CLabelEditorDlg(Shell& shell, const LabelEditRequest& request, CAssembler& assembler,
                    QWidget* parent = nullptr);

    // Take it after OK.
    LabelEditOutcome outcome() const;

  protected:
    bool Validate() override;

  private:
    void ShowFields();

    LabelEditRequest request_;
    LabelEditorFields fields_;
    QLineEdit* value_;
    QLineEdit* opCode_;
    QLineEdit* label_;
    QLineEdit* comment_;
    QPushButton* restore_;
};

// Commands 32834 (Enter) and 32840 (Shift+Enter) from the request on: runs
// the dialog and on OK applies it to the context's EditedList, labels and
// comments, the word going through `storeWord`. True on OK (repaint then).
bool EditLabel(
    AppContext& context, const LabelEditRequest& request, const StoreWord& storeWord,
    QWidget* parent, const std::function<int(QDialog&)>& runDialog = [](QDialog& dialog) {
        return RunModal(dialog);
    });

}  // namespace tavik::gui
