#pragma once

#include <QDialog>

#include "app/settings_model.h"
#include "context/app_context.h"

class QButtonGroup;
class QLineEdit;

namespace tavik::gui {

enum SettingsId : int {
    IDC_PORT_300 = 1009,
    IDC_PORT_310 = 1010,
    IDC_PORT_320 = 1011,
    IDC_PORT_330 = 1012,
    IDC_AUTO_DETECT = 1017,
    IDC_ACTION_REPLAY = 1042,
    IDC_CAETLA = 1043,
    IDC_TARGET_SIMULATED = 1100,
    IDC_TARGET_PORTS = 1101,
    IDC_TARGET_GDB = 1102,
    IDC_GDB_ADDRESS = 1103,
    IDC_GDB_RAM_BASE = 1104,
    IDC_SETTINGS_OK = 1,
    IDC_SETTINGS_CANCEL = 2,
};

// The stub fields' length limit: a host name and a port, or eight digits.
inline constexpr int kMaxGdbField = 255;

// "Change Settings": the link card's port base, the cart type and the target
// (for a GDB stub, its address and where it keeps main RAM).
class CSettingsDlg final : public QDialog {
    Q_OBJECT
  public:
    // `target`: where Auto Detect probes the chosen console (null: the link's own port).
    CSettingsDlg(AppContext& context, const CommSettings& initial, LinkTarget* target = nullptr,
                 QWidget* parent = nullptr);

    // The members: what OK hands back.
    const CommSettings& settings() const { return settings_; }

    void OnAutoDetect();

  public slots:
    void accept() override;

  private:
    void ShowMembers();

    AppContext& context_;
    LinkTarget* target_;
    CommSettings settings_;
    QButtonGroup* ports_;
    QButtonGroup* cartTypes_;
    QButtonGroup* targets_;
    QLineEdit* gdbAddress_;
    QLineEdit* gdbRamBase_;
};

}  // namespace tavik::gui
