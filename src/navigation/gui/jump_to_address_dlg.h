#pragma once

#include <optional>

#include "gui_common/template_dialog.h"
#include "navigation/jump_dialog_model.h"

class QComboBox;

namespace tavik::gui {

// Jump To Address: an address typed or chosen from the list of the mode
// (labels, comments, marks, edited words or the jump history).
class CJumpToAddressDlg final : public TemplateDialog {
    Q_OBJECT
  public:
    CJumpToAddressDlg(Shell& shell, JumpListMode mode, const JumpSources& sources,
                      QWidget* parent = nullptr);

    // After OK: where to go, or none when the text chose nothing.
    std::optional<PsxAddress> address() const { return address_; }

  protected:
    bool Validate() override;

  private:
    JumpListMode mode_;
    JumpSources sources_;
    QComboBox* combo_;
    std::optional<PsxAddress> address_;
};

}  // namespace tavik::gui
