#pragma once

#include <cstdint>

#include "entry/set_value_fields.h"
#include "gui_common/template_dialog.h"

class QLineEdit;

namespace tavik::gui {

// Set Value: one value in a hexadecimal and a decimal field that follow
// each other as the user types.
class CSetValueDlg final : public TemplateDialog {
    Q_OBJECT
  public:
    CSetValueDlg(Shell& shell, std::int32_t value, QWidget* parent = nullptr);

    // Take it after OK.
    std::int32_t value() const { return fields_.Value(); }

  private:
    void ShowFields();

    SetValueFields fields_;
    QLineEdit* hex_;
    QLineEdit* decimal_;
};

}  // namespace tavik::gui
