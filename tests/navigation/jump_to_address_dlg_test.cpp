// The Jump To Address dialog through its controls.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "entry/gui/entry_dialog_ids.h"
#include "gui/controls.h"
#include "gui_common/widget_ids.h"
#include "navigation/gui/jump_to_address_dlg.h"
#include "support/fake_shell.h"

namespace tavik::gui {
namespace {

using namespace entry_ids;
using test::Control;

// Fixture shared by the dialog tests. It gives each list an entry order that differs from the
// order the dialog is expected to show, so every test can check the dialog's own ordering.
struct JumpToAddressTest : ::testing::Test {
    JumpToAddressTest() {
        // Added oldest to newest as 80010000, BFC00000, 1F800000. The Absolute list is expected to
        // show the reverse of this order.
        for (const PsxAddress a : {0x80010000u, 0xBFC00000u, 0x1F800000u}) history.Add(a);
        // Marks are toggled high address first, yet the Marked list expects 00000010 before
        // 80020000, so that list follows address order and not toggle order.
        marks.Toggle(0x80020000);
        marks.Toggle(0x00000010);
    }
    // Collects every entry's text in index order so that a whole list can be compared in one
    // EXPECT_EQ.
    static QStringList Items(QComboBox* combo) {
        QStringList items;
        for (int k = 0; k < combo->count(); ++k) items << combo->itemText(k);
        return items;
    }
    // Finds the address combo by its control id. Each test calls this again rather than keeping
    // the pointer.
    static QComboBox* Combo(QDialog& dialog) {
        return Control<QComboBox>(dialog, IDC_JUMP_ADDRESS);
    }

    // Given in address order, start then loop. The Label list is expected to show loop first, so
    // it does not follow address order.
    VectorAddressTexts labels{{{0x80030000, "start"}, {0x80040000, "loop"}}};
    MarkList marks;
    JumpHistory history;
    // Two of the five slots are null. CaptionFollowsTheMode still builds a dialog for every mode,
    // so construction must succeed with those slots empty.
    JumpSources sources{&labels, nullptr, &marks, nullptr, &history};
    // Records each message box in shell.boxes instead of showing it, so tests can count boxes and
    // read their text and title.
    test::FakeShell shell;
};

// Each mode's title is checked right after construction, with no show(), so the caption is set
// when the dialog is built.
TEST_F(JumpToAddressTest, CaptionFollowsTheMode) {
    const std::pair<JumpListMode, const char*> kCases[] = {
        {JumpListMode::Label, "ﾗﾍﾞﾙを選んでｼﾞｬﾝﾌﾟ"},
        {JumpListMode::Comment, "ｺﾒﾝﾄを選んでｼﾞｬﾝﾌﾟ"},
        {JumpListMode::Marked, "Jump To Selection"},
        {JumpListMode::Edited, "値を編集したｱﾄﾞﾚｽへｼﾞｬﾝﾌﾟ"},
        {JumpListMode::Absolute, "Jump Absolute Window "},
    };
    for (const auto& [mode, caption] : kCases) {
        CJumpToAddressDlg dialog(shell, mode, sources);
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(caption));
    }
}

// The list holds three addresses, but nothing is preselected: the editable field starts empty.
TEST_F(JumpToAddressTest, AbsoluteListsTheHistoryNewestFirstWithAnEmptyField) {
    CJumpToAddressDlg dialog(shell, JumpListMode::Absolute, sources);
    dialog.show();
    EXPECT_EQ(Items(Combo(dialog)), (QStringList{"1F800000", "BFC00000", "80010000"}));
    EXPECT_EQ(Combo(dialog)->currentText(), QString());
    EXPECT_TRUE(Combo(dialog)->isEditable());
}

// The typed text has a letter O where a zero belongs. The dialog refuses it with exactly one box
// and stays visible. Lowercase ffffffff, the top of the address space, is then accepted.
TEST_F(JumpToAddressTest, AbsoluteRefusesInvalidTextAndStaysOpen) {
    CJumpToAddressDlg dialog(shell, JumpListMode::Absolute, sources);
    dialog.show();
    QTest::keyClicks(Combo(dialog)->lineEdit(), QStringLiteral("80O10000"));
    test::Click(dialog, IDOK);
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(shell.boxes.size(), 1u);
    EXPECT_EQ(shell.boxes[0].text + " / " + shell.boxes[0].title, "Address not Valid! / Tavik");

    // keyClicks appends to whatever is in the field, so the refused text must be cleared first.
    Combo(dialog)->lineEdit()->clear();
    QTest::keyClicks(Combo(dialog)->lineEdit(), QStringLiteral("ffffffff"));
    test::Click(dialog, IDOK);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.address(), std::optional<PsxAddress>(0xFFFFFFFF));
}

TEST_F(JumpToAddressTest, TypedTextIsNotCompletedFromTheList) {
    CJumpToAddressDlg dialog(shell, JumpListMode::Absolute, sources);
    dialog.show();
    // Typing "1" yields address 1 and not the listed 1F800000, so the field does no completion.
    QTest::keyClicks(Combo(dialog)->lineEdit(), QStringLiteral("1"));  // 1F800000 is listed
    test::Click(dialog, IDOK);
    EXPECT_EQ(dialog.address(), std::optional<PsxAddress>(1));
}

// Empty text differs from invalid text: the dialog is accepted with no address and shows no box.
TEST_F(JumpToAddressTest, EmptyTextClosesWithoutAnAddress) {
    CJumpToAddressDlg dialog(shell, JumpListMode::Absolute, sources);
    dialog.show();
    test::Click(dialog, IDOK);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.address(), std::nullopt);
    EXPECT_TRUE(shell.boxes.empty());
}

TEST_F(JumpToAddressTest, ChoosingFromTheListGivesItsAddress) {
    CJumpToAddressDlg labelDialog(shell, JumpListMode::Label, sources);
    labelDialog.show();
    EXPECT_EQ(Items(Combo(labelDialog)), (QStringList{"loop", "start"}));
    // Index 1 is "start" in the sorted list, which maps back to 0x80030000 from the labels.
    Combo(labelDialog)->setCurrentIndex(1);
    test::Click(labelDialog, IDOK);
    EXPECT_EQ(labelDialog.address(), std::optional<PsxAddress>(0x80030000));

    CJumpToAddressDlg markDialog(shell, JumpListMode::Marked, sources);
    markDialog.show();
    EXPECT_EQ(Items(Combo(markDialog)), (QStringList{"00000010", "80020000"}));
    // 8002000 is valid hex, yet Marked mode gives no address. In a list mode, typed text is
    // matched against the entries rather than read as a number.
    QTest::keyClicks(Combo(markDialog)->lineEdit(), QStringLiteral("8002000"));
    test::Click(markDialog, IDOK);  // no mark has this text: closes, goes nowhere
    EXPECT_EQ(markDialog.result(), QDialog::Accepted);
    EXPECT_EQ(markDialog.address(), std::nullopt);
    EXPECT_TRUE(shell.boxes.empty());
}

}  // namespace
}  // namespace tavik::gui
