#pragma once

#include <cstdint>

#include "gui_common/template_dialog.h"

class QLineEdit;

namespace tavik::gui {

inline constexpr const char* kBitCountCaption = "Bit Count";
// The framework's standard validation texts.
inline constexpr const char* kEnterAnInteger = "Please enter an integer.";
inline constexpr const char* kEnterBitCount = "Please enter an integer between 0 and 32.";

// The number of bits for Bits Off and Bits On, 0 to 32.
class CBitCountDlg final : public TemplateDialog {
    Q_OBJECT
  public:
    CBitCountDlg(Shell& shell, std::uint32_t bitCount, QWidget* parent = nullptr);

    std::uint32_t bitCount() const { return bitCount_; }

  protected:
    bool Validate() override;

  private:
    QLineEdit* edit_;
    std::uint32_t bitCount_;
};

}  // namespace tavik::gui
