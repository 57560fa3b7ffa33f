/*
 * Builds the dialog shared by the byte, string and fuzzy searches and turns its fields into a
 * search on OK. The constructor shows the read-only range, the text, and the base and case options
 * for the given mode. Validate passes the fields to AcceptSearchEntry, which updates the dialog's
 * copy of the state and decides whether a pattern was made. Callers read state() and input() after
 * OK.
 */
#include "memsearch/gui/find_search_dlg.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "gui_common/hex_text.h"
#include "memsearch/gui/find_dialog_ids.h"

namespace tavik::gui {

using namespace find_ids;

// Bytes breaks out of the switch to share the final return, which also covers a value outside the
// enum.
const char* SearchCaption(SearchKind mode) {
    switch (mode) {
        case SearchKind::Bytes:
            break;
        case SearchKind::String:
            return "文字列の検索";
        case SearchKind::Fuzzy:
            return "あいまい数値検索";
    }
    return "ﾊﾞｲﾄ列の検索";
}

CSearchDlg::CSearchDlg(Shell& shell, SearchKind mode, const MemorySearchState& state,
                       PsxAddress base, std::uint32_t startOffset, std::uint32_t limit,
                       QWidget* parent)
    : TemplateDialog(shell, parent, QString::fromUtf8(SearchCaption(mode)), 260, 92),
      mode_(mode),
      state_(state) {
    Place(new QLabel(QStringLiteral("Start Address"), this), 0, 7, 9, 56, 8);
    // The start is the caret's offset within the region OR-ed onto the base; the end below is base
    // | limit.
    auto* start =
        Place(new QLineEdit(Hex8Text(base | startOffset), this), IDC_SEARCH_START, 66, 7, 44, 12);
    Place(new QLabel(QStringLiteral("End  Address"), this), 0, 7, 25, 56, 8);
    auto* end = Place(new QLineEdit(Hex8Text(base | limit), this), IDC_SEARCH_END, 66, 23, 44, 12);
    for (QLineEdit* field : {start, end}) {
        field->setReadOnly(true);
        field->setFocusPolicy(Qt::NoFocus);
    }

    // The radio buttons are the dialog's children, so they exclude each other.
    Place(new QGroupBox(QStringLiteral("Base"), this), 0, 118, 3, 52, 40);
    // Dec. and Hex. only matter to the byte and fuzzy modes, so they are disabled further down in
    // String mode.
    decimal_ =
        Place(new QRadioButton(QStringLiteral("Dec."), this), IDC_SEARCH_DEC, 125, 15, 40, 10);
    hex_ = Place(new QRadioButton(QStringLiteral("Hex."), this), IDC_SEARCH_HEX, 125, 28, 40, 10);
    Place(new QGroupBox(QStringLiteral("Option"), this), 0, 176, 3, 77, 40);
    caseSensitive_ = Place(new QCheckBox(QStringLiteral("Case Sensitive"), this), IDC_SEARCH_CASE,
                           182, 15, 68, 10);

    text_ = Place(new QLineEdit(this), IDC_SEARCH_TEXT, 7, 50, 246, 12);
    // The field holds at most kMaxSearchText (255) characters.
    text_->setMaxLength(static_cast<int>(kMaxSearchText));
    auto* clear = Place(new QPushButton(QStringLiteral("&Clear Fields"), this), IDC_SEARCH_CLEAR, 7,
                        71, 60, 14);
    // Not auto-default, so the Clear Fields button does not become the default button when it has
    // focus.
    clear->setAutoDefault(false);
    connect(clear, &QPushButton::clicked, this, [this] {
        text_->clear();
        text_->setFocus();
    });
    PlaceOkCancel(149, 71, 203, 71);

    // String mode shows the typed string and its case option. The other modes show the prepared
    // number text and its base, so each kind of text is kept apart.
    const bool isString = mode == SearchKind::String;
    text_->setText(QString::fromStdString(isString ? state.stringText : state.numberText));
    (state.base == NumberBase::Hexadecimal ? hex_ : decimal_)->setChecked(true);
    caseSensitive_->setChecked(state.caseSensitive);
    decimal_->setEnabled(!isString);
    hex_->setEnabled(!isString);
    caseSensitive_->setEnabled(isString);
    text_->selectAll();
    text_->setFocus();
}

// Fills a SearchEntry from every field whatever the mode, and AcceptSearchEntry uses only the
// parts that fit the mode. Returning false keeps the dialog open.
bool CSearchDlg::Validate() {
    SearchEntry entry;
    entry.text = text_->text().toStdString();
    entry.base = hex_->isChecked() ? NumberBase::Hexadecimal : NumberBase::Decimal;
    entry.caseSensitive = caseSensitive_->isChecked();
    input_ = AcceptSearchEntry(state_, mode_, entry);
    if (input_ != SearchInput::Invalid) return true;
    // After the message, a number text comes back in its prepared form; for example, a typed "0A,
    // FF" is shown again as "0a ff".
    Complain(kSearchInputError);
    // The text as it was read, so the user sees what to mend.
    if (mode_ != SearchKind::String) text_->setText(QString::fromStdString(state_.numberText));
    text_->setFocus();
    return false;
}

}  // namespace tavik::gui
