#pragma once

#include <array>
#include <functional>
#include <memory>

#include "context/app_context.h"
#include "debug/registers_model.h"
#include "gui_common/template_dialog.h"

class QLineEdit;

namespace tavik::gui {

// Field of block index i: IDC_REGISTER_FIRST + i.
inline constexpr int IDC_REGISTER_FIRST = 1039;
inline constexpr int IDD_REGISTERS = 154;
inline constexpr const char* kRegisterSection = "Register";

// "PSX Registers": the 32 CPU registers as the cartridge last reported them,
// with the ones that changed since the previous display marked "*" in the
// changed colour; typed values go to the console with "&Edit". Modeless and
// shown at once. Exit, Escape and the close box hide it and call `onClosed`,
// whose owner destroys it later (deleteLater: the close is still running).
class CRegistersDlg : public TemplateDialog {
    Q_OBJECT
  public:
    // `consoleHeld` says whether the console sits still in the cartridge's
    // command loop (a run in progress: false; no function: always held); Edit
    // sends nothing while it is not.
    // `model` keeps the shown values for the next window; without one the
    // window keeps its own and the marks start over with it.
    CRegistersDlg(AppContext& context, RegistersModel& model, std::function<void()> onClosed,
                  std::function<bool()> consoleHeld, QWidget* parent = nullptr);
    CRegistersDlg(AppContext& context, std::function<void()> onClosed,
                  std::function<bool()> consoleHeld, QWidget* parent = nullptr);
    ~CRegistersDlg() override;

    // Shows CLink::regs, marking what changed since the last display.
    void Refresh();
    // The colours of the register group again (after the Colors dialog).
    void ApplyColors();
    // ("Register", "WindowX"/"WindowY"): the window's top-left corner. Also
    // written when the window is destroyed.
    void SaveSettings();

    const RegistersModel& model() const { return model_; }

    void accept() override;  // Enter: the default button, Edit
    void reject() override;  // Exit, Escape, the close box

  private:
    void Edit();
    void ShowTexts();
    void ColorField(int blockIndex);

    AppContext& context_;
    std::unique_ptr<RegistersModel> ownModel_;
    RegistersModel& model_;
    std::function<void()> onClosed_;
    std::function<bool()> consoleHeld_;
    std::array<QLineEdit*, kRegisterBlockSize> fields_{};
};

}  // namespace tavik::gui
