#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "disasm/disassembler.h"
#include "gui_common/template_dialog.h"
#include "interval/interval_command.h"
#include "interval/interval_entry.h"
#include "interval/interval_text.h"
#include "memview/comment_lookup.h"
#include "memview/memory_source.h"
#include "memview/memory_view.h"

class QCheckBox;
class QLineEdit;

namespace tavik::gui {

// Control IDs of the Save Interval dialog (template 165).
namespace interval_ids {
inline constexpr int IDC_INTERVAL_START = 1091;
inline constexpr int IDC_INTERVAL_END = 1092;
inline constexpr int IDC_WITH_ADDRESS = 1097;  // always disabled
inline constexpr int IDC_WITH_DATA = 1098;
inline constexpr int IDC_WITH_LABEL = 1099;
inline constexpr int IDC_WITH_INSTRUCTION = 1100;  // always disabled
inline constexpr int IDC_WITH_COMMENT = 1101;
inline constexpr int IDC_WITH_ASCII = 1102;
}  // namespace interval_ids

// Save Interval: the start and end address of the export and its columns.
// The column boxes of the other kind of view are disabled.
class CSaveIntervalDlg final : public TemplateDialog {
    Q_OBJECT
  public:
    CSaveIntervalDlg(Shell& shell, IntervalBounds initial, ViewMode mode,
                     const IntervalColumns& columns, QWidget* parent = nullptr);

    // After OK: the interval and the boxes as the user left them.
    IntervalBounds bounds() const { return bounds_; }
    IntervalColumns columns() const { return columns_; }

  protected:
    bool Validate() override;

  private:
    QLineEdit* start_;
    QLineEdit* end_;
    std::array<QCheckBox*, 6> boxes_{};
    IntervalBounds bounds_;
    IntervalColumns columns_;
};

// What "Save mem Interval" needs of the memory editor.
struct SaveIntervalInputs {
    MemorySource& source;
    Shell& shell;
    const MemoryView& view;  // base, view start, visible bytes, mode, Large Chars
    const CDisassembler& disassembler;
    std::array<std::uint32_t, 32> registers{};
    const CommentLookup* comments = nullptr;
    // Under the wait cursor before the read: repaint, then FlushCache(false).
    std::function<void()> beforeRead;
};

// The whole command: the status check, the dialog on the screen's interval,
// then the export. `stored` holds the column boxes for the life of the
// editor; an accepted dialog updates it. Cancelled when the console is not in
// a game (its message shown), or the dialog or the file dialog was cancelled.
IntervalOutcome RunSaveMemInterval(QWidget* parent, const SaveIntervalInputs& inputs,
                                   IntervalColumns& stored);

}  // namespace tavik::gui
