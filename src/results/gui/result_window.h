#pragma once

#include <QMainWindow>

#include "context/app_context.h"
#include "context/launcher_messages.h"

namespace tavik::gui {

inline constexpr const char* kResultEditorNotBuilt =
    "The Result/Code editor is not built yet.\n\n"
    "\"Show Results\" in the Code Search window writes the results to Tavik.rst; "
    "\"tavik-tool rst Tavik.rst\" lists them.";

// The Result/Code editor frame window. Created hidden at start; closing hides
// it. The editor itself is not built yet: the window says so.
class CResult : public QMainWindow {
    Q_OBJECT
  public:
    CResult(AppContext& context, LauncherMessages& launcher);

    // Will read the result file the code search wrote into the editor; does
    // nothing until the editor is built.
    void LoadResultFile();
    // Will repaint with the shared colours and display font; the placeholder
    // has nothing to repaint.
    void RefreshDisplay() {}

    int shown = 0;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    AppContext& context_;
    LauncherMessages& launcher_;
};

}  // namespace tavik::gui
