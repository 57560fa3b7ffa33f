#pragma once

#include <cstdint>

#include "gui_common/template_dialog.h"
#include "memsearch/memory_search.h"
#include "protocol/memory_regions.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace tavik::gui {

// The search dialog of the byte, string and fuzzy searches: the range it
// searches (from the caret to the region's end, shown only), the text, its
// base and the letter case. OK stores the fields and reads the text; a text
// that cannot be read is said and shown as prepared, and the dialog stays.
class CSearchDlg final : public TemplateDialog {
    Q_OBJECT
  public:
    CSearchDlg(Shell& shell, SearchKind mode, const MemorySearchState& state, PsxAddress base,
               std::uint32_t startOffset, std::uint32_t limit, QWidget* parent = nullptr);

    // After OK: the state with the fields stored and, when input() is Ok, the
    // pattern to search for from the caret.
    const MemorySearchState& state() const { return state_; }
    SearchInput input() const { return input_; }

  protected:
    bool Validate() override;

  private:
    SearchKind mode_;
    MemorySearchState state_;
    SearchInput input_ = SearchInput::Empty;
    QLineEdit* text_;
    QRadioButton* decimal_;
    QRadioButton* hex_;
    QCheckBox* caseSensitive_;
};

// The caption of each mode.
const char* SearchCaption(SearchKind mode);

}  // namespace tavik::gui
