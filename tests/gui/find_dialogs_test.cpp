// The memory editor's search dialogs through their controls: captions, the
// fields each mode offers, what OK stores and the input check.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "gui/caption_fit.h"
#include "gui/controls.h"
#include "memsearch/gui/find_dialog_ids.h"
#include "memsearch/gui/find_listing_dlg.h"
#include "memsearch/gui/find_search_dlg.h"
#include "support/fake_shell.h"

namespace tavik::gui {
namespace {

using namespace find_ids;
using test::Click;
using test::Control;

// Joins each message box the fake shell recorded as "text / title", so a test can compare every
// box shown, in order, with one vector; an empty result means no box appeared.
std::vector<std::string> BoxTexts(const test::FakeShell& shell) {
    std::vector<std::string> texts;
    for (const auto& box : shell.boxes) texts.push_back(box.text + " / " + box.title);
    return texts;
}

// Selects the whole field and then types key by key, so the new text replaces the old one and goes
// through the dialog's own input handling rather than a direct setText.
void Type(QDialog& dialog, int id, const char* text) {
    auto* edit = Control<QLineEdit>(dialog, id);
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromUtf8(text));
}

// --- Search (bytes, string, fuzzy) ---

struct SearchDialogTest : ::testing::Test {
    // Records message boxes instead of showing them, so each test can check which boxes appeared.
    test::FakeShell shell;
    // The stored search settings each dialog opens on; tests set fields here before constructing a
    // dialog to check that it shows them.
    MemorySearchState state;
};

TEST_F(SearchDialogTest, EachModeHasItsCaptionAndItsControls) {
    struct Case {
        SearchKind mode;
        const char* caption;
        bool baseEnabled;
        bool caseEnabled;
        const char* text;
    };
    // These are set before the loop, so every mode opens on the same stored texts, base and case
    // flag, and each case shows which of them its mode uses.
    state.numberText = "12 34";
    state.stringText = "Abc ";
    state.base = NumberBase::Hexadecimal;
    state.caseSensitive = true;
    // Bytes and fuzzy both show numberText and enable only the base radios; string shows
    // stringText and enables only the case box.
    const Case kCases[] = {
        {SearchKind::Bytes, "ﾊﾞｲﾄ列の検索", true, false, "12 34"},
        {SearchKind::String, "文字列の検索", false, true, "Abc "},
        {SearchKind::Fuzzy, "あいまい数値検索", true, false, "12 34"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.caption);
        // The shown bounds are base plus offset in eight uppercase hex digits: 0x1F800000 + 0x120
        // gives "1F800120" and 0x1F800000 + 0x3FF gives "1F8003FF".
        CSearchDlg dialog(shell, c.mode, state, 0x1F800000, 0x120, 0x3FF);
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(Control<QLineEdit>(dialog, IDC_SEARCH_START)->text(), QStringLiteral("1F800120"));
        EXPECT_EQ(Control<QLineEdit>(dialog, IDC_SEARCH_END)->text(), QStringLiteral("1F8003FF"));
        EXPECT_TRUE(Control<QLineEdit>(dialog, IDC_SEARCH_START)->isReadOnly());
        EXPECT_TRUE(Control<QLineEdit>(dialog, IDC_SEARCH_END)->isReadOnly());
        auto* text = Control<QLineEdit>(dialog, IDC_SEARCH_TEXT);
        EXPECT_EQ(text->text(), QString::fromUtf8(c.text));
        // The search text field takes at most 255 characters in every mode.
        EXPECT_EQ(text->maxLength(), 255);
        // The caret opens in the search text, so the user can type at once.
        EXPECT_EQ(dialog.focusWidget(), text);
        EXPECT_EQ(Control<QRadioButton>(dialog, IDC_SEARCH_DEC)->isEnabled(), c.baseEnabled);
        EXPECT_EQ(Control<QRadioButton>(dialog, IDC_SEARCH_HEX)->isEnabled(), c.baseEnabled);
        // Hex stays checked from state.base even in string mode, where the radios are disabled.
        EXPECT_TRUE(Control<QRadioButton>(dialog, IDC_SEARCH_HEX)->isChecked());
        EXPECT_EQ(Control<QCheckBox>(dialog, IDC_SEARCH_CASE)->isEnabled(), c.caseEnabled);
        EXPECT_TRUE(Control<QCheckBox>(dialog, IDC_SEARCH_CASE)->isChecked());
        EXPECT_EQ(Control<QPushButton>(dialog, IDC_SEARCH_CLEAR)->text(),
                  QStringLiteral("&Clear Fields"));
        // No caption in the dialog is cut off by its control's width.
        EXPECT_EQ(test::CutCaptions(dialog), std::vector<std::string>{});
    }
}

TEST_F(SearchDialogTest, OkStoresTheBytesAsPreparedAndTheirBase) {
    // Hex is clicked before OK, so "AB" in the typed text reads as one hex byte.
    CSearchDlg dialog(shell, SearchKind::Bytes, state, 0x80000000, 0x10, 0x1FFFFF);
    dialog.show();
    Click(dialog, IDC_SEARCH_HEX);
    // The prepared text is trimmed, has the comma turned into a space and is lowercased: " 12,34
    // AB " is stored as "12 34 ab", and the pattern holds the bytes 0x12, 0x34, 0xAB.
    Type(dialog, IDC_SEARCH_TEXT, " 12,34 AB ");
    Click(dialog, IDOK);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.input(), SearchInput::Ok);
    EXPECT_EQ(dialog.state().numberText, "12 34 ab");
    EXPECT_EQ(dialog.state().base, NumberBase::Hexadecimal);
    EXPECT_EQ(dialog.state().pattern, (std::vector<std::uint8_t>{0x12, 0x34, 0xAB}));
    EXPECT_EQ(dialog.state().kind, SearchKind::Bytes);
    // Input that is read without error shows no message box.
    EXPECT_TRUE(shell.boxes.empty());
}

TEST_F(SearchDialogTest, AnUnreadableTextIsSaidAndShownAsPrepared) {
    struct Case {
        SearchKind mode;
        bool hex;
        const char* typed;
        const char* shown;
    };
    // A refused text is written back into the field in its prepared form: the comma becomes a
    // space and letters are lowercased, so "300, 2x" keeps two spaces, while "12,1F" has one.
    const Case kCases[] = {
        {SearchKind::Bytes, false, "12,1F", "12 1f"},
        {SearchKind::Bytes, true, " 100 ", "100"},
        {SearchKind::Fuzzy, false, "300, 2x", "300  2x"},
        {SearchKind::Fuzzy, true, "FFFFFFFFF", "fffffffff"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.typed);
        // Each case gets its own shell, so each one sees only the box it caused.
        test::FakeShell boxes;
        CSearchDlg dialog(boxes, c.mode, state, 0x80000000, 0, 0x1FFFFF);
        dialog.show();
        Click(dialog, c.hex ? IDC_SEARCH_HEX : IDC_SEARCH_DEC);
        Type(dialog, IDC_SEARCH_TEXT, c.typed);
        Click(dialog, IDOK);
        // After an error box, OK leaves the dialog open for the user to correct the text.
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(BoxTexts(boxes), std::vector<std::string>{"入力に誤りがあります / Tavik"});
        EXPECT_EQ(Control<QLineEdit>(dialog, IDC_SEARCH_TEXT)->text(), QString::fromUtf8(c.shown));
        // A refused text leaves no pattern in the state.
        EXPECT_EQ(dialog.state().PatternLength(), 0u);
    }
}

TEST_F(SearchDialogTest, AnEmptyTextClosesTheDialogWithNothingToSearch) {
    // Gives Clear something to empty; the check after the click shows that it worked.
    state.numberText = "12";
    CSearchDlg dialog(shell, SearchKind::Fuzzy, state, 0x80000000, 0, 0x1FFFFF);
    dialog.show();
    // Clear empties the text and sets the base back to decimal, but does not close the dialog.
    Click(dialog, IDC_SEARCH_CLEAR);
    EXPECT_TRUE(Control<QLineEdit>(dialog, IDC_SEARCH_TEXT)->text().isEmpty());
    EXPECT_TRUE(Control<QRadioButton>(dialog, IDC_SEARCH_DEC)->isChecked());
    EXPECT_TRUE(dialog.isVisible());
    // " , " holds only separators, so nothing remains after preparation; OK then accepts with
    // SearchInput::Empty instead of showing the error box.
    Type(dialog, IDC_SEARCH_TEXT, " , ");
    Click(dialog, IDOK);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.input(), SearchInput::Empty);
    EXPECT_TRUE(shell.boxes.empty());
}

TEST_F(SearchDialogTest, TheStringIsKeptAsTypedWithItsCaseFlag) {
    CSearchDlg dialog(shell, SearchKind::String, state, 0x80000000, 0, 0x1FFFFF);
    dialog.show();
    // In string mode the spaces at both ends are kept, unlike in the number modes.
    Type(dialog, IDC_SEARCH_TEXT, " Lives ");
    // Katakana come from the input method, not as key presses.
    Control<QLineEdit>(dialog, IDC_SEARCH_TEXT)->insert(QStringLiteral("ﾗｲﾌ"));
    // A click toggles the box, and the result is checked, so the fixture's state opens with the
    // box unchecked.
    Click(dialog, IDC_SEARCH_CASE);
    Click(dialog, IDOK);
    EXPECT_EQ(dialog.input(), SearchInput::Ok);
    EXPECT_EQ(dialog.state().stringText, " Lives ﾗｲﾌ");
    EXPECT_TRUE(dialog.state().caseSensitive);
    // ASCII characters are stored as they are and each half-width katakana takes one byte, so the
    // seven typed characters plus three inserted ones give ten bytes.
    const std::vector<std::uint8_t> pattern{' ', 'L', 'i', 'v', 'e', 's', ' ', 0xD7, 0xB2, 0xCC};
    EXPECT_EQ(dialog.state().pattern, pattern);
    EXPECT_EQ(dialog.state().kind, SearchKind::String);
}

// --- Listing search ---

TEST(ListingDialogTest, ShowsTheHistoryColumnsAndDirection) {
    ListingSearchState state;
    // The first entry becomes the combo's current text and the next ones fill its list, which ends
    // at the empty entry, so "never shown" is never listed.
    state.history = {"lw sp", "jal", "sw ra", "", "never shown"};
    // The five flags map in order to five consecutive check-box ids that start at
    // IDC_LISTING_ADDRESS.
    state.columns = {true, false, false, true, true};
    state.direction = ListingDirection::Up;
    CListingSearchDlg dialog(state, 0x80000000, 0x1FFFFF);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("ﾘｽﾄ内の文字列検索"));
    auto* combo = Control<QComboBox>(dialog, IDC_LISTING_PATTERN);
    EXPECT_EQ(combo->currentText(), QStringLiteral("lw sp"));
    // An ASSERT is used so that itemText below never reads an item that does not exist.
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("jal"));
    EXPECT_EQ(combo->itemText(1), QStringLiteral("sw ra"));
    EXPECT_EQ(Control<QLineEdit>(dialog, IDC_LISTING_START)->text(), QStringLiteral("80000000"));
    EXPECT_EQ(Control<QLineEdit>(dialog, IDC_LISTING_END)->text(), QStringLiteral("801FFFFF"));
    // The check boxes are found by IDC_LISTING_ADDRESS plus an index, so the loop relies on their
    // ids being consecutive.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Control<QCheckBox>(dialog, IDC_LISTING_ADDRESS + i)->isChecked(),
                  state.columns[static_cast<std::size_t>(i)])
            << i;
    EXPECT_TRUE(Control<QRadioButton>(dialog, IDC_LISTING_UP)->isChecked());
    EXPECT_FALSE(Control<QRadioButton>(dialog, IDC_LISTING_DOWN)->isChecked());
    EXPECT_EQ(test::CutCaptions(dialog), std::vector<std::string>{});
}

TEST(ListingDialogTest, OkMakesTheTextEntryZeroWithTheChosenColumnsAndDirection) {
    ListingSearchState state;
    state.history = {"old", "older"};
    CListingSearchDlg dialog(state, 0x1F800000, 0x3FF);
    dialog.show();
    auto* combo = Control<QComboBox>(dialog, IDC_LISTING_PATTERN);
    // Select all first, so the typed text replaces "old" instead of adding to it.
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), QStringLiteral("addiu sp"));
    // On the boxes themselves: a short caption leaves the middle of the control empty.
    for (const int id : {IDC_LISTING_ADDRESS, IDC_LISTING_ADDRESS + 2}) {
        auto* box = Control<QCheckBox>(dialog, id);
        // The click lands 4 pixels from the left edge at mid height. From the expected result, the
        // first box goes from off to on and the third from on to off.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
    }
    // The direction is switched to Up before OK, so the test can check that OK stores it.
    Click(dialog, IDC_LISTING_UP);
    Click(dialog, IDOK);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.state().history[0], "addiu sp");
    EXPECT_EQ(dialog.state().history[1], "older");  // moves only when something is found
    // The second, fourth and fifth flags keep the dialog's defaults; only the two clicked boxes
    // changed.
    EXPECT_EQ(dialog.state().columns, (ListingColumns{true, false, false, true, false}));
    EXPECT_EQ(dialog.state().direction, ListingDirection::Up);
    EXPECT_EQ(combo->count(), 1);  // nothing typed is added to the list
}

}  // namespace
}  // namespace tavik::gui
