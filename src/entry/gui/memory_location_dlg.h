#pragma once

#include "gui_common/template_dialog.h"
#include "protocol/memory_regions.h"

class QLineEdit;

namespace tavik::gui {

// Memory Location: one hexadecimal address, typed over the current one.
class CMemoryLocationDlg final : public TemplateDialog {
    Q_OBJECT
  public:
    CMemoryLocationDlg(Shell& shell, PsxAddress value, QWidget* parent = nullptr);

    // The address it opened with, or the one accepted with OK.
    PsxAddress value() const { return value_; }

  protected:
    bool Validate() override;

  private:
    QLineEdit* edit_;
    PsxAddress value_;
};

}  // namespace tavik::gui
