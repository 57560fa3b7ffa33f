#pragma once

#include <memory>

#include "app/app_context.h"
#include "app/launcher_messages.h"

class QWidget;

namespace tavik::gui {

// The Code Search object lives as long as the launcher; its window is made
// on demand and destroyed when it closes, so the search state outlives it.
class CCodeSearchDlg {
public:
    CCodeSearchDlg(AppContext& context, LauncherMessages& launcher);
    ~CCodeSearchDlg();

    bool HasWindow() const { return window_ != nullptr; }
    void CreateWindowFor(QWidget* launcher);  // shows it
    void DestroyWindow();
    QWidget* Window() const { return window_; }

private:
    AppContext& context_;
    LauncherMessages& launcher_;
    QWidget* window_ = nullptr;
};

}  // namespace tavik::gui
