/*
 * A Qt dialog that shows a BreakWait's text while the wait runs. For a breakpoint run, a timer
 * polls every kBreakPollMs and accepts on a hit. Its only button, OK, cancels the wait, and a free
 * run ends through that button or StopRun. DialogBreakWaiter runs the dialog modally and keeps a
 * pointer to it so StopRun can end it.
 */
#include "debug/gui/break_point_dlg.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include "debug/gui/break_point_ids.h"
#include "gui_common/run_modal.h"

namespace tavik::gui {

using namespace break_ids;

namespace {
// Escape is let go of before the dialog ends, so its repeats do not reach
// (and close) the editor; a key that never seems to come up is given two seconds.
constexpr int kEscapeReleaseChecks = 400;
constexpr unsigned long kEscapeCheckMs = 5;
}  // namespace

CBreakPointDlg::CBreakPointDlg(Shell& shell, BreakWait& wait, QWidget* parent)
    : TemplateDialog(parent, QString::fromUtf8(wait.caption()), 130, 64),
      shell_(shell),
      wait_(wait) {
    // With no close button in the title bar, the wait ends only through the dialog's own accept
    // and reject.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* text =
        Place(new QLabel(QString::fromUtf8(wait_.text()), this), IDC_BREAK_TEXT, 8, 6, 114, 34);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* button = Place(new QPushButton(QStringLiteral("OK"), this), IDCANCEL, 40, 44, 50, 14);
    // Enter must not reach the button: it would give up the wait.
    button->setAutoDefault(false);
    button->setDefault(false);
    connect(button, &QPushButton::clicked, this, &CBreakPointDlg::reject);
    if (!wait_.freeRun()) {
        timer_ = new QTimer(this);
        timer_->setInterval(static_cast<int>(kBreakPollMs));
        connect(timer_, &QTimer::timeout, this, &CBreakPointDlg::Tick);
        timer_->start();
    }
}

void CBreakPointDlg::Tick() {
    if (wait_.Poll() != PollResult::Hit) return;
    // The timer stops before accept so no further Poll comes in while the dialog closes.
    if (timer_ != nullptr) timer_->stop();
    accept();
}

void CBreakPointDlg::accept() {
    if (wait_.Accept()) QDialog::accept();
}

void CBreakPointDlg::reject() {
    if (timer_ != nullptr) timer_->stop();
    wait_.Cancel();
    // 400 checks of 5 ms give the two seconds, and the loop stops as soon as the shell reports
    // Escape up.
    for (int check = 0; check < kEscapeReleaseChecks && shell_.escapeDown(); ++check)
        QThread::msleep(kEscapeCheckMs);
    QDialog::reject();
}

void CBreakPointDlg::keyPressEvent(QKeyEvent* event) {
    // Enter from either key goes through accept, which does nothing while a breakpoint run still
    // waits.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    TemplateDialog::keyPressEvent(event);
}

bool DialogBreakWaiter::WaitForHit(BreakWait& wait) {
    CBreakPointDlg dialog(shell_, wait, parent_);
    // Cleared once RunModal returns, so a StopRun outside a wait does nothing.
    current_ = &dialog;
    const bool hit = RunModal(dialog) == QDialog::Accepted;
    current_ = nullptr;
    return hit;
}

void DialogBreakWaiter::WaitFreeRun(BreakWait& wait) {
    CBreakPointDlg dialog(shell_, wait, parent_);
    current_ = &dialog;
    RunModal(dialog);
    current_ = nullptr;
}

void DialogBreakWaiter::StopRun() {
    if (current_ != nullptr) current_->reject();
}

}  // namespace tavik::gui
