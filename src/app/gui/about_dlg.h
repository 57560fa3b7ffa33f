#pragma once

#include <QDialog>

namespace tavik::gui {

// "About Tavik...": the program icon, the version line and OK.
class CAboutDlg final : public QDialog {
    Q_OBJECT
  public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};

}  // namespace tavik::gui
