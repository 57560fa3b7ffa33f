#include "search/gui/code_search_dlg.h"

#include <QCloseEvent>
#include <QDialog>

namespace tavik::gui {

namespace {
// Stand-in window until the search window lands: closing asks the launcher.
class CodeSearchWindow final : public QDialog {
public:
    CodeSearchWindow(QWidget* parent, LauncherMessages& launcher) : QDialog(parent), launcher_(launcher) {
        setWindowTitle(QStringLiteral("Code Search"));
        setModal(false);
    }

protected:
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        launcher_.OnCodeSearchClosed();
    }
    void reject() override { launcher_.OnCodeSearchClosed(); }

private:
    LauncherMessages& launcher_;
};
}  // namespace

CCodeSearchDlg::CCodeSearchDlg(AppContext& context, LauncherMessages& launcher)
    : context_(context), launcher_(launcher) {}

CCodeSearchDlg::~CCodeSearchDlg() { delete window_; }

void CCodeSearchDlg::CreateWindowFor(QWidget* launcher) {
    if (window_ != nullptr) return;
    window_ = new CodeSearchWindow(launcher, launcher_);
    window_->show();
}

void CCodeSearchDlg::DestroyWindow() {
    if (window_ == nullptr) return;
    // The request usually comes from inside the window's own handler.
    window_->hide();
    window_->deleteLater();
    window_ = nullptr;
}

}  // namespace tavik::gui
