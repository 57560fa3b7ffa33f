#pragma once

#include "gui_common/template_dialog.h"
#include "link/link.h"

class QCheckBox;
class QLineEdit;

namespace tavik::gui {

inline constexpr const char* kBreakPointEditorCaption = "Break Point Editor";

// Set HBP: the link's breakpoint flags, masks and the conditional break's
// limits. OK copies them into the link when every field reads; nothing goes
// to the cartridge until a run arms the breakpoint.
class CBreakPointEditorDlg final : public TemplateDialog {
    Q_OBJECT
  public:
    CBreakPointEditorDlg(Shell& shell, CLink& link, QWidget* parent = nullptr);

  protected:
    bool Validate() override;

  private:
    QCheckBox* AddCheck(int id, const char* caption, int x, int y, int width);
    QLineEdit* AddField(int id, const char* label, int labelX, int y);
    void EnableLimits();

    CLink& link_;
    QCheckBox* onRead_;
    QCheckBox* onWrite_;
    QCheckBox* onExecute_;
    QLineEdit* dataMask_;
    QLineEdit* execMask_;
    QCheckBox* conditional_;
    QLineEdit* low_;
    QLineEdit* high_;
};

}  // namespace tavik::gui
