#pragma once

#include <string>

#include "gui_common/template_dialog.h"
#include "search/number_parsing.h"

class QCheckBox;
class QLineEdit;

namespace tavik::gui {

// What the Restrict Search dialog remembers between uses (one set for
// Restrict, one for the change amount).
struct BoundsInput {
    bool upperLimit = false;
    std::string minText;
    std::string maxText;
};

inline constexpr const char* kRestrictCaption = "Restrict";
inline constexpr const char* kChangeAmountCaption = "変化量指定";

// Min and Max of a Restrict Search or of a change amount.
class CRestrictSearchDlg final : public TemplateDialog {
    Q_OBJECT
  public:
    CRestrictSearchDlg(Shell& shell, const char* caption, const BoundsInput& input,
                       QWidget* parent = nullptr);

    // Valid after OK.
    const BoundsInput& input() const { return input_; }
    const Bounds& bounds() const { return bounds_; }

  protected:
    bool Validate() override;

  private:
    void OnUpperLimit();

    QLineEdit* minEdit_;
    QLineEdit* maxEdit_;
    QCheckBox* upperLimit_;
    BoundsInput input_;
    Bounds bounds_;
};

}  // namespace tavik::gui
