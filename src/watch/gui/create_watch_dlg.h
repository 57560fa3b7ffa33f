#pragma once

#include <array>
#include <cstdint>

#include "gui_common/template_dialog.h"
#include "watch/create_watch_form.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace tavik::gui {

inline constexpr const char* kCreateWatchCaption = "Create Observe Window";

// "Create Observe Window": the eight slots edited on a copy, one at a time.
// The fields mirror a CreateWatchForm; every change goes through it.
class CCreateWatchDlg final : public TemplateDialog {
    Q_OBJECT
  public:
    CCreateWatchDlg(const WatchSlotTable& table, PsxAddress cursor,
                    const std::array<std::uint32_t, 32>& registers, bool caetla,
                    QWidget* parent = nullptr);

    // The edited table; the one to copy back once the dialog ended with OK.
    const WatchSlotTable& Slots() const { return form_.Slots(); }
    const CreateWatchForm& form() const { return form_; }

  protected:
    bool Validate() override;

  private:
    void BuildControls();
    void Connect();
    // Every control shows what the form holds, without echoing back.
    void Mirror();

    CreateWatchForm form_;
    QComboBox* number_ = nullptr;
    QComboBox* location_ = nullptr;
    QLineEdit* title_ = nullptr;
    QLineEdit* endingOffset_ = nullptr;
    std::array<QRadioButton*, 3> views_{};
    QCheckBox* autoRefresh_ = nullptr;
    QLineEdit* interval_ = nullptr;
    QScrollBar* spin_ = nullptr;
    QCheckBox* stopOnChange_ = nullptr;
};

}  // namespace tavik::gui
