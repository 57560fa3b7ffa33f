#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QPoint>
#include <QPointer>
#include <QWidget>

#include "context/app_context.h"
#include "context/launcher_messages.h"
#include "search/code_search.h"
#include "search/gui/restrict_search_dlg.h"

namespace tavik::gui {

class CodeSearchWindow;

inline constexpr const char* kSearchSection = "Search";

// The Code Search object lives as long as the launcher; its window is made
// on demand and destroyed when it closes, so the search state outlives it.
class CCodeSearchDlg {
  public:
    CCodeSearchDlg(AppContext& context, LauncherMessages& launcher);
    ~CCodeSearchDlg();

    bool HasWindow() const { return window_ != nullptr; }
    // Shows the window, at its stored place or else at `defaultPlace`; the
    // first time in a run, offers the hunt the last run kept.
    void CreateWindowFor(QWidget* launcher, QPoint defaultPlace);
    void DestroyWindow();
    QWidget* Window() const;

    CodeSearch& Search() { return search_; }

    // Kept for the whole run, like the search itself.
    BoundsInput restrictInput;
    BoundsInput changeInput;
    std::string resultsText = "0";
    std::string searchNumberText = "0";

  private:
    AppContext& context_;
    LauncherMessages& launcher_;
    CodeSearch search_;
    CodeSearchWindow* window_ = nullptr;
    bool huntOffered_ = false;
    // Closed windows the event loop has yet to delete: they go with us at the
    // latest, since their destructor looks back at us.
    std::vector<QPointer<QWidget>> closing_;
};

}  // namespace tavik::gui
