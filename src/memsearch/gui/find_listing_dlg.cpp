/*
 * Builds the listing search dialog from a ListingSearchState and, on OK, writes the user's choices
 * back into its own copy of that state. The constructor lays out the pattern combo with its
 * history, a read-only range, five column check boxes and the direction radios. Validate copies
 * the controls back in the same order, and callers read state() afterwards.
 */
#include "memsearch/gui/find_listing_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "gui_common/hex_text.h"
#include "memsearch/gui/find_dialog_ids.h"

namespace tavik::gui {

using namespace find_ids;

namespace {

// Caption and dialog-unit position of one column check box.
struct ColumnBox {
    const char* caption;
    int x;
    int y;
};
// In ListingColumn order: address, data word, label, instruction, comment.
constexpr std::array<ColumnBox, 5> kColumnBoxes{{
    {"ｱﾄﾞﾚｽ", 115, 35},
    {"ﾃﾞｰﾀ", 115, 46},
    {"ﾗﾍﾞﾙ", 115, 57},
    {"命令", 173, 35},
    {"ｺﾒﾝﾄ", 173, 46},
}};

}  // namespace

CListingSearchDlg::CListingSearchDlg(const ListingSearchState& state, PsxAddress base,
                                     std::uint32_t limit, QWidget* parent)
    : TemplateDialog(parent, QString::fromUtf8(kListingSearchCaption), 240, 100), state_(state) {
    pattern_ =
        PlaceComboBox(ComboKind::WithEdit, IDC_LISTING_PATTERN, 7, 7, 226, ComboListHeight(10));
    // The history gives the list; nothing typed is added to it here.
    pattern_->setInsertPolicy(QComboBox::NoInsert);
    // With no completer, the history cannot auto-complete over what the user types.
    pattern_->setCompleter(nullptr);
    for (const std::string& item : ListingHistoryItems(state))
        pattern_->addItem(QString::fromStdString(item));
    // No list row is selected; the edit field shows history entry 0 instead, which is the pattern
    // of the last search.
    pattern_->setCurrentIndex(-1);
    pattern_->setEditText(QString::fromStdString(state.history[0]));

    Place(new QGroupBox(QStringLiteral("検索範囲"), this), 0, 7, 24, 96, 46);
    Place(new QLabel(QStringLiteral("開始"), this), 0, 13, 35, 22, 12);
    auto* start = Place(new QLineEdit(Hex8Text(base), this), IDC_LISTING_START, 38, 35, 58, 12);
    Place(new QLabel(QStringLiteral("終了"), this), 0, 13, 51, 22, 12);
    // The end shown is the region base with the offset limit OR-ed in. For example, base 80000000
    // and limit 001FFFFF show 801FFFFF.
    auto* end = Place(new QLineEdit(Hex8Text(base | limit), this), IDC_LISTING_END, 38, 51, 58, 12);
    // Both range fields are for display only, and Tab skips them.
    for (QLineEdit* field : {start, end}) {
        field->setReadOnly(true);
        field->setFocusPolicy(Qt::NoFocus);
    }

    Place(new QGroupBox(QStringLiteral("検索対象"), this), 0, 109, 24, 124, 46);
    // columns_, kColumnBoxes and state.columns all use ListingColumn order, and each box gets the
    // ID IDC_LISTING_ADDRESS + i, which runs from 1002 to 1006.
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        const ColumnBox& box = kColumnBoxes[i];
        columns_[i] = Place(new QCheckBox(QString::fromUtf8(box.caption), this),
                            IDC_LISTING_ADDRESS + static_cast<int>(i), box.x, box.y, 54, 10);
        columns_[i]->setChecked(state.columns[i]);
    }

    Place(new QGroupBox(QStringLiteral("方向"), this), 0, 7, 72, 96, 22);
    up_ = Place(new QRadioButton(QStringLiteral("上へ"), this), IDC_LISTING_UP, 13, 81, 40, 10);
    down_ = Place(new QRadioButton(QStringLiteral("下へ"), this), IDC_LISTING_DOWN, 56, 81, 40, 10);
    (state.direction == ListingDirection::Up ? up_ : down_)->setChecked(true);

    PlaceOkCancel(129, 79, 183, 79);
    pattern_->setFocus();
    pattern_->lineEdit()->selectAll();
}

// Always accepts. The typed pattern overwrites history entry 0 without shifting the older entries,
// and the column boxes and direction are copied back in the order they were shown.
bool CListingSearchDlg::Validate() {
    state_.history[0] = pattern_->currentText().toStdString();
    for (std::size_t i = 0; i < columns_.size(); ++i) state_.columns[i] = columns_[i]->isChecked();
    state_.direction = up_->isChecked() ? ListingDirection::Up : ListingDirection::Down;
    return true;
}

}  // namespace tavik::gui
