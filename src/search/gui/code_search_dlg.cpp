#include "search/gui/code_search_dlg.h"

#include <utility>

#include "search/gui/code_search_window.h"
#include "search/search_messages.h"

namespace tavik::gui {

CCodeSearchDlg::CCodeSearchDlg(AppContext& context, LauncherMessages& launcher)
    : context_(context), launcher_(launcher), search_(context.link, context.shell) {
    // While the memory editor is open it holds the console, and the search
    // must not let the game run on.
    search_.consoleHeld = [this] { return launcher_.MemEditorHoldsPsx(); };
    search_.keptHuntPath = (context.profile.path().parent_path() / kKeptHuntFile).string();
}

CCodeSearchDlg::~CCodeSearchDlg() {
    for (const QPointer<QWidget>& closed : closing_) delete closed.data();
    if (window_ != nullptr) window_->SaveSettings();
    delete window_;
}

QWidget* CCodeSearchDlg::Window() const {
    return window_;
}

void CCodeSearchDlg::CreateWindowFor(QWidget* launcher, QPoint defaultPlace) {
    if (window_ != nullptr) return;
    window_ = new CodeSearchWindow(*this, context_, launcher_, launcher, defaultPlace);
    // Asked before the window shows, over the launcher the user just
    // clicked: a window appearing under the question would take its focus.
    if (!std::exchange(huntOffered_, true) && search_.OfferKeptHunt()) window_->AfterOperation();
    window_->show();
}

void CCodeSearchDlg::DestroyWindow() {
    if (window_ == nullptr) return;
    window_->SaveSettings();
    search_.progress = [](int) {};
    // The request usually comes from inside the window's own handler.
    window_->hide();
    window_->deleteLater();
    std::erase_if(closing_, [](const QPointer<QWidget>& closed) { return closed.isNull(); });
    closing_.emplace_back(window_);
    window_ = nullptr;
}

}  // namespace tavik::gui
