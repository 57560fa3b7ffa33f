#pragma once

#include <array>

#include "disasm/disassembler.h"
#include "display/disasm_flags.h"
#include "gui_common/template_dialog.h"

class QCheckBox;
class QLineEdit;

namespace tavik::gui {

// Asm Display Options: the disassembler's seven flags and the window width of
// the Disassembly mode. OK checks the width (16..200; a refused width keeps the
// dialog open) and copies the flags to the disassembler; the caller resizes
// its window when WidthChanged().
class CAsmOptionsDlg final : public TemplateDialog {
    Q_OBJECT
  public:
    CAsmOptionsDlg(Shell& shell, CDisassembler& disassembler, int disaWidth,
                   QWidget* parent = nullptr);

    // After OK: the accepted width and whether it differs from the one given.
    int DisaWidth() const { return width_; }
    bool WidthChanged() const { return widthChanged_; }

  protected:
    bool Validate() override;

  private:
    CDisassembler& disassembler_;
    std::array<QCheckBox*, kDisasmOptionCount> options_{};
    QCheckBox* comment_;
    QLineEdit* widthEdit_;
    int width_;
    bool widthChanged_ = false;
};

}  // namespace tavik::gui
