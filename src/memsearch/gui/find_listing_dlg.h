#pragma once

#include <array>
#include <cstdint>

#include "gui_common/template_dialog.h"
#include "memsearch/memory_search_listing.h"
#include "protocol/memory_regions.h"

class QCheckBox;
class QComboBox;
class QRadioButton;

namespace tavik::gui {

inline constexpr const char* kListingSearchCaption = "ﾘｽﾄ内の文字列検索";

// The listing search dialog: the pattern (with the earlier ones in its list),
// the columns a line is made of and the direction. The region's range is
// shown only.
class CListingSearchDlg final : public TemplateDialog {
    Q_OBJECT
  public:
    CListingSearchDlg(const ListingSearchState& state, PsxAddress base, std::uint32_t limit,
                      QWidget* parent = nullptr);

    // After OK: the pattern as history entry 0, the columns and the direction.
    const ListingSearchState& state() const { return state_; }

  protected:
    bool Validate() override;

  private:
    ListingSearchState state_;
    QComboBox* pattern_;
    std::array<QCheckBox*, 5> columns_{};
    QRadioButton* up_;
    QRadioButton* down_;
};

}  // namespace tavik::gui
