#pragma once

#include "gui_common/template_dialog.h"
#include "search/search_types.h"

class QLineEdit;
class QRadioButton;

namespace tavik::gui {

// Search Options: the search range and the cell width.
class CSearchOptionsDlg final : public TemplateDialog {
    Q_OBJECT
  public:
    CSearchOptionsDlg(Shell& shell, const SearchParameters& params, QWidget* parent = nullptr);

    // The accepted range and width.
    PsxAddress start() const { return start_; }
    PsxAddress end() const { return end_; }
    int widthCode() const { return widthCode_; }

  protected:
    bool Validate() override;

  private:
    QLineEdit* startEdit_;
    QLineEdit* endEdit_;
    QRadioButton* widths_[3];
    PsxAddress start_;
    PsxAddress end_;
    int widthCode_;
};

}  // namespace tavik::gui
