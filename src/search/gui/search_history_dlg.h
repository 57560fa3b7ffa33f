#pragma once

#include <span>

#include "gui_common/template_dialog.h"
#include "search/search_types.h"

class QListWidget;

namespace tavik::gui {

inline constexpr const char* kHistoryCaption = "History";
inline constexpr const char* kSelectSnapshotCaption = "n回前と同じﾃﾞｰﾀのｱﾄﾞﾚｽを探す";

// The search history, to look at or to choose the snapshot of "n searches ago".
class CSearchHistoryDlg final : public TemplateDialog {
    Q_OBJECT
  public:
    CSearchHistoryDlg(Shell& shell, std::span<const HistoryRecord> history, bool selectMode,
                      QWidget* parent = nullptr);

    int selectedIndex() const { return selected_; }

  protected:
    bool Validate() override;

  private:
    QListWidget* list_;
    bool selectMode_;
    int selected_ = -1;
};

}  // namespace tavik::gui
