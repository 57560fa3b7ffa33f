#pragma once

#include "debug/break_wait.h"
#include "debug/break_waiter.h"
#include "gui_common/template_dialog.h"

class QLabel;
class QTimer;

namespace tavik::gui {

// The wait while the game runs: "Break Point" polls the link every 10 ms
// until the breakpoint hits (the dialog then ends with OK by itself), "Tavik"
// shows a free run until the user ends it. Its one button, "OK", carries the
// cancel ID: it and Escape give up the wait. Enter ends a free run but is
// ignored while a breakpoint run waits. No close box.
class CBreakPointDlg final : public TemplateDialog {
    Q_OBJECT
  public:
    CBreakPointDlg(Shell& shell, BreakWait& wait, QWidget* parent = nullptr);

    void accept() override;  // the OK path
    void reject() override;  // the Cancel path

    // One tick of the poll timer (public so a test can see what it does).
    void Tick();

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    Shell& shell_;
    BreakWait& wait_;
    QTimer* timer_ = nullptr;
};

// Runs every wait through the dialog, over `parent`.
class DialogBreakWaiter final : public BreakWaiter {
  public:
    DialogBreakWaiter(Shell& shell, QWidget* parent) : shell_(shell), parent_(parent) {}
    bool WaitForHit(BreakWait& wait) override;
    void WaitFreeRun(BreakWait& wait) override;
    // Gives up the wait in progress as its button would (an observe window
    // that stops on a change ends the run this way); nothing without one.
    void StopRun();

  private:
    Shell& shell_;
    QWidget* parent_;
    CBreakPointDlg* current_ = nullptr;
};

}  // namespace tavik::gui
