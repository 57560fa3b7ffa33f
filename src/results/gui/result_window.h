#pragma once

#include <QMainWindow>

#include "context/app_context.h"
#include "context/launcher_messages.h"

namespace tavik::gui {

// The Result/Code editor frame window. Created hidden at start; closing hides it.
class CResult : public QMainWindow {
    Q_OBJECT
  public:
    CResult(AppContext& context, LauncherMessages& launcher);

    // Reads the result file the code search wrote.
    void LoadResultFile();

    int shown = 0;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    AppContext& context_;
    LauncherMessages& launcher_;
};

}  // namespace tavik::gui
